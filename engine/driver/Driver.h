#pragma once
// The headless driver: JSON Lines in (one command per line), JSON Lines out on stdout.
// A command that is malformed, unknown or cannot be carried out prints
// {"error":"…","line":N} and the run goes on; the exit code is then 2.
// A scene a command changed to is set up (Start hooks run) before the next line is read.
// Its scripted fingers (ScriptedInput) and UI taps (UiDriver) beside it, and the game, add
// commands and state sections at start-up.
#include <nlohmann/json.hpp>

#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

/// Thrown by a command handler to report an error line; the run goes on. The message is
/// kept whole: what() stops at a NUL byte that a script's text may carry.
class DriverError : public std::runtime_error {
  public:
    explicit DriverError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    explicit DriverError(const char* message) : DriverError(std::string(message)) {}
    /// The whole message, NUL bytes and what follows them included.
    const std::string& Message() const { return message_; }

  private:
    std::string message_;
};

class Driver {
  public:
    using Command = std::function<void(const nlohmann::json& cmd)>;
    using Section = std::function<nlohmann::json()>;

    /// Registers a command by its "cmd" name; the handler throws DriverError on bad input.
    static void AddCommand(std::string name, Command handler);
    /// Registers a section of the state object (e.g. "record", "ui"); sections that
    /// return null are left out.
    static void AddStateSection(std::string name, Section section);
    /// Called at the start of every driver-stepped frame (scripted input rides on it).
    static void AddFrameListener(std::function<void()> fn);

    /// Runs commands from `in` until end of input or quit; returns 0, or 2 after an error line
    /// (a line that is not a command, holds a NUL byte or fails, or input that fails to read).
    static int Run(std::istream& in, std::ostream& out);
    /// Steps n frames of the runtime (stops early when the game asks to quit).
    static void StepFrames(int64_t n);
    /// Log lines a `state` keeps between two states; older ones are dropped and counted.
    static constexpr size_t MAX_LOG_LINES = 1000;
    /// Bytes of log text a `state` keeps between two states (the newest line always stays).
    static constexpr size_t MAX_LOG_BYTES = 1 << 20;

    /// Every command `Run` answers now, in name order: the driver's own ("frames", "wait",
    /// "focus", "quit", "state") and those the layers above registered.
    static std::vector<std::string> Commands();
    /// The state object as the `state` command prints it.
    static nlohmann::json State();
    /// Number of the script line being run (1-based), for error messages.
    static int CurrentLine();

    // Field helpers for handlers: the field must exist with the right type, else DriverError.
    static double Number(const nlohmann::json& cmd, const char* field);
    static int64_t Integer(const nlohmann::json& cmd, const char* field);
    static bool Bool(const nlohmann::json& cmd, const char* field);
    static std::string String(const nlohmann::json& cmd, const char* field);
    /// `text` with control bytes written as \u00XX, for log lines that quote a script.
    static std::string Printable(std::string_view text);
    /// Resets registered commands, sections and captured lines (tests).
    static void Reset();
};

}  // namespace wh
