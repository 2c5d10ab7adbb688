#include "engine/assets/ArtPool.h"

#include "engine/assets/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace wh {
namespace {
constexpr int MAX_WORKERS = 8;

int ProcessorsWeMayUse() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return int(std::thread::hardware_concurrency());
}

// The child reads nothing and writes only its PNG (and complaints to our standard error);
// it keeps none of our other files open, such as the driver's pipes or the stores.
struct ChildFiles {
    posix_spawn_file_actions_t actions;
    ChildFiles() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    }
    ~ChildFiles() {
        posix_spawn_file_actions_destroy(&actions);
    }
};

// The rasteriser's full path, looked up in PATH once: posix_spawnp would try every folder
// of PATH again for each of a hundred files. Empty when it is not on PATH.
const std::string& RasteriserPath() {
    static const std::string path = [] {
        const char* env = std::getenv("PATH");
        std::string dirs = env ? env : "/usr/bin:/bin";
        for (size_t at = 0; at <= dirs.size();) {
            size_t end = std::min(dirs.find(':', at), dirs.size());
            std::string candidate = dirs.substr(at, end - at) + "/rsvg-convert";
            if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
            at = end + 1;
        }
        return std::string();
    }();
    return path;
}

// Waits for the child without reaping it, so its id cannot be reused while Stop may still
// signal it; then forgets the id and reaps.
int WaitForChild(pid_t pid, int* pidSlot, std::mutex* lock) {
    siginfo_t info{};
    while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    if (pidSlot) {
        std::lock_guard guard(*lock);
        *pidSlot = 0;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}
}  // namespace

namespace {
// Runs rsvg-convert for `svg` into `out`; false and `error` when it cannot start or fails.
bool RunRasteriser(const std::string& svg, const std::string& out, int w, int h, std::string& error,
                   int* pid, std::mutex* pidLock) {
    std::string ws = std::to_string(w), hs = std::to_string(h);
    std::vector<std::string> args = {"rsvg-convert", "--width", ws,         "--height", hs,
                                     "--format",     "png",     "--output", out,        svg};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    static ChildFiles files;
    pid_t child = 0;
    {
        std::unique_lock<std::mutex> guard;
        if (pidLock) guard = std::unique_lock(*pidLock);
        const std::string& exe = RasteriserPath();
        if (exe.empty() ||
            posix_spawn(&child, exe.c_str(), &files.actions, nullptr, argv.data(), environ) != 0) {
            error = "cannot run rsvg-convert for " + svg + " (install librsvg2-bin)";
            return false;
        }
        if (pid) *pid = int(child);
    }
    int status = WaitForChild(child, pid, pidLock);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "rsvg-convert could not rasterise " + svg;
        return false;
    }
    return true;
}

// The alpha of every pixel of a PNG; empty when it cannot be read.
std::vector<uint8_t> AlphaOf(const std::string& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    std::vector<uint8_t> alpha;
    if (!px) return alpha;
    alpha.reserve(size_t(w) * size_t(h));
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) alpha.push_back(px[i * 4 + 3]);
    stbi_image_free(px);
    return alpha;
}

bool AllTransparent(const std::vector<uint8_t>& alpha) {
    return std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 0; });
}

// An SVG that draws another SVG as an <image> (a generated thumbnail, say) needs librsvg's
// image loader for SVG, a package of its own: without it rsvg-convert draws those pictures
// as nothing, and says nothing. Checked once per process by drawing an opaque square that
// way and reading it back.
bool EmbeddedPicturesDraw() {
    static const bool draws = [] {
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec);
        if (ec) dir = "/tmp";
        std::string stem = (dir / ("wordhook-probe-" + std::to_string(getpid()))).string();
        std::string svg = stem + ".svg", png = stem + ".png";
        {
            std::ofstream f(svg, std::ios::binary);
            // base64 of <svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
            // <rect width="4" height="4" fill="#f00"/></svg>
            f << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                 R"(<image width="4" height="4" href="data:image/svg+xml;base64,)"
                 "PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSI0IiBoZWlnaHQ9"
                 "IjQiPjxyZWN0IHdpZHRoPSI0IiBoZWlnaHQ9IjQiIGZpbGw9IiNmMDAiLz48L3N2Zz4="
                 R"("/></svg>)";
        }
        std::string error;
        bool ok = RunRasteriser(svg, png, 4, 4, error, nullptr, nullptr);
        std::vector<uint8_t> alpha = ok ? AlphaOf(png) : std::vector<uint8_t>{};
        fs::remove(svg, ec);
        fs::remove(png, ec);
        // A rasteriser that cannot run at all is reported by the caller's own run.
        return !ok || (!alpha.empty() && alpha[alpha.size() / 2 + 1] == 255);
    }();
    return draws;
}

