// A passage's free coins through the real game binary: a player whose block 1 is open finds
// the free-coin button in the passage above it; a tap adds the amount to the balance once,
// and the button is gone for a second tap.
#include "tests/support/Process.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

using nlohmann::json;
using whtest::PrefKind;
using whtest::SetPref;
using whtest::Shipped;

namespace {

const json* Find(const json& state, const std::string& suffix) {
    for (const json& e : state["ui"]) {
        const std::string path = e["path"].get<std::string>();
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &e;
    }
    return nullptr;
}

class PassageE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = whtest::TempDir("passage");
        ASSERT_TRUE(SetPref(data_, PrefKind::Text, "CLEAR_STAGE_LIST", R"({"value":[0]})"));
        ASSERT_TRUE(SetPref(data_, PrefKind::Int, "UNLOCKED_BLOCK", "1"));
        ASSERT_TRUE(SetPref(data_, PrefKind::Int, "COIN", "500"));
        // Both lessons already seen: none dims the screen in these tests.
        ASSERT_TRUE(whtest::SeedLessonsSeen(data_));
    }
    whtest::ProcessResult Run(const std::string& script) {
        return whtest::RunScript(data_, script);
    }
    std::string data_;
};

TEST_F(PassageE2E, TheFreeCoinButtonPaysItsAmountOnceAndIsGoneForASecondTap) {
    const std::string tap = "{\"cmd\":\"tap\",\"target\":\"stageBlockLocks_0/freeCoinImage\"}\n";
    auto r = Run("{\"cmd\":\"wait\",\"seconds\":3}\n{\"cmd\":\"state\"}\n" + tap +
                 "{\"cmd\":\"wait\",\"seconds\":2}\n{\"cmd\":\"state\"}\n" + tap +
                 "{\"cmd\":\"state\"}\n");
    ASSERT_GE(r.lines.size(), 2u) << r.err << r.out;
    json before = json::parse(r.lines[0]);
    ASSERT_EQ(before["scene"]["name"], "StageSelectScene");
    const json* amount = Find(before, "stageBlockLocks_0/coinButtonRoot/freeCoinImage/coinText");
    ASSERT_NE(amount, nullptr) << r.lines[0];
    int free = std::stoi((*amount)["text"].get<std::string>());
    ASSERT_GT(free, 0);
    EXPECT_EQ(before["record"]["coin"], 500);
    EXPECT_EQ(Find(before, "stageBlockLocks_0/coinButtonRoot/rewardCoinImage"), nullptr)
        << "the reward coins wait behind the free ones";

    json after = json::parse(r.lines[1]);
    EXPECT_EQ(after["record"]["coin"], 500 + free);
    EXPECT_EQ(after["record"]["acquiredFreeCoinList"], json::array({1}));
    EXPECT_EQ(Find(after, "stageBlockLocks_0/coinButtonRoot/freeCoinImage"), nullptr);
    EXPECT_NE(Find(after, "stageBlockLocks_0/coinButtonRoot/rewardCoinImage"), nullptr);
    const json* header = Find(after, "coinCounter/coinText");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ((*header)["text"], std::to_string(500 + free)) << "the header counted up";

    ASSERT_EQ(r.lines.size(), 4u) << r.out;
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(json::parse(r.lines[2]).contains("error"))
        << "the second tap finds no button to press: " << r.lines[2];
    EXPECT_EQ(json::parse(r.lines[3])["record"]["coin"], 500 + free) << "paid once";
}

