/*
 * Turns driver commands into touches queued under the script source, and steps frames so the game
 * sees them. The command functions check the script's fields and throw DriverError, while the
 * ScriptedInput methods carry out the gestures and can also be called directly. Touch only queues
 * an event; Rotate, Tap and Drag also step the frames their gesture needs before they return.
 * Between steps they check that their finger is still down, because a focus loss can cancel it.
 */
#include "engine/driver/ScriptedInput.h"

#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wh {
namespace {
using json = nlohmann::json;

// The helper finger of rotate; scripted ids are never negative.
constexpr int64_t HELPER_KEY = -1;

// With centre (500, 900) and radius 200, 0 degrees gives (700, 900) and 90 degrees gives (500,
// 700), straight above the centre.
Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    // Screen y grows downwards: counter-clockwise on screen means y decreasing.
    float r = degrees * DEG2RAD;
    return {centre.x + radius * std::cos(r), centre.y - radius * std::sin(r)};
}

void TouchCommand(const json& cmd) {
    std::string phase = Driver::String(cmd, "phase");
    int64_t id = Driver::Integer(cmd, "id");
    double x = Driver::Number(cmd, "x"), y = Driver::Number(cmd, "y");
    if (phase != "down" && phase != "move" && phase != "up")
        throw DriverError("\"phase\" must be \"down\", \"move\" or \"up\"");
    if (id < 0 || id > 1'000'000) throw DriverError("\"id\" must be between 0 and 1000000");
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        throw DriverError("\"x\" and \"y\" must be finite reference pixels");
    // Holds each id to a fixed order: one down, any number of moves, then an up, after which the
    // id may go down again.
    bool down = Input::IsDown(InputSource::Script, id);
    if (phase == "down" && down) throw DriverError(fmt::format("finger {} is already down", id));
    if (phase != "down" && !down) throw DriverError(fmt::format("finger {} is not down", id));
    ScriptedInput::Touch(phase.c_str(), id, {float(x), float(y)});
}

void RotateCommand(const json& cmd) {
    double degrees = Driver::Number(cmd, "degrees");
    // Left out, the time is 0 and the whole turn happens in a single frame.
    double seconds = cmd.contains("seconds") ? Driver::Number(cmd, "seconds") : 0.0;
    if (!std::isfinite(degrees) || std::fabs(degrees) > 100000)
        throw DriverError("\"degrees\" must be between -100000 and 100000");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600)
        throw DriverError("\"seconds\" must be between 0 and 3600");
    // Rotate would only return false here; testing first gives the script a message that says what
    // to do.
    if (Input::DownKeys(InputSource::Script).empty())
        throw DriverError("rotate needs a finger held: send a touch down first");
    ScriptedInput::Rotate(float(degrees), seconds);
}

// A point as [x, y] in reference pixels, within the bounds the touch command accepts.
Vec2 PointField(const json& cmd, const char* field) {
    auto it = cmd.find(field);
    if (it == cmd.end()) throw DriverError(fmt::format("missing field \"{}\"", field));
    const json& v = *it;
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw DriverError(fmt::format("field \"{}\" must be [x, y] in reference pixels", field));
    double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        throw DriverError(fmt::format("field \"{}\" must be finite reference pixels", field));
    return {float(x), float(y)};
}

void SwipeCommand(const json& cmd) {
    Vec2 from = PointField(cmd, "from"), to = PointField(cmd, "to");
    double seconds = Driver::Number(cmd, "seconds");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600)
        throw DriverError("\"seconds\" must be between 0 and 3600");
    // With `hold` false the finger lifts at the end, so a swipe that runs its course leaves no
    // finger of its own down.
    ScriptedInput::Drag(from, to, seconds, false);
}

json InputSection() {
    json touches = json::array();
    for (const Touch& t : Input::Touches())
        touches.push_back({{"id", t.fingerId},
                           {"x", t.position.x},
                           {"y", t.position.y},
                           {"phase", TouchPhaseName(t.phase)}});
    Vec2 p = Input::PointerPosition();
    return {{"touches", touches},
            {"pointer", {{"down", Input::PointerDown()}, {"x", p.x}, {"y", p.y}}},
            {"transform", Input::TransformActive()}};
}
}  // namespace

void ScriptedInput::Register() {
    Driver::AddCommand("touch", TouchCommand);
    Driver::AddCommand("rotate", RotateCommand);
    Driver::AddCommand("swipe", SwipeCommand);
    Driver::AddStateSection("input", InputSection);
}

bool ScriptedInput::Touch(const char* phase, int64_t id, Vec2 pos) {
    // Any word other than these three cancels the finger. TouchCommand lets only the three
    // through, so this concerns direct callers.
    TouchPhase p = std::strcmp(phase, "down") == 0   ? TouchPhase::Began
                   : std::strcmp(phase, "move") == 0 ? TouchPhase::Moved
                   : std::strcmp(phase, "up") == 0   ? TouchPhase::Ended
                                                     : TouchPhase::Canceled;
    return Input::QueueTouch(InputSource::Script, id, p, pos);
}

