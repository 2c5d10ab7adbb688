/*
 * Reads a script line by line, runs the handler registered under each "cmd" name and writes states
 * and errors as single JSON lines. One static DriverState is shared by registration, log capture
 * and the run loop. Handlers advance the game through StepFrames, which calls the frame listeners
 * before each runtime frame. Log lines gather in a buffer until State takes them, so a state
 * carries what was logged since the previous one. A command has to be registered before the line
 * that uses it is read.
 */
#include "engine/driver/Driver.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace wh {
namespace {
using json = nlohmann::json;

struct DriverState {
    std::map<std::string, Driver::Command> commands;
    // Kept in registration order, which is the order State calls them in. AddStateSection replaces
    // an entry of the same name in place, so a name occurs once.
    std::vector<std::pair<std::string, Driver::Section>> sections;
    std::vector<std::function<void()>> frameListeners;
    std::deque<std::string> log;  // since the last state, oldest first
    size_t logBytes = 0;
    int64_t logDropped = 0;
    // Zero stands for no sink installed; EnsureLogSink and Reset both test it.
    int logSink = 0;
    int line = 0;
};

// Built on first use, so registration does not depend on the order in which static objects are
// initialised.
DriverState& S() {
    static DriverState s;
    return s;
}

// A script that logs without asking for state (a loop of bad lines) must not grow the
// buffer without end: the oldest lines go, and the next state says how many.
void KeepLogLine(std::string line) {
    auto& s = S();
    s.logBytes += line.size();
    s.log.push_back(std::move(line));
    // Stopping at one line keeps the newest even when it alone is over the byte limit, and means
    // front() is not called on an empty deque. A 2 MB line pushes out all earlier ones and stays
    // until another arrives.
    while (s.log.size() > 1 &&
           (s.log.size() > Driver::MAX_LOG_LINES || s.logBytes > Driver::MAX_LOG_BYTES)) {
        s.logBytes -= s.log.front().size();
        s.log.pop_front();
        ++s.logDropped;
    }
}

json TakeLogLines() {
    auto& s = S();
    json lines = json::array();
    // The notice comes first because the dropped lines were older than those still held.
    if (s.logDropped > 0)
        lines.push_back(fmt::format("[{}] {} earlier log lines dropped",
                                    Log::LevelName(LogLevel::Warning), s.logDropped));
    for (auto& l : s.log) lines.push_back(std::move(l));
    s.log.clear();
    // The byte count must be cleared with the deque, or KeepLogLine would drop lines too early.
    s.logBytes = 0;
    s.logDropped = 0;
    return lines;
}

void EnsureLogSink() {
    auto& s = S();
    // Run and State both come here; a second sink would record every line twice.
    if (s.logSink) return;
    s.logSink = Log::AddSink([](LogLevel level, std::string_view text) {
        KeepLogLine(fmt::format("[{}] {}", Log::LevelName(level), text));
    });
}

void AddBuiltins() {
    auto& c = S().commands;
    // This one name marks the whole group as added, so a handler that replaces "wait" or "quit"
    // after the first call survives later calls.
    if (c.count("frames")) return;
    c["frames"] = [](const json& cmd) {
        int64_t n = Driver::Integer(cmd, "n");
        if (n < 0 || n > 10'000'000) throw DriverError("\"n\" must be between 0 and 10000000");
        Driver::StepFrames(n);
    };
    c["wait"] = [](const json& cmd) {
        double s = Driver::Number(cmd, "seconds");
        if (!std::isfinite(s) || s < 0 || s > 100000)
            throw DriverError("\"seconds\" must be between 0 and 100000");
        // Whatever the time scale: frames of 1/60 s of real time.
        Driver::StepFrames(int64_t(std::ceil(s * 60.0 - 1e-9)));
    };
    c["focus"] = [](const json& cmd) { Runtime::Get().SetFocus(Driver::Bool(cmd, "value")); };
    c["quit"] = [](const json&) { Runtime::Get().RequestQuit(); };
}
}  // namespace

void Driver::AddCommand(std::string name, Command handler) {
    S().commands[std::move(name)] = std::move(handler);
}

