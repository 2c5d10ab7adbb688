// The stage select's one-time lessons, its new-skin badge and its skin-select button through
// the real game binary. Each test seeds the record and the two lesson keys through
// `wordhook prefs`, so a lesson runs only where the test is about it.
#include "tests/support/Process.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using whtest::RunWordhook;
using whtest::Shipped;

namespace {

// Seeds preferences in a temporary store, feeds a script of JSON commands to the game and checks
// the states it prints. Each `STATE` in a script yields one element of the vector `Run` returns,
// in script order. Each `Run` is a new process on the same `data_`, so a second call in a test
// stands for a later start of the game. Seeding has to come before the `Run` it is meant for. The
// waits are chosen to fall just before and just after the moment a lesson ends.
class LessonE2E : public ::testing::Test {
  protected:
    void SetUp() override { data_ = whtest::TempDir("lessons"); }
    // A failed ASSERT in a helper leaves only the helper: the test is marked as failed but carries
    // on.
    void SetInt(const std::string& key, int value) {
        ASSERT_TRUE(whtest::SetPref(data_, whtest::PrefKind::Int, key, std::to_string(value)));
    }
    // `tutorial` is how far the clear lessons have come, 2 after both; a `newSkin` of 0 leaves the
    // shop lesson still to run.
    void Keys(int tutorial, int newSkin) {
        SetInt("STAGE_SELECT_TUTORIAL", tutorial);
        SetInt("STAGE_SELECT_TUTORIAL_NEWSKIN", newSkin);
    }
    // `list` is pasted into the JSON as it is, so it must be stage numbers with commas between
    // them: "0,1" becomes {"value":[0,1]}.
    void Cleared(const std::string& list) {
        ASSERT_TRUE(whtest::SetPref(data_, whtest::PrefKind::Text, "CLEAR_STAGE_LIST",
                                    "{\"value\":[" + list + "]}"));
    }
    /// Runs the script; every output line parsed (states only, errors fail the test).
    std::vector<json> Run(const std::string& script) {
        // A failed run still returns the states it printed, possibly none, so the tests assert the
        // size before they index.
        auto r = whtest::RunScript(data_, script);
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        std::vector<json> states;
        for (const std::string& line : r.lines) states.push_back(json::parse(line));
        return states;
    }
    std::string Get(const std::string& key) {
        auto r = RunWordhook({"--data-dir", data_, "prefs", "get", key});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.lines.empty() ? std::string() : r.lines[0];
    }
    static std::string Wait(double s) {
        // `to_string` writes six decimals, so 8.9 goes out as 8.900000, which is still a valid
        // JSON number.
        return "{\"cmd\":\"wait\",\"seconds\":" + std::to_string(s) + "}\n";
    }
    /// The play scene on `stage`, skipped: a first clear handed to the stage select.
    static std::string Clear(int stage) {
        return "{\"cmd\":\"play\",\"stage\":" + std::to_string(stage) +
               "}\n{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"tap\",\"target\":\"OnPressSkip\"}\n"
               "{\"cmd\":\"frames\",\"n\":2}\n";
    }
    static constexpr const char* STATE = "{\"cmd\":\"state\"}\n";
    static constexpr const char* START = "{\"cmd\":\"frames\",\"n\":1}\n";
    // Reading a const json by key requires the key to exist, so pass only states taken on the
    // stage select. The result refers into `st` and must not outlive it.
    static const json& Lesson(const json& st) { return st["stageSelect"]["lesson"]; }
    static double Scale(const json& st) { return st["time"]["scale"]; }
    static double Scaled(const json& st) { return st["time"]["scaled"]; }
    std::string data_;
};

TEST_F(LessonE2E, TheFirstAndSecondClearsStartLessonsOneAndTwoOncePerInstallWithTheClockStopped) {
    // The waits close in on each lesson's end. Lesson one is seen at 8.9 s and gone at 9.1 s. The
    // 5.5 s wait covers the 5 s interstitial, so lesson two is about 0.5 s old at its first state,
    // about 7.7 s at the next and about 8.3 s, and gone, at the last.
    auto st = Run(std::string(START) + Clear(4) + STATE + Wait(8.9) + STATE + Wait(0.2) + STATE +
                  Clear(0) + Wait(5.5) + STATE + Wait(7.2) + STATE + Wait(0.6) + STATE);
    ASSERT_EQ(st.size(), 6u);
    ASSERT_EQ(st[0]["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(Lesson(st[0]), 1) << "the first clear";
    EXPECT_EQ(Scale(st[0]), 0);
    EXPECT_EQ(Lesson(st[1]), 1) << "nine seconds of real time";
    // Exact equality of two doubles works here because a clock at scale 0 adds nothing at all.
    EXPECT_EQ(Scaled(st[1]), Scaled(st[0])) << "the game clock stood still";
    EXPECT_EQ(Lesson(st[2]), nullptr);
    EXPECT_EQ(Scale(st[2]), 1) << "and runs again";
    EXPECT_GT(Scaled(st[2]), Scaled(st[1]));

    // The second skip shows an interstitial (5 s) before the stage select comes back.
    ASSERT_EQ(st[3]["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(Lesson(st[3]), 2) << "the second clear";
    EXPECT_EQ(Scale(st[3]), 0);
    EXPECT_EQ(Lesson(st[4]), 2) << "eight seconds of real time";
    EXPECT_EQ(Scaled(st[4]), Scaled(st[3]));
    EXPECT_EQ(Lesson(st[5]), nullptr);
    EXPECT_EQ(Scale(st[5]), 1);

    // A later start of the game, back on the stage select with two clears: no lesson again.
    auto again = Run(Wait(3) + STATE);
    ASSERT_EQ(again.size(), 1u);
    ASSERT_EQ(again[0]["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(Lesson(again[0]), nullptr);
    EXPECT_EQ(Scale(again[0]), 1);
    EXPECT_NE(Get("STAGE_SELECT_TUTORIAL").find('2'), std::string::npos)
        << Get("STAGE_SELECT_TUTORIAL");
}

TEST_F(LessonE2E, TheFirstClearAgainInANewRunStartsNoLesson) {
    Cleared("4");
    // One clear with lesson one already counted: lesson two is not due yet, and the 1 for the shop
    // key keeps that lesson out too.
    Keys(1, 1);
    auto st = Run(Wait(3) + STATE);
    ASSERT_EQ(st.size(), 1u);
    ASSERT_EQ(st[0]["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(Lesson(st[0]), nullptr);
}

TEST_F(LessonE2E, TheShopLessonRunsOnceTheFirstTimeTheBadgeShows) {
    Cleared("4");
    Keys(2, 0);
    // Exactly the price, the smallest sum that shows the badge.
    SetInt("COIN", Shipped().NextSkinPrice());
    auto st = Run(Wait(3) + STATE + Wait(5) + STATE);
    ASSERT_EQ(st.size(), 2u);
    ASSERT_EQ(st[0]["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(st[0]["stageSelect"]["newSkinBadge"], true);
    EXPECT_EQ(Lesson(st[0]), 3);
    EXPECT_EQ(Scale(st[0]), 0);
    EXPECT_EQ(Lesson(st[1]), nullptr) << "five seconds";
    EXPECT_EQ(Scale(st[1]), 1);
    // The second start finds the same coins, which keep the badge, but also the stored mark that
    // the lesson has run.
    auto again = Run(Wait(3) + STATE);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["stageSelect"]["newSkinBadge"], true) << "the badge stays";
    EXPECT_EQ(Lesson(again[0]), nullptr) << "the lesson does not";
}

// Stages 0 and 1 cleared before; the skipped stage 2 completes the top row, whose bingo coins
// make up the next skin's price: the badge shows and the shop lesson holds everything up.
TEST_F(LessonE2E, AfterABingoTheShopLessonRunsFirstAndTheCoinsFlyOnlyAfterIt) {
    Cleared("0,1");
    Keys(2, 0);
    const int price = Shipped().NextSkinPrice();
    ASSERT_GT(price, Shipped().coins->bingoLine) << "the bingo alone must not pay for the skin";
    // Leaves the player short by exactly one bingo line: with a price of 100 and 30 coins a line,
    // 70 are seeded and the bingo brings them to 100.
    SetInt("COIN", price - Shipped().coins->bingoLine);
    // The states fall at about 0, 4.8, 5.1, 5.6 and 7.3 s. The lesson ends near 5 s, so they show
    // it running, just over with the coins still waiting, the coins in flight, and the coins
    // landed.
    auto st = Run(std::string(START) + Clear(2) + STATE + Wait(4.8) + STATE + Wait(0.3) + STATE +
                  Wait(0.5) + STATE + Wait(1.7) + STATE);
    ASSERT_EQ(st.size(), 5u);
    ASSERT_EQ(st[0]["handoff"]["ClearedStageID"], 2);
    auto flying = [&](size_t i) { return st[i]["stageSelect"]["flights"]["coins"].get<int>(); };
    auto coins = [&](size_t i) { return st[i]["stageSelect"]["coinText"]; };
    EXPECT_EQ(Lesson(st[0]), 3);
    EXPECT_EQ(st[0]["stageSelect"]["newSkinBadge"], true);
    // The text still shows the sum from before the bingo although the badge already counts the new
    // coins; it catches up when they land.
    EXPECT_EQ(coins(0), std::to_string(price - Shipped().coins->bingoLine));
    EXPECT_EQ(Lesson(st[1]), 3);
    EXPECT_EQ(flying(1), 0) << "4.8 s in: the coins wait for the lesson";
    EXPECT_EQ(st[1]["stageSelect"]["blocks"][0]["buttons"],
              st[0]["stageSelect"]["blocks"][0]["buttons"])
        << "the blink stands still too";
    EXPECT_EQ(Lesson(st[2]), nullptr);
    EXPECT_EQ(flying(2), 0) << "their half second starts when the lesson ends";
    EXPECT_EQ(flying(3), 20) << "a bingo's coins in the air (at most 20 sprites)";
    EXPECT_EQ(coins(4), std::to_string(price)) << "counted once they arrived";
}

TEST_F(LessonE2E, TheBadgeShowsExactlyWhenSomethingNewCanBeOpened) {
    struct Case {
        const char* name;
        const char* key;
        int value;
        bool badge;
    };
    const int price = Shipped().NextSkinPrice();
    const int stars = Shipped().NextDecalStars();
    // The star case seeds a single earned stage, so a dearer decal could not be paid for and the
    // case would prove nothing.
    ASSERT_LE(stars, 1) << "one cleared stage's star must pay for the next decal";
    for (Case c : {Case{"a coin short of the next skin", "COIN", price - 1, false},
                   Case{"the next skin's price", "COIN", price, true},
                   Case{"the stars of the next decal", "STAR", stars, true}}) {
        SCOPED_TRACE(c.name);
        // A new store for each case; otherwise the coins of the second case would still light the
        // badge in the star case.
        data_ = whtest::TempDir("badge-" + std::to_string(c.value) + c.key);
        Cleared("4");
        Keys(2, 1);
        SetInt(c.key, c.value);
        // Stars count only with the stages they were earned on.
        if (std::string(c.key) == "STAR") {
            ASSERT_TRUE(whtest::SetPref(data_, whtest::PrefKind::Text, "STAR_EARNED_STAGE_LIST",
                                        R"({"value":[4]})"));
        }
        auto st = Run(Wait(3) + STATE);
        ASSERT_EQ(st.size(), 1u);
        EXPECT_EQ(st[0]["stageSelect"]["newSkinBadge"], c.badge);
        bool drawn = false;
        // Looks for the badge among the drawn elements as well, so the reported flag and the
        // screen cannot drift apart unnoticed.
        for (const json& e : st[0]["ui"]) drawn = drawn || e["name"] == "newSkinObject";
        EXPECT_EQ(drawn, c.badge) << "on screen exactly then";
    }
}

TEST_F(LessonE2E, TheSkinSelectButtonOpensTheShop) {
    Cleared("4");
    // With all lessons marked as seen, none is running when the button is tapped.
    Keys(2, 1);
    auto st = Run(Wait(3) + "{\"cmd\":\"tap\",\"target\":\"OnPressSkinSelect\"}\n" +
                  "{\"cmd\":\"frames\",\"n\":2}\n" + STATE);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0]["scene"]["name"], "SkinSelectScene");
}

}  // namespace
