// The headless game, in-process, driven by its JSON Lines driver.
// Input: script lines. Every output line must be one JSON object: an error line with its
// line number, or a state. The game is started once and lives across inputs (a start costs
// more than most inputs), so long steps are cut down to keep each input quick: at most
// 60 frames or one second per command and 600 frames per input. "quit" is turned into a
// no-op so that one input cannot end the game for the next.
#include "fuzz/FuzzSupport.h"

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>

using nlohmann::json;

namespace {

constexpr int64_t FRAMES_PER_COMMAND = 60;
constexpr int64_t FRAMES_PER_INPUT = 600;

wh::Runtime& Game() {
    static std::unique_ptr<wh::Runtime> rt = [] {
        auto dir = whfuzz::ScratchDir("driver");
        whfuzz::QuietLog();
        wh::RuntimeConfig cfg;
        cfg.headless = true;
        cfg.dataDir = (dir / "data").string();
        cfg.contentDir = WORDHOOK_SOURCE_DIR "/content";
        cfg.cacheDir = (dir / "cache").string();
        std::filesystem::create_directories(cfg.dataDir);
        wordhook::Options o;
        o.headless = true;
        o.script = "-";
        wh::Random::Seed(1);
        auto r = std::make_unique<wh::Runtime>(cfg);
        whfuzz::Require(wordhook::GameModules::Register(*r, o) == 0, "the game starts");
        r->Start();
        std::istringstream none;
        std::ostringstream out;
        wh::Driver::Run(none, out);  // registers the built-in commands
        wh::Driver::AddCommand("quit", [](const json&) {});
        return r;
    }();
    return *rt;
}

// The frames a stepping command asks for (0 for others), and the line cut down so that it
// asks for at most `allowed`.
int64_t CutDown(std::string& line, int64_t allowed) {
    json cmd = json::parse(line, nullptr, false);
    if (!cmd.is_object() || !cmd.contains("cmd")) return 0;
    int64_t asked = 0;
    bool changed = false;
    auto cap = [&](const char* field, double perUnit) {
        auto it = cmd.find(field);
        if (it == cmd.end() || !it->is_number()) return;
        double v = it->get<double>();
        double limit = double(std::min(allowed, FRAMES_PER_COMMAND)) / perUnit;
        if (v > limit) {
            // A whole number stays whole, so the command means what it meant, only shorter.
            if (it->is_number_integer())
                *it = int64_t(limit);
            else
                *it = limit;
            changed = true;
            v = limit;
        }
        asked += int64_t(std::max(v, 0.0) * perUnit) + 2;
    };
    cap("n", 1);
    cap("seconds", 60);
    asked += 2;  // a tap steps two frames of its own
    if (changed) line = cmd.dump();
    return asked;
}

void CheckOutput(const std::string& out) {
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        json j = json::parse(l, nullptr, false);
        whfuzz::Require(j.is_object(), "every output line is a JSON object");
        bool error = j.contains("error") && j["error"].is_string() && j.contains("line") &&
                     j["line"].is_number_integer();
        whfuzz::Require(error || j.contains("frame"), "an output line is an error or a state");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wh::Runtime& rt = Game();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    int64_t left = FRAMES_PER_INPUT;
    for (std::string line; std::getline(in, line);) {
        left -= CutDown(line, std::max<int64_t>(left, 0));
        script += line + "\n";
    }
    std::istringstream commands(script);
    std::ostringstream out;
    int status = wh::Driver::Run(commands, out);
    whfuzz::Require(status == 0 || status == 2, "the run ends with 0 or 2");
    whfuzz::Require(!rt.QuitRequested(), "only the quit command ends the game");
    CheckOutput(out.str());
    return 0;
}
