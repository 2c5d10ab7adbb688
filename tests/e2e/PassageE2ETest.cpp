// A passage's free coins through the real game binary: a player whose block 1 is open finds
// the free-coin button in the passage above it; a tap adds the amount to the balance once,
// and the button is gone for a second tap.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using whtest::RunWordhook;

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
        Set({"set-string", "CLEAR_STAGE_LIST", R"({"value":[0]})"});
        Set({"set-int", "UNLOCKED_BLOCK", "1"});
        Set({"set-int", "COIN", "500"});
        // Both lessons already seen: none dims the screen in these tests.
        Set({"set-int", "STAGE_SELECT_TUTORIAL", "2"});
        Set({"set-int", "STAGE_SELECT_TUTORIAL_NEWSKIN", "1"});
    }
    void Set(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data_, "prefs"});
        auto r = RunWordhook(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    whtest::ProcessResult Run(const std::string& script) {
        return RunWordhook({"--headless", "--script", "-", "--data-dir", data_}, script);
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

}  // namespace
