// The real game, headless, killed with SIGKILL: the analytics events of every frame it
// finished are in the store, and the first start-up's report is never lost for good (once
// FIRST_STARTUP is stored, "af_registration_method" is on disk too).
#include "tests/support/PipedGame.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using whtest::PipedGame;
using whtest::RunWordhook;

namespace {

std::vector<std::string> StoredNames(const std::string& dataDir) {
    auto r = RunWordhook({"analytics", "export", "--data-dir", dataDir});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (auto& l : r.lines) names.push_back(json::parse(l)["name"]);
    return names;
}

bool FirstStartUpMarked(const std::string& dataDir) {
    auto r = RunWordhook({"prefs", "get", "FIRST_STARTUP", "--data-dir", dataDir});
    return r.exitCode == 0 && json::parse(r.out)["value"] == 1;
}

}  // namespace

TEST(AnalyticsKillE2E, EveryEventAStateReportedIsStoredAfterAKill) {
    std::string data = whtest::TempDir("kill-state");
    PipedGame game(data);
    ASSERT_TRUE(game.Started());
    game.Send(R"({"cmd":"frames","n":3})");
    game.Send(R"({"cmd":"state"})");
    json state = game.ReadLine();
    ASSERT_TRUE(state.is_object());
    std::vector<std::string> reported;
    for (auto& e : state["events"]) reported.push_back(e["name"]);
    ASSERT_EQ(reported, (std::vector<std::string>{"af_registration_method", "af_login"}));
    ASSERT_TRUE(game.Kill()) << "the game was still running";
    EXPECT_EQ(StoredNames(data), reported);
    EXPECT_TRUE(FirstStartUpMarked(data));
}

// Kills land anywhere from before the store opens to well after the first start-up; the
// moments are seeded and scaled to three times how long a start-up takes on this machine.
TEST(AnalyticsKillE2E, TheFirstStartUpReportIsNeverLostForGood) {
    auto t0 = std::chrono::steady_clock::now();
    {
        PipedGame probe(whtest::TempDir("kill-probe"));
        probe.Send(R"({"cmd":"frames","n":3})");
        probe.Send(R"({"cmd":"state"})");
        ASSERT_TRUE(probe.ReadLine().is_object());
    }
    auto startUp = std::chrono::steady_clock::now() - t0;
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<long long> delayUs(
        0, std::chrono::duration_cast<std::chrono::microseconds>(startUp).count() * 3);
    int marked = 0;
    const int kills = 20;
    for (int kill = 0; kill < kills; ++kill) {
        std::string data = whtest::TempDir("kill-" + std::to_string(kill));
        PipedGame game(data);
        ASSERT_TRUE(game.Started());
        game.Send(R"({"cmd":"frames","n":1000000})");
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(game.Kill()) << "kill " << kill;
        if (!FirstStartUpMarked(data)) continue;
        ++marked;
        std::vector<std::string> names = StoredNames(data);
        EXPECT_NE(std::find(names.begin(), names.end(), "af_registration_method"), names.end())
            << "kill " << kill << ": FIRST_STARTUP is stored but its event is not";
    }
    std::printf("%d of %d kills came after the first start-up was marked\n", marked, kills);
    EXPECT_GT(marked, 0) << "no kill reached the mark: the test proved nothing";
}
