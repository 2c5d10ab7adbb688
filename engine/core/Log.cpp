/*
 * Sends each log line to stderr and to a list of registered callbacks, all held in one state
 * object behind a mutex. Write prints and copies the callbacks while holding the lock, then calls
 * the copies after releasing it. LogCapture registers itself as such a callback for its lifetime
 * and searches what it gathered, while AssertFailed bypasses all of this and ends the process.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace wh {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    // Because this is a copy, a sink removed while the loop below runs is still called for the
    // current line.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            // A string_view need not end in a null byte, so its length is passed as the precision.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(line.size()), line.data());
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel l, std::string_view line) { lines_.emplace_back(l, line); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](auto& l) { return l.second.find(part) != std::string::npos; });
}

int LogCapture::Count(LogLevel level, std::string_view part) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](auto& l) {
        return l.first == level && l.second.find(part) != std::string::npos;
    }));
}

// Prints straight to stderr, so SetStderr(false) cannot mute it and no log lock is taken.
void AssertFailed(const char* cond, std::string_view msg, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%.*s) at %s:%d\n", cond, int(msg.size()),
                 msg.data(), file, line);
    std::abort();
}

}  // namespace wh