std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// True for an SVG whose root element holds nothing at all (the "no decal" picture): the
// one kind of art that is meant to come out transparent.
bool DrawsNothing(const std::string& text) {
    size_t root = text.find("<svg");
    size_t open = root == std::string::npos ? root : text.find('>', root);
    if (open == std::string::npos) return false;
    if (text[open - 1] == '/') return true;
    size_t next = text.find('<', open);
    return next != std::string::npos && text.compare(next, 6, "</svg>") == 0;
}
}  // namespace

bool RasteriseSvg(const std::string& svg, const std::string& png, int w, int h, std::string& error,
                  int* pid, std::mutex* pidLock) {
    // Unique per process and thread: two workers never share a temporary file.
    std::string tmp = png + ".part" + std::to_string(getpid()) + "-" +
                      std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::error_code ec;
    if (!RunRasteriser(svg, tmp, w, h, error, pid, pidLock)) {
        fs::remove(tmp, ec);
        return false;
    }
    // A picture that comes out blank is a broken picture, never a silent empty square.
    std::string text = ReadText(svg);
    if (text.find("data:image/svg+xml") != std::string::npos && !EmbeddedPicturesDraw()) {
        fs::remove(tmp, ec);
        error = svg +
                " draws SVG pictures inside it, which rsvg-convert draws blank on this machine "
                "(install librsvg2-common, its SVG image loader)";
        return false;
    }
    std::vector<uint8_t> alpha = AlphaOf(tmp);
    if (alpha.empty() || (AllTransparent(alpha) && !DrawsNothing(text))) {
        fs::remove(tmp, ec);
        error = svg + (alpha.empty() ? " came out of rsvg-convert as an unreadable PNG"
                                     : " rasterised blank: every pixel is transparent");
        return false;
    }
    fs::rename(tmp, png, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = "cannot store " + png + ": " + ec.message();
        return false;
    }
    return true;
}

ArtPool& ArtPool::Get() {
    static ArtPool pool;
    return pool;
}

ArtPool::~ArtPool() {
    Stop();
}

void ArtPool::SetWorkers(int n) {
    std::lock_guard lock(mutex_);
    workers_ = std::max(n, 0);
}

int ArtPool::Workers() const {
    std::lock_guard lock(mutex_);
    return workers_ > 0 ? workers_ : std::clamp(ProcessorsWeMayUse(), 1, MAX_WORKERS);
}

void ArtPool::StartThreads() {
    int want = Workers();
    std::lock_guard lock(mutex_);
    while (!noThreads_ &&
           int(threads_.size()) < std::min<int>(want, int(queue_.size()) + int(running_.size()))) {
        try {
            threads_.emplace_back([this] { Loop(); });
        } catch (const std::system_error&) {
            noThreads_ = true;  // no threads on this platform: jobs run when waited for
        }
    }
}

void ArtPool::Submit(const std::shared_ptr<ArtJob>& job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        job->urgent = urgent;
        if (urgent)
            queue_.push_front(job);
        else
            queue_.push_back(job);
    }
    StartThreads();
    wake_.notify_one();
}

void ArtPool::PauseBackground(bool paused) {
    {
        std::lock_guard lock(mutex_);
        if (paused_ == paused) return;
        paused_ = paused;
    }
    wake_.notify_all();
}

bool ArtPool::Runnable() const {
    return !queue_.empty() && (!paused_ || queue_.front()->urgent);
}

bool ArtPool::Done(const std::shared_ptr<ArtJob>& job) const {
    std::lock_guard lock(mutex_);
    return job->done;
}

void ArtPool::WantPixels(const std::shared_ptr<ArtJob>& job) {
    std::lock_guard lock(mutex_);
    job->decode = true;
    auto it = std::find(queue_.begin(), queue_.end(), job);
    if (it != queue_.end()) {
        job->urgent = true;
        queue_.erase(it);
        queue_.push_front(job);
    }
    wake_.notify_one();
}

