#pragma once
// The debug log: information, warning and error lines on standard error. Tests and the
// headless driver capture the lines through a sink.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wh {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line at the given level to stderr (unless muted) and to every sink.
    static void Write(LogLevel level, std::string_view line);
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    /// Adds a sink called on the main thread for every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Stops or restarts echoing to stderr (sinks still see every line).
    static void SetStderr(bool on);
    static const char* LevelName(LogLevel level);
};

/// Collects log lines while alive; handy in tests ("the error line names the key").
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// True when some captured line contains `part`.
    bool Contains(std::string_view part) const;
    /// Number of captured lines at `level` that contain `part` (all lines for empty `part`).
    int Count(LogLevel level, std::string_view part = {}) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace wh

#define WH_ASSERT(cond, msg)                                             \
    do {                                                                 \
        if (!(cond)) ::wh::AssertFailed(#cond, msg, __FILE__, __LINE__); \
    } while (0)

namespace wh {
[[noreturn]] void AssertFailed(const char* cond, std::string_view msg, const char* file, int line);
}
