/*
 * Fetches whole-number settings on a worker thread and serves them to the main thread. Fetch hands
 * copies of the settings to a worker, which reads the source, parses it and parks the resulting
 * map in the shared block under its mutex. Fetched values stay invisible to readers until Activate
 * takes that map out and merges it into active_, which GetInt64 consults before the defaults. Only
 * the shared block is locked, so the other members must stay on one thread.
 */
#include "engine/services/LocalRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Http.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <poll.h>
#include <unistd.h>

namespace wh {
namespace {
constexpr size_t MAX_BODY = 1 << 20;

// Casting a floating value outside the int64 range is undefined, so both ends are tested first.
// Where long double is no wider than double, hi rounds up to 2^63, one past the largest int64, and
// >= still catches it.
int64_t ClampToInt64(long double v) {
    constexpr long double lo = static_cast<long double>(std::numeric_limits<int64_t>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<int64_t>::max());
    if (v <= lo) return std::numeric_limits<int64_t>::min();
    if (v >= hi) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v);
}

std::optional<int64_t> WholeNumber(const nlohmann::json& v) {
    // is_number_integer() is also true for unsigned values, so those are left to the next branch,
    // which clamps a large one instead of letting it wrap to a negative number.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : int64_t(u);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // floor(infinity) equals infinity, hence the separate finite test. 3.0 and 1e3 pass as 3
        // and 1000; 2.5 does not.
        if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
        return ClampToInt64(d);
    }
    return std::nullopt;  // a text, even "3", is no number
}

// The body the source holds; false and `why` when there is none to be had.
bool ReadSource(const RemoteConfigSettings& s, const std::string& baseDir, std::string& body,
                std::string& why) {
    switch (ClassifySource(s.source)) {
        case SourceKind::None:
            why = "no source is configured";
            return false;
        case SourceKind::Refused:
            why = "the source is neither an http(s) address nor a file path";
            return false;
        case SourceKind::Http: {
            HttpResult r = HttpGet(s.source, s.timeoutSeconds, MAX_BODY);
            if (!r.ok) {
                why = "the server did not answer: " + r.error;  // the address may carry a token
                return false;
            }
            body = std::move(r.body);
            break;
        }
        case SourceKind::File: {
            std::filesystem::path p = SourceFilePath(s.source);
            if (p.is_relative() && !baseDir.empty()) p = std::filesystem::path(baseDir) / p;
            if (!LocalRemoteConfig::ReadFileBounded(p.string(), s.timeoutSeconds, MAX_BODY, body,
                                                    why))
                return false;
            break;
        }
    }
    return true;
}
}  // namespace

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigSettings settings, std::string baseDir)
    : settings_(std::move(settings)), baseDir_(std::move(baseDir)) {}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, int64_t>& defaults) {
    defaults_ = defaults;
}

