// The real game killed with SIGKILL at seeded random moments while a script takes the player
// through every action that saves: a passage's free coins and its reward coins, a skin, a
// font skin and a decal bought, a stage cleared with its star and a bingo's coins, a stage
// skipped. After each kill the store opens sound and holds the store as it was between two
// steps of the script, never in the middle of an action: no coins to be paid twice, no skin
// unpaid for, no clear without its star, no skip counted without its stage.
#include "tests/support/DriverScript.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using Dump = std::map<std::string, wh::PrefValue>;
using Clock = std::chrono::steady_clock;

namespace {

struct Script : whtest::ScriptOf<Script> {
    /// The first letter in the tray led up the field's left edge, over stage 4's swing, and
    /// let go above (x, 5).
    Script& DropFromAbove(double x) {
        json via =
            json::array({{{"world", {-3.3, 0}}}, {{"world", {-3.3, 7}}}, {{"world", {x, 7}}}});
        Add({{"cmd", "drag"}, {"panel", 0}, {"via", via}, {"to", {{"world", {x, 5}}}}});
        return Wait(1);
    }
    Script& Play(int stage) {
        Add({{"cmd", "play"}, {"stage", stage}});
        return Frames(2);
    }
};

struct Step {
    const char* name;
    std::string commands;
    const char* changes;  // a key the step must change, so that it is known to have run
};

// Block 1 open with its passage's coins waiting, stages 0, 3 and 5 cleared (stage 4 then
// completes a row, stage 6 a column), 500 coins, 20 stars, the lessons seen and an install
// that started before (the analytics set-up saves nothing).
void Seed(const fs::path& dir) {
    fs::create_directories(dir);
    wh::PreferenceStore store((dir / "prefs.sqlite3").string());
    store.SetInt("SAVE_VERSION", 10103);
    store.SetInt("COIN", 500);
    store.SetInt("STAR", 20);
    store.SetInt("UNLOCKED_BLOCK", 1);
    store.SetString("CLEAR_STAGE_LIST", R"({"value":[0,3,5]})");
    store.SetInt("STAGE_SELECT_TUTORIAL", 2);
    store.SetInt("STAGE_SELECT_TUTORIAL_NEWSKIN", 1);
    store.SetString("USER_ID", "0123456789abcdef0123456789abcdef");
    store.SetInt("FIRST_STARTUP", 1);
}

std::vector<Step> Steps() {
    auto s = [] { return Script(); };
    return {
        {"start-up into the stage select", s().Frames(1).Wait(3).text, nullptr},
        {"the passage's free coins", s().Tap("stageBlockLocks_0/freeCoinImage").Frames(2).text,
         "ACQUIRED_FREE_COIN_LIST"},
        {"a rewarded ad for the passage's reward coins",
         s().Wait(1).Tap("stageBlockLocks_0/rewardCoinImage").Wait(14.5).text, nullptr},
        {"the passage's reward coins at the ad's end", s().Wait(1.5).text,
         "ACQUIRED_REWARD_COIN_LIST"},
        {"the shop's next skin offered",
         s().Add({{"cmd", "shop"}}).Wait(1).Tap("skinSelectButtons_1").text, nullptr},
        {"the skin bought", s().Tap("unlockDialog/OnPressUnlockSkin").text, "UNLOCKED_SKIN_LIST"},
        {"the next font skin offered",
         s().Tap("OnPressOpenFontSkinPage").Tap("fontSkinSelectButtons_1").text, nullptr},
        {"the font skin bought", s().Tap("unlockFontSkinDialog/OnPressUnlockFontSkin").text,
         "UNLOCKED_FONT_SKIN_LIST"},
        {"the next decal offered", s().Tap("OnPressOpenDecalPage").Tap("decalSelectButtons_1").text,
         nullptr},
        {"the decal bought", s().Tap("unlockDecalDialog/OnPressUnlockDecal").text,
         "UNLOCKED_DECAL_LIST"},
        {"stage 4 started", s().Play(4).text, "TOTAL_START_COUNT"},
        {"its letters hung, the last one over the star",
         s().DropFromAbove(-1.5).DropFromAbove(0).DropFromAbove(1.9).text, nullptr},
        {"the clear with its star and a row's coins", s().Wait(4).text, "STAR_EARNED_STAGE_LIST"},
        {"stage 6 started", s().Play(6).text, "TOTAL_START_COUNT"},
        {"the skip", s().Tap("OnPressSkip").Wait(7).text, "TOTAL_SKIP_COUNT"},
    };
}

std::vector<std::string> GameArgs(const fs::path& data) {
    return {"--headless", "--script", "-", "--data-dir", data.string(), "--seed", "7"};
}

// The seeded store, and nothing else, in `data`.
void Fresh(const fs::path& seed, const fs::path& data) {
    fs::remove_all(data);
    fs::copy(seed, data, fs::copy_options::recursive);
}

Dump Stored(const fs::path& data) {
    return wh::PreferenceStore((data / "prefs.sqlite3").string(), wh::StoreMode::ReadOnly)
        .Entries();
}

std::optional<wh::PrefValue> ValueOf(const Dump& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? std::nullopt : std::optional<wh::PrefValue>(it->second);
}

std::string Shown(const Dump& d) {
    json j = json::object();
    for (auto& [key, value] : d) std::visit([&j, &key](const auto& v) { j[key] = v; }, value);
    return j.dump();
}

}  // namespace

