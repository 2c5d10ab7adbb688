#pragma once
// The art cache's workers: a bounded pool of threads, each running at most one rsvg-convert
// process at a time (an argument vector, never a shell) and decoding PNGs, so a cold cache
// is rasterised in parallel and pixels are decoded off the main thread. Nothing here logs:
// a job's failure is kept in the job, and the main thread reports it when the art is used
// or when the work ends, so a headless run's log is the same whatever the timing.
//
// A job that the main thread waits for and that no worker has started yet runs on the
// main thread at once, so the art of the next frame never queues behind the rest.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wh {

struct ArtJob {
    // Fixed when the job is queued.
    std::string svg;            ///< the SVG to rasterise from; empty for a plain PNG
    std::string generated;      ///< generated art's path (its text is written to `svg`), else ""
    std::string png;            ///< the PNG to decode (where a rasterised one is written)
    std::string writePng;       ///< where a damaged cached PNG is rasterised again ("": nowhere)
    int width = 0, height = 0;  ///< pixels, from the SVG's root element
    bool rasterise = false;     ///< no cache holds the PNG yet

    // Guarded by the pool's lock.
    bool urgent = false;  ///< a frame is about to draw it: it goes before the rest
    bool decode = false;  ///< somebody wants the pixels
    bool started = false, done = false;
    bool ok = true;     ///< false once something failed (see `error`)
    bool made = false;  ///< a PNG was rasterised by this job
    bool decoded = false;
    bool reported = false;  ///< the failure was logged (main thread)
    std::vector<uint8_t> rgba;
    std::string error;
    int pid = 0;  ///< the running rsvg-convert, 0 when none
};

class ArtPool {
  public:
    /// The one pool of the process.
    static ArtPool& Get();
    ~ArtPool();

    /// Sets how many jobs run at once: 0 (the default) means one per processor this process
    /// may run on, at most 8.
    void SetWorkers(int n);
    /// The number of jobs that run at once.
    int Workers() const;
    /// Queues a job; an urgent one goes before every queued job.
    void Submit(const std::shared_ptr<ArtJob>& job, bool urgent);
    /// While paused, workers take only urgent jobs (the rest waits, queued).
    void PauseBackground(bool paused);
    /// True once the job has finished (or was dropped by Stop).
    bool Done(const std::shared_ptr<ArtJob>& job) const;
    /// Marks a job's pixels as wanted; a queued job moves to the front.
    void WantPixels(const std::shared_ptr<ArtJob>& job);
    /// Blocks until the job is done; a job no worker started yet runs on the calling thread,
    /// and wanted pixels that were not decoded yet (or were taken already) are decoded here,
    /// unless `pixels` is false: then only the PNG is waited for.
    void Wait(const std::shared_ptr<ArtJob>& job, bool pixels = true);
    /// Nobody will see pixels any more (the game is closing): no job decodes from now on, and
    /// a queued one with nothing else to do ends at once. Rasterising goes on, so the cache
    /// is whole for the next start. A later Wait for pixels still decodes them on its thread.
    void DropDecoding();
    /// Drops the queued jobs (they end as failed, "stopped"), stops the running processes by
    /// their ids, and joins the threads. The pool can be used again afterwards.
    void Stop();

  private:
    ArtPool() = default;
    void Loop();
    void Run(ArtJob& job);
    bool RunRasteriser(ArtJob& job, const std::string& out);
    void Decode(ArtJob& job);
    void StartThreads();
    bool Runnable() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<ArtJob>> queue_;
    std::vector<std::thread> threads_;
    std::vector<ArtJob*> running_;
    bool stopping_ = false;
    bool paused_ = false;
    bool noThreads_ = false;  // threads cannot start here: every job runs when waited for
    int workers_ = 0;
};

/// Runs rsvg-convert for one file at w×h pixels, writing `png` atomically (a temporary file
/// renamed over it); `pid` (when given) holds the process id while it runs. Any thread.
bool RasteriseSvg(const std::string& svg, const std::string& png, int w, int h, std::string& error,
                  int* pid = nullptr, std::mutex* pidLock = nullptr);

}  // namespace wh
