#pragma once
// A driver script built command by command, and what a run of it printed: the state lines and
// the error lines apart. For end-to-end tests that read the game's JSON lines.
#include "tests/support/Process.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace whtest {

/// The commands every script uses; `Self` is the test's own script type, which adds its
/// longer steps, so that a chain keeps it.
template <class Self>
struct ScriptOf {
    std::string text;
    Self& Add(const nlohmann::json& c) {
        text += c.dump() + "\n";
        return static_cast<Self&>(*this);
    }
    Self& Frames(int n) { return Add({{"cmd", "frames"}, {"n", n}}); }
    Self& Wait(double s) { return Add({{"cmd", "wait"}, {"seconds", s}}); }
    Self& State() { return Add({{"cmd", "state"}}); }
    Self& Tap(const std::string& target) { return Add({{"cmd", "tap"}, {"target", target}}); }
    Self& Focus(bool on) { return Add({{"cmd", "focus"}, {"value", on}}); }
    /// Past the start-up scene's first frame, then straight into a stage.
    Self& Play(int stage) {
        Frames(1);
        Add({{"cmd", "play"}, {"stage", stage}});
        return Frames(2);
    }
    /// Stage 1, "SUN" on a 3.2-unit bar at y 3.6: U in the middle, then S and N beside it,
    /// each led around the bar's end and let go just above it.
    Self& HangSun() {
        Drag(1, {{-3.2, 4.6}}, {0, 4.6}).Wait(1);
        Drag(0, {{-3.2, 4.6}}, {-1.1, 4.6}).Wait(1);
        return Drag(0, {{3.2, 4.6}}, {1.1, 4.6});
    }
    /// Past the start-up scene's first frame into the shop; the shop's set-up has run and the
    /// rewarded ad has had time to load.
    Self& Shop() {
        Frames(1);
        Add({{"cmd", "shop"}});
        return Wait(1);
    }
    /// Panel K's letter led by the finger through `via` to `to` (world units), let go there
    /// unless `hold`.
    Self& Drag(int panel, std::vector<std::pair<double, double>> via, std::pair<double, double> to,
               bool hold = false, double seconds = 0.5) {
        nlohmann::json v = nlohmann::json::array();
        for (auto& [x, y] : via) v.push_back({{"world", {x, y}}});
        return Add({{"cmd", "drag"},
                    {"panel", panel},
                    {"via", v},
                    {"to", {{"world", {to.first, to.second}}}},
                    {"seconds", seconds},
                    {"hold", hold}});
    }
};

struct Outcome {
    int exitCode = -1;
    std::vector<nlohmann::json> states;  ///< every state line, in order
    std::vector<nlohmann::json> errors;  ///< every error line, in order
    std::string err;                     ///< standard error
    /// Every event of every state, in order.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& st : states)
            for (const nlohmann::json& e : st["events"]) out.push_back(e);
        return out;
    }
};

/// Runs `script` with seed 7 and the preferences in `dataDir`; its lines parsed.
inline Outcome Drive(const std::string& dataDir, const std::string& script) {
    ProcessResult r = RunScript(dataDir, script, {"--seed", "7"});
    Outcome out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    for (const std::string& line : r.lines) {
        nlohmann::json j = nlohmann::json::parse(line);
        (j.contains("error") ? out.errors : out.states).push_back(j);
    }
    return out;
}

}  // namespace whtest