std::vector<std::string> Driver::Commands() {
    AddBuiltins();
    std::vector<std::string> names = {"state"};  // answered by Run itself
    for (const auto& [name, handler] : S().commands) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void Driver::AddStateSection(std::string name, Section section) {
    for (auto& [n, sec] : S().sections)
        if (n == name) {
            sec = std::move(section);
            return;
        }
    S().sections.emplace_back(std::move(name), std::move(section));
}

void Driver::AddFrameListener(std::function<void()> fn) {
    S().frameListeners.push_back(std::move(fn));
}

void Driver::Reset() {
    auto& s = S();
    // The sink has to go while its id is still known; once the state is replaced the id is 0 and
    // EnsureLogSink would add another beside it.
    if (s.logSink) Log::RemoveSink(s.logSink);
    s = DriverState{};
}

int Driver::CurrentLine() {
    return S().line;
}

void Driver::StepFrames(int64_t n) {
    auto& rt = Runtime::Get();
    // Quit is tested before each frame, so a quit requested during the third of ten frames ends
    // the loop after that frame.
    for (int64_t i = 0; i < n && !rt.QuitRequested(); ++i) {
        for (auto& fn : S().frameListeners) fn();
        rt.Frame();
    }
}

json Driver::State() {
    auto& rt = Runtime::Get();
    // For a caller that asks for a state without Run, capture begins here.
    EnsureLogSink();
    json st = json::object();
    st["frame"] = rt.FrameCount();
    st["scene"] = {{"name", rt.ActiveScene().Name()},
                   {"buildIndex", rt.ActiveScene().BuildIndex()}};
    st["time"] = {{"scaled", rt.Time()}, {"real", rt.RealTime()}, {"scale", rt.TimeScale()}};
    for (auto& [name, section] : S().sections) {
        json v = section();
        if (!v.is_null()) st[name] = std::move(v);
    }
    // Taken after the sections have run, so anything they log while being built is part of this
    // same state.
    st["log"] = TakeLogLines();
    return st;
}

// The reference points into `cmd` and is valid only as long as that object. The lookup goes
// through find because indexing a const JSON object with a missing key is undefined.
static const json& Field(const json& cmd, const char* field) {
    auto it = cmd.find(field);
    if (it == cmd.end()) throw DriverError(fmt::format("missing field \"{}\"", field));
    return *it;
}

double Driver::Number(const json& cmd, const char* field) {
    const json& v = Field(cmd, field);
    if (!v.is_number()) throw DriverError(fmt::format("field \"{}\" must be a number", field));
    return v.get<double>();
}

int64_t Driver::Integer(const json& cmd, const char* field) {
    const json& v = Field(cmd, field);
    // A value written as 3.0 is parsed as floating point and refused here, though Number accepts
    // it.
    if (!v.is_number_integer())
        throw DriverError(fmt::format("field \"{}\" must be a whole number", field));
    return v.get<int64_t>();
}

bool Driver::Bool(const json& cmd, const char* field) {
    const json& v = Field(cmd, field);
    if (!v.is_boolean())
        throw DriverError(fmt::format("field \"{}\" must be true or false", field));
    return v.get<bool>();
}

std::string Driver::String(const json& cmd, const char* field) {
    const json& v = Field(cmd, field);
    if (!v.is_string()) throw DriverError(fmt::format("field \"{}\" must be a string", field));
    return v.get<std::string>();
}

std::string Driver::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += fmt::format("\\u{:04x}", u);
        else
            out += c;
    }
    return out;
}

int Driver::Run(std::istream& in, std::ostream& out) {
    AddBuiltins();
    EnsureLogSink();
    auto& rt = Runtime::Get();
    int status = 0;
    std::string text;
    auto fail = [&](const std::string& why) {
        json line = {{"error", why}, {"line", S().line}};
        // An error may quote script text that is not valid UTF-8. By default dump throws on that;
        // the replace handler writes U+FFFD instead.
        out << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
        Log::Warning("driver line {}: {}", S().line, Printable(why));
        status = 2;
    };
    while (!rt.QuitRequested() && std::getline(in, text)) {
        // Counted before the blank-line test, so reported numbers match the lines of the script.
        ++S().line;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The JSON parser takes a NUL byte for the end of its input, so what followed one
        // would be dropped without a word.
        if (size_t nul = text.find('\0'); nul != std::string::npos) {
            fail(fmt::format("a NUL byte at column {}: a script line is text", nul + 1));
            continue;
        }
        // With exceptions turned off, malformed text comes back as a discarded value, tested next.
        json cmd = json::parse(text, nullptr, false);
        if (cmd.is_discarded() || !cmd.is_object()) {
            fail("not a JSON object");
            continue;
        }
        auto name = cmd.find("cmd");
        if (name == cmd.end() || !name->is_string()) {
            fail("missing string field \"cmd\"");
            continue;
        }
        // Answered here because handlers receive only the command and have no access to `out`. The
        // test precedes the table lookup, so a registered command named "state" is not reached.
        if (*name == "state") {
            out << State().dump(-1, ' ', false, json::error_handler_t::replace) << '\n'
                << std::flush;
            continue;
        }
        auto it = S().commands.find(name->get<std::string>());
        if (it == S().commands.end()) {
            fail(fmt::format("unknown command \"{}\"", name->get<std::string>()));
            continue;
        }
        // These two exception types become error lines; one of another type leaves Run.
        try {
            it->second(cmd);
        } catch (const DriverError& e) {
            fail(e.Message());
        } catch (const json::exception& e) {
            fail(e.what());
        }
        // Whatever the command (a tap on a button, a swipe, a play, frames), a scene it
        // changed to is set up before the next answer: never a scene half built.
        rt.FinishSceneLoad();
    }
    // A plain end of input does not set the bad bit. The failed read has not been counted, hence
    // the extra increment.
    if (in.bad()) {
        ++S().line;
        fail("the script could not be read from this line on");
    }
    return status;
}

}  // namespace wh