TEST(KILL_SUITE, AKillAnywhereLeavesEveryActionWholeOrNotBegun) {
    const fs::path root = std::getenv("XDG_DATA_HOME");
    const fs::path seed = root / "seed", data = root / "data";
    Seed(seed);
    const std::vector<Step> steps = Steps();

    // The script one step at a time: the store after each step.
    std::vector<Dump> between{Stored(seed)};
    {
        Fresh(seed, data);
        whtest::PipedChild game(WORDHOOK_EXE, GameArgs(data));
        ASSERT_TRUE(game.Started());
        for (const Step& step : steps) {
            ASSERT_TRUE(game.Send(step.commands + R"({"cmd":"state"})" + "\n"));
            std::string line;
            ASSERT_TRUE(game.ReadLine(line)) << step.name << ": the game ended";
            ASSERT_FALSE(json::parse(line).contains("error")) << step.name << ": " << line;
            between.push_back(Stored(data));
            if (step.changes) {
                const Dump& before = between[between.size() - 2];
                ASSERT_NE(ValueOf(between.back(), step.changes), ValueOf(before, step.changes))
                    << step.name << " did not happen";
            }
        }
    }

    // The whole script at once, a state line after each step: how long each step takes
    // when nothing waits for the test.
    std::string script;
    for (const Step& step : steps) script += step.commands + R"({"cmd":"state"})" + "\n";
    std::vector<Clock::duration> takes;
    {
        Fresh(seed, data);
        Clock::time_point last = Clock::now();
        whtest::PipedChild game(WORDHOOK_EXE, GameArgs(data));
        ASSERT_TRUE(game.Send(script));
        for (std::string line; takes.size() < steps.size() && game.ReadLine(line);) {
            takes.push_back(Clock::now() - last);
            last = Clock::now();
        }
        ASSERT_EQ(takes.size(), steps.size());
    }

    std::mt19937 rng(20261225);
    std::vector<int> landed(between.size());
    int torn = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        // Each step in turn, killed at a moment within the time it takes: once the step
        // before it has printed its state line.
        size_t k = size_t(kill) % steps.size();
        std::uniform_int_distribution<long long> within(
            0, std::chrono::duration_cast<std::chrono::microseconds>(takes[k]).count());
        Fresh(seed, data);
        whtest::PipedChild game(WORDHOOK_EXE, GameArgs(data));
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.Send(script));
        std::string line;
        for (size_t done = 0; done < k; ++done)
            ASSERT_TRUE(game.ReadLine(line)) << "kill " << kill << ": the game ended";
        std::this_thread::sleep_for(std::chrono::microseconds(within(rng)));
        ASSERT_TRUE(game.Kill()) << "kill " << kill << ": the game ended by itself";

        wh::PreferenceStore store((data / "prefs.sqlite3").string());
        ASSERT_TRUE(store.SetAsidePath().empty()) << "kill " << kill << ": an unreadable store";
        ASSERT_FALSE(store.Damaged()) << "kill " << kill << ": " << store.Problem();
        auto found = std::find(between.begin(), between.end(), store.Entries());
        if (found != between.end()) {
            ++landed[size_t(found - between.begin())];
        } else if (++torn <= 3) {  // the first few in full; the count says the rest
            ADD_FAILURE() << "kill " << kill << " during " << steps[k].name
                          << " kept part of an action:\n  found  " << Shown(store.Entries())
                          << "\n  before " << Shown(between[k]) << "\n  after  "
                          << Shown(between[k + 1]);
        }
    }
    EXPECT_EQ(torn, 0) << "of " << KILLS << " kills";
    std::printf("%d kills; the store after each step of the script:", KILLS);
    for (int n : landed) std::printf(" %d", n);
    std::printf("; in the middle of an action: %d\n", torn);
}
