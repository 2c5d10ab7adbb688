#pragma once
// Our analytics service: events and user properties written durably to an SQLite store in
// the data folder ("analytics.sqlite"), each event with its time (UTC) and session. The
// dependency check opens the store on a worker thread.
//
// Writes stay off the frame: LogEvent and SetUserProperty only queue a record. At the end of
// every frame the queue goes in one batch to the service's writer thread, which commits it in
// one transaction through prepared statements. A headless run waits for that commit before
// the frame ends, so a run is reproducible and a killed process loses at most the records of
// the frame in progress; a window's run does not wait. Records logged before the store opens
// wait in memory (at most MAX_PENDING) and go with the first batch after it does. Flush
// commits at once; a normal close (quit hooks, or destruction) writes everything.
//
// With a collector address set, events are uploaded in batches (POSTed as JSON Lines, or
// appended to a collector file) from a worker; a failed upload is retried later and loses
// nothing.
#include "engine/services/AnalyticsService.h"
#include "engine/services/ServiceSettings.h"

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wh {

class Runtime;

class LocalAnalytics final : public AnalyticsService {
  public:
    static constexpr const char* STORE_FILE = "analytics.sqlite";
    static constexpr size_t MAX_PENDING = 10000;

    /// Needs a live Runtime: it commits at the end of its frames and flushes at its quit.
    LocalAnalytics(std::string dataDir, AnalyticsSettings settings = {});
    /// Commits what is queued (when the store is open) and stops the writer.
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void FixDependencies(std::function<void()> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& userId) override;
    void SetSessionTimeoutDuration(double seconds) override;
    /// Queues the event (nothing while collection is off); it is committed at the frame's end.
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    /// Queues the property; it is committed at the frame's end.
    void SetUserProperty(const std::string& name, const std::string& value) override;
    /// Commits everything queued and waits for it; false while the store is closed or when
    /// the write failed (the records then stay queued for the next frame). Main thread.
    bool Flush() override;

    /// True once the store is open (any thread).
    bool StoreOpen() const;
    /// Events written to the store but not yet accepted by the collector (main thread; waits
    /// for a commit under way).
    int64_t UnsentCount() const;
    /// Sends one batch of committed events now if a collector is set and no upload is under
    /// way (main thread; the reading and sending happen on a worker).
    void UploadNow();
    /// Called on the main thread after a hand-over whose records are known to be in the file:
    /// each Flush, and each frame's batch where the main thread commits it (no writer thread)
    /// or waits for it (headless). The browser copies the data folder to IndexedDB here.
    void SetCommittedListener(std::function<void()> fn) { onCommitted_ = std::move(fn); }
    /// Milliseconds since the epoch used for new records; tests pin it (0: the system clock).
    void SetClockForTests(std::function<int64_t()> nowMs) { clock_ = std::move(nowMs); }

    /// Prints every stored event of the data folder's store as JSON Lines
    /// {"seq","time","session","name","params","user_id"} in order (an event stored before
    /// the install's id was known gets the install's); false and `error` when unreadable.
    static bool Export(const std::string& dataDir, std::ostream& out, std::string& error);

  private:
    struct Record {
        bool property = false;  // a user property, else an event
        int64_t timeMs = 0;
        std::string name;
        std::string value;  // the event's parameters as JSON, or the property's value
    };
    struct Batch;
    struct Shared;  // state the writer and the workers may touch

    static DependencyStatus OpenStore(const std::string& dataDir, Shared& shared);
    static void WriterLoop(std::shared_ptr<Shared> shared);
    static bool CommitBatch(Shared& shared, const Batch& batch, std::string& error);
    static std::string ReadUnsent(Shared& shared, int64_t& maxSeq);
    static void WriteInbox(Shared& shared, std::unique_lock<std::mutex>& lock);
    void EndOfFrame();
    bool HandOver(bool wait);  // main thread: queue to writer; true when nothing waits
    void Enqueue(Record r);
    int64_t NowMs() const;
    void ScheduleUpload();

    std::string dataDir_;
    AnalyticsSettings settings_;
    std::shared_ptr<Shared> shared_;
    std::thread writer_;
    Runtime* runtime_ = nullptr;
    int frameHook_ = 0;
    bool collection_ = true;
    std::string userId_;
    double sessionTimeout_ = 30 * 60;
    std::function<int64_t()> clock_;
    std::function<void()> onCommitted_;
    std::deque<Record> queue_;  // main thread: logged, not yet handed to the writer
    bool reportedFailure_ = false;
    bool uploading_ = false;
    int uploadTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wh