int64_t LocalRemoteConfig::GetInt64(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

bool LocalRemoteConfig::Activate() {
    std::optional<std::map<std::string, int64_t>> fetched;
    {
        std::lock_guard lock(shared_->mutex);
        // The swap leaves the shared slot empty, so a second Activate without a new fetch returns
        // false. The merge below then needs no lock.
        fetched.swap(shared_->fetched);
    }
    if (!fetched) return false;
    bool changed = false;
    // Keys absent from the fetch keep the value in effect.
    for (auto& [k, v] : *fetched) {
        auto it = active_.find(k);
        // Compared with active_, not with the defaults: a key's first fetched value counts as a
        // change even if it equals the default. With active {a:1} and fetched {a:1, b:2}, only b
        // is written and the result is true.
        if (it == active_.end() || it->second != v) {
            active_[k] = v;
            changed = true;
        }
    }
    return changed;
}

void LocalRemoteConfig::Fetch(double cacheAgeSeconds, std::function<void(bool)> done) {
    auto& rt = Runtime::Get();
    double now = rt.RealTime();
    // A negative lastFetchReal_ means no fetch has begun. With a cache age of 60 and a fetch begun
    // at 100, a call at 130 stops here, while one at 160 goes on to the worker.
    if (cacheAgeSeconds > 0 && lastFetchReal_ >= 0 && now - lastFetchReal_ < cacheAgeSeconds) {
        rt.Post([done = std::move(done)] { done(true); });
        return;
    }
    lastFetchReal_ = now;
    // The worker owns copies and the shared block, so it may outlive this object.
    rt.RunWorker([s = settings_, base = baseDir_, shared = shared_, done = std::move(done)] {
        std::string why;
        std::vector<std::string> ignored;
        bool ok = FetchNow(s, base, *shared, why, ignored);
        // Log lines belong to the main thread.
        Runtime::Get().Post([ok, why, ignored] {
            if (!ok) Log::Warning("remote configuration: fetch failed: {}", why);
            for (auto& k : ignored)
                Log::Warning(
                    "remote configuration: \"{}\" is not a whole number; the value in effect stays",
                    k);
        });
        // Runs on the worker, after a successful result has been stored. active_ has no lock, so
        // the callback must get back to the main thread before it calls Activate or GetInt64.
        done(ok);
    });
}

// The slow read and parse run without the lock, which is held just to store the result. A failure
// returns earlier and leaves a previous result waiting for activation; a success replaces it
// whole, so of two overlapping fetches the last to store wins.
bool LocalRemoteConfig::FetchNow(const RemoteConfigSettings& s, const std::string& baseDir,
                                 Shared& shared, std::string& why,
                                 std::vector<std::string>& ignored) {
    std::string body;
    if (!ReadSource(s, baseDir, body, why)) return false;
    auto values = ParseValues(body, why, ignored);
    if (!values) return false;
    std::lock_guard lock(shared.mutex);
    shared.fetched = std::move(values);
    return true;
}

std::optional<std::map<std::string, int64_t>> LocalRemoteConfig::ParseValues(
    const std::string& body, std::string& error, std::vector<std::string>& ignored) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the source does not hold a JSON object";
        return std::nullopt;
    }
    std::map<std::string, int64_t> out;
    // {"a": 3, "b": 2.5, "c": "3"} gives a = 3 and ignores b and c. An empty object is a success
    // with no values.
    for (auto& [k, v] : j.items()) {
        if (auto n = WholeNumber(v))
            out[k] = *n;
        else
            ignored.push_back(k);
    }
    return out;
}

bool LocalRemoteConfig::ReadFileBounded(const std::string& path, double timeoutSeconds,
                                        size_t maxBytes, std::string& out, std::string& error) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Non-blocking, so a pipe without a writer or a slow device cannot hold the worker.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open the source file: ") + std::strerror(errno);
        return false;
    }
    out.clear();
    char buf[8192];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // Tested before appending, so out never grows past maxBytes. With a limit of 10000,
            // reads of 8192 and 1809 bytes make 10001 and are refused; exactly 10000 would pass.
            if (out.size() + size_t(n) > maxBytes) {
                error = "the source file is too large";
                ok = false;
                break;
            }
            out.append(buf, size_t(n));
            if (Clock::now() > deadline) {  // a source that trickles is as bad as one that hangs
                error = "timed out reading the source file";
                ok = false;
                break;
            }
            continue;
        }
        // End of file. A pipe without a writer also reads as 0 bytes, giving an empty body that
        // ParseValues rejects.
        if (n == 0) break;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = std::string("cannot read the source file: ") + std::strerror(errno);
            ok = false;
            break;
        }
        // Recomputed before each wait, so repeated short waits cannot add up past the deadline.
        // Less than a whole millisecond left counts as a timeout.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) == 0) {
            error = "timed out reading the source file";
            ok = false;
            break;
        }
    }
    ::close(fd);
    // After a failure out may hold the part read so far, so callers must go by the result.
    return ok;
}

}  // namespace wh