// The reward coins wait behind the free ones, pay only after the whole rewarded ad (closing
// it early pays nothing) and, like the free coins, only once: the record keeps both across
// restarts of the game.
TEST_F(PassageE2E, FreeThenRewardCoinsPayOnceEachAlsoAcrossRestarts) {
    auto coins = [](const std::string& line) {
        json st = json::parse(line);
        return std::make_pair(st["record"]["coin"].get<int>(),
                              st["stageSelect"]["passages"][0]["coins"].get<std::string>());
    };
    using Seen = std::pair<int, std::string>;
    // The balance after the free coins and after the reward coins too.
    const int afterFree = 500 + Shipped().coins->stageSelectFreeButton;
    const int afterReward = afterFree + Shipped().coins->RewardCoinsOfPassage(1);
    const std::string state = "{\"cmd\":\"state\"}\n";
    const std::string tapFree =
        "{\"cmd\":\"tap\",\"target\":\"stageBlockLocks_0/freeCoinImage\"}\n";
    const std::string tapReward =
        "{\"cmd\":\"tap\",\"target\":\"stageBlockLocks_0/rewardCoinImage\"}\n";
    auto wait = [](double s) {
        return "{\"cmd\":\"wait\",\"seconds\":" + std::to_string(s) + "}\n";
    };
    auto first = Run(wait(3) + tapFree + wait(2) + state);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(coins(first.lines[0]), Seen(afterFree, "reward")) << "the free coins";

    // A new run: the free coins are gone for good; an ad closed early pays nothing.
    auto second =
        Run(wait(3) + state + tapReward + wait(2) +
            "{\"cmd\":\"tap\",\"target\":\"adCloseButton\"}\n{\"cmd\":\"frames\",\"n\":2}\n" +
            state + wait(3) + tapReward + wait(15.5) + state + wait(2) + state);
    ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
    ASSERT_EQ(second.lines.size(), 4u);
    EXPECT_EQ(coins(second.lines[0]), Seen(afterFree, "reward")) << "kept across the restart";
    EXPECT_EQ(coins(second.lines[1]), Seen(afterFree, "reward")) << "an unfinished ad pays nothing";
    EXPECT_EQ(coins(second.lines[2]), Seen(afterReward, "spent")) << "the whole ad pays the reward";
    EXPECT_EQ(json::parse(second.lines[3])["stageSelect"]["coinText"], std::to_string(afterReward));

    auto third = Run(wait(3) + state + tapReward);
    ASSERT_EQ(third.lines.size(), 2u) << third.out;
    EXPECT_EQ(coins(third.lines[0]), Seen(afterReward, "spent")) << "both kept";
    EXPECT_TRUE(json::parse(third.lines[1]).contains("error")) << "no button to press again";
}

// Where no rewarded ad ever loads (an empty ad network), the reward coins are not paid for
// nothing: the balance stays and the button waits for a later ad.
TEST_F(PassageE2E, ARewardedAdThatNeverLoadsPaysNothing) {
    namespace fs = std::filesystem;
    fs::path content = fs::path(whtest::ContentCopy("passage-no-fill")) / "content";
    json settings = json::parse(std::ifstream(content / "settings.json"));
    settings["ads"]["fillRate"] = 0;
    std::ofstream(content / "settings.json") << settings.dump(2);
    const std::string state = "{\"cmd\":\"state\"}\n";
    const std::string wait = "{\"cmd\":\"wait\",\"seconds\":3}\n";
    auto r = whtest::RunScript(
        data_,
        wait + "{\"cmd\":\"tap\",\"target\":\"stageBlockLocks_0/freeCoinImage\"}\n" + wait + state +
            "{\"cmd\":\"tap\",\"target\":\"stageBlockLocks_0/rewardCoinImage\"}\n" +
            "{\"cmd\":\"wait\",\"seconds\":16}\n" + state,
        {"--content", content.string()});
    std::vector<json> states;
    for (const std::string& line : r.lines)
        if (json st = json::parse(line); !st.contains("error")) states.push_back(st);
    ASSERT_EQ(states.size(), 2u) << r.err << r.out;
    const int afterFree = 500 + Shipped().coins->stageSelectFreeButton;
    EXPECT_EQ(states[0]["record"]["coin"], afterFree) << "the free coins";
    EXPECT_EQ(states[1]["record"]["coin"], afterFree) << "no ad, no reward";
    EXPECT_EQ(states[1]["stageSelect"]["passages"][0]["coins"], "reward");
    EXPECT_EQ(states[1]["record"]["acquiredRewardCoinList"], json::array());
}

}  // namespace