bool ScriptedInput::Rotate(float degrees, double seconds) {
    std::vector<int64_t> held = Input::DownKeys(InputSource::Script);
    if (held.empty() || !std::isfinite(degrees) || !std::isfinite(seconds) || seconds < 0)
        return false;
    // Read once, so the centre of the turn stays fixed however long it lasts.
    Vec2 anchor = *Input::QueuedPosition(InputSource::Script, held[0]);
    // With one finger held a helper finger joins and leaves; with two, the second turns.
    bool helper = held.size() == 1;
    int64_t mover = helper ? HELPER_KEY : held[1];
    float radius = ROTATE_RADIUS, start = 0;
    if (helper) {
        Input::QueueTouch(InputSource::Script, mover, TouchPhase::Began,
                          OnCircle(anchor, radius, 0));
    } else {
        Vec2 p = *Input::QueuedPosition(InputSource::Script, mover);
        // Two fingers on the same spot would give radius 0, and moving on such a circle would turn
        // nothing.
        radius = std::max((p - anchor).Length(), 1.0f);
        // The y difference is negated to match OnCircle: a second finger at (500, 700) around
        // (500, 900) starts at 90 degrees, so its first move does not jump.
        start = std::atan2(-(p.y - anchor.y), p.x - anchor.x) * RAD2DEG;
    }
    int64_t frames = std::max<int64_t>(1, int64_t(std::ceil(seconds * 60.0 - 1e-9)));
    double perFrame = double(degrees) / double(frames);
    // A 360 degree turn in 0.05 s takes 3 frames of 120 degrees, each split into 3 moves of 40.
    // Without the split a large step would be ambiguous, as a jump of 270 degrees ends where a
    // turn of -90 does.
    int subSteps = std::max(1, int(std::ceil(std::fabs(perFrame) / MAX_STEP_DEGREES)));
    auto& rt = Runtime::Get();
    for (int64_t i = 0; i < frames && !rt.QuitRequested(); ++i) {
        for (int j = 1; j <= subSteps; ++j) {
            // Computed from the start angle each time, so rounding does not build up; the last
            // move of the last frame lands on start + degrees.
            double a = start + perFrame * (double(i) + double(j) / subSteps);
            // A focus loss in between cancels the fingers; then there is nothing to turn.
            if (!Input::IsDown(InputSource::Script, mover)) break;
            Input::QueueTouch(InputSource::Script, mover, TouchPhase::Moved,
                              OnCircle(anchor, radius, float(a)));
        }
        Driver::StepFrames(1);
    }
    // Only the helper is lifted, at its last queued position so that lifting adds no movement.
    // Fingers the script put down itself stay down.
    if (helper && Input::IsDown(InputSource::Script, mover)) {
        Input::QueueTouch(InputSource::Script, mover, TouchPhase::Ended,
                          *Input::QueuedPosition(InputSource::Script, mover));
        Driver::StepFrames(1);
    }
    return true;
}

// Counting up from 0 keeps clear of the negative HELPER_KEY; with 0 and 2 down the result is 1.
int64_t ScriptedInput::FreeId() {
    int64_t id = 0;
    while (Input::IsDown(InputSource::Script, id)) ++id;
    return id;
}

int64_t ScriptedInput::Tap(Vec2 pos) {
    int64_t id = FreeId();
    Input::QueueTouch(InputSource::Script, id, TouchPhase::Began, pos);
    // The press gets a frame of its own, so the game handles it before the release is queued.
    Driver::StepFrames(1);
    if (Input::IsDown(InputSource::Script, id))
        Input::QueueTouch(InputSource::Script, id, TouchPhase::Ended, pos);
    Driver::StepFrames(1);
    return id;
}

int64_t ScriptedInput::Drag(Vec2 from, Vec2 to, double seconds, bool hold) {
    int64_t id = FreeId();
    // An unusable duration becomes the shortest drag, where Rotate would refuse it.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    Input::QueueTouch(InputSource::Script, id, TouchPhase::Began, from);
    Driver::StepFrames(1);
    // Half a second gives 30 move frames; with one for the press and one for the lift the drag
    // takes 32.
    int64_t frames = std::max<int64_t>(1, int64_t(std::ceil(seconds * 60.0 - 1e-9)));
    auto& rt = Runtime::Get();
    for (int64_t i = 1; i <= frames && !rt.QuitRequested(); ++i) {
        if (!Input::IsDown(InputSource::Script, id)) return id;  // lost to a focus change
        // Counting from 1 makes the first step a real move and brings t to 1 on the last, so the
        // finger reaches `to` before it lifts.
        float t = float(i) / float(frames);
        Input::QueueTouch(InputSource::Script, id, TouchPhase::Moved, from + (to - from) * t);
        Driver::StepFrames(1);
    }
    // With `hold` the finger stays down, and the caller needs the returned id to lift it.
    if (!hold && Input::IsDown(InputSource::Script, id)) {
        Input::QueueTouch(InputSource::Script, id, TouchPhase::Ended, to);
        Driver::StepFrames(1);
    }
    return id;
}

}  // namespace wh