void ArtPool::Wait(const std::shared_ptr<ArtJob>& job, bool pixels) {
    std::unique_lock lock(mutex_);
    auto it = std::find(queue_.begin(), queue_.end(), job);
    if (it != queue_.end()) {
        queue_.erase(it);
        job->started = true;
        lock.unlock();
        Run(*job);
        lock.lock();
        job->done = true;
    }
    finished_.wait(lock, [&] { return job->done; });
    // Pixels another texture took already are decoded again for this one.
    bool decodeNow = pixels && job->ok && job->decode && (!job->decoded || job->rgba.empty());
    lock.unlock();
    if (decodeNow) Decode(*job);  // done: no worker touches the job any more
}

void ArtPool::DropDecoding() {
    {
        std::lock_guard lock(mutex_);
        for (ArtJob* job : running_) job->decode = false;  // read after it rasterised
        for (auto it = queue_.begin(); it != queue_.end();) {
            (*it)->decode = false;
            if ((*it)->rasterise) {
                ++it;
                continue;
            }
            (*it)->done = true;
            it = queue_.erase(it);
        }
    }
    finished_.notify_all();
}

void ArtPool::Stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& job : queue_) {
            job->ok = false;
            job->error = "stopped before " + job->svg + " was rasterised";
            job->reported = true;  // nobody asked for it any more
            job->done = true;
        }
        queue_.clear();
        for (ArtJob* job : running_)
            if (job->pid > 0) kill(pid_t(job->pid), SIGTERM);  // our own child, by its id
        threads.swap(threads_);
    }
    wake_.notify_all();
    finished_.notify_all();
    for (auto& t : threads) t.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void ArtPool::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || Runnable(); });
        if (stopping_) return;
        std::shared_ptr<ArtJob> job = queue_.front();
        queue_.pop_front();
        job->started = true;
        running_.push_back(job.get());
        lock.unlock();
        Run(*job);
        lock.lock();
        running_.erase(std::find(running_.begin(), running_.end(), job.get()));
        if (stopping_ && !job->ok) job->reported = true;  // stopped on purpose
        job->done = true;
        finished_.notify_all();
    }
}

bool ArtPool::RunRasteriser(ArtJob& job, const std::string& out) {
    std::string error;
    if (RasteriseSvg(job.svg, out, job.width, job.height, error, &job.pid, &mutex_)) {
        job.made = true;
        return true;
    }
    std::lock_guard lock(mutex_);
    job.ok = false;
    job.error = job.generated.empty() ? error : error + " (generated art " + job.generated + ")";
    return false;
}

void ArtPool::Run(ArtJob& job) {
    bool rasterise, decode;
    {
        std::lock_guard lock(mutex_);
        rasterise = job.rasterise && !job.made;
    }
    if (rasterise) {
        std::error_code ec;
        fs::create_directories(fs::path(job.png).parent_path(), ec);
        if (!RunRasteriser(job, job.png)) return;
    }
    {
        std::lock_guard lock(mutex_);
        decode = job.decode;
    }
    if (decode) Decode(job);
}

void ArtPool::Decode(ArtJob& job) {
    int w = 0, h = 0;
    std::string error;
    // A cached PNG that cannot be read or has the wrong size is not trusted: the writable
    // cache's copy is used when it is sound (a damaged read-only cache is not rasterised
    // again at every start), else the SVG is rasterised again into it, once.
    auto fitsAt = [&](const std::string& png) {
        error.clear();
        return Texture::DecodePng(png, w, h, job.rgba, error) &&
               (job.width == 0 || (w == job.width && h == job.height));
    };
    bool fits = fitsAt(job.png);
    if (!fits && !job.made && !job.svg.empty() && !job.writePng.empty()) {
        std::error_code ec;
        bool other = job.writePng != job.png && fs::exists(job.writePng, ec);
        job.png = job.writePng;
        fits = other && fitsAt(job.png);
        if (!fits) {
            if (!RunRasteriser(job, job.png)) return;
            fits = fitsAt(job.png);
        }
    }
    std::lock_guard lock(mutex_);
    if (!fits) {
        job.ok = false;
        job.error = error.empty() ? "the rasterised " + job.png + " has the wrong size" : error;
        job.rgba.clear();
        return;
    }
    job.decoded = true;
}

}  // namespace wh
