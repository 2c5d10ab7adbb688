// The play scene through the real game binary and its driver: from the logo into the first
// stage, letters dragged out of the tray and hung on the structure, the countdown and the
// clear, a fall and the failure, continue, retry, skip, the exit button, focus loss and the
// two-finger turn.
#include "tests/support/DriverScript.h"
#include "tests/support/PipedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The shared commands and this scene's longer steps.
struct Script : whtest::ScriptOf<Script> {
    /// The first letter in the tray led up the field's left edge, over the structure and let go
    /// above (x, y), as a player drops a letter onto stage 4's swing.
    Script& DropFromAbove(double x, double y) {
        return Drag(0, {{-3.3, 0}, {-3.3, 7}, {x, 7}}, {x, y}).Wait(1);
    }
};

using whtest::Outcome;

Outcome Play(const Script& s, const std::string& dataDir) {
    return whtest::Drive(dataDir, s.text);
}

// The first event of that name (a copy; null when there is none).
json FindEvent(const std::vector<json>& events, const std::string& name) {
    for (const json& e : events)
        if (e["name"] == name) return e;
    return nullptr;
}

json Params(std::vector<std::pair<std::string, std::string>> p) {
    json out = json::array();
    for (auto& [k, v] : p) out.push_back({k, v});
    return out;
}

class PlayE2E : public ::testing::Test {
  protected:
    std::string data =
        whtest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    /// Records stage `id` as cleared before the run, as an earlier session would have.
    void Cleared(int id) {
        ASSERT_TRUE(whtest::SetPref(data, whtest::PrefKind::Text, "CLEAR_STAGE_LIST",
                                    "{\"value\":[" + std::to_string(id) + "]}"));
    }
};

// ---------------------------------------------------------------- start-up

TEST_F(PlayE2E, AFreshInstallGoesFromTheLogoToStageFourAfterTheLogo) {
    Script s;
    s.Frames(120).State().Frames(10).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    EXPECT_EQ(r.states[0]["scene"]["name"], "Logo") << "2.0 s in, the logo still shows";
    EXPECT_EQ(r.states[1]["scene"]["name"], "GameScene");
    EXPECT_EQ(r.states[1]["handoff"]["StageID"], 4);
    EXPECT_EQ(r.states[1]["play"]["stageId"], "1_5");
    json start = FindEvent(r.Events(), "stage_start");
    ASSERT_FALSE(start.is_null());
    EXPECT_EQ(start["params"], Params({{"total_start", "1"},
                                       {"total_clear", "0"},
                                       {"total_retry", "0"},
                                       {"total_skip", "0"},
                                       {"stage_id", "1_5"}}));
}

std::vector<std::string> Keys(const json& o) {
    std::vector<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
    return k;
}

// Every state carries the hand-off and the skin; while the play scene is live, "play" has
// exactly its documented fields.
TEST_F(PlayE2E, TheStateCarriesTheHandOffTheSkinAndThePlaySection) {
    Script s;
    s.Frames(1).State().Play(1).Drag(0, {}, {2, 0}, true).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    const json& logo = r.states[0];
    EXPECT_EQ(logo["handoff"], json({{"StageID", -1}, {"ClearedStageID", -1}}));
    EXPECT_EQ(logo["skin"], json({{"skin", "Classic"}, {"fontSkin", "Plain"}, {"decal", "None"}}));
    EXPECT_FALSE(logo.contains("play")) << "no play section outside the play scene";
    const json& p = r.states[1]["play"];
    std::vector<std::string> want = {
        "StageID", "clearCount", "countdown",    "counterText", "exitButton", "graceCount",
        "held",    "hooks",      "isCheckClear", "isCleared",   "isFailed",   "panelNum",
        "pieces",  "prev",       "putNum",       "screens",     "stageId",    "star",
        "theme",   "tray",       "tutorial"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Keys(p), want);
    EXPECT_EQ(Keys(p["pieces"][0]),
              (std::vector<std::string>{"asleep", "decal", "fontSkin", "hasReplay", "id", "index",
                                        "isTouchingHook", "released", "rotation", "x", "y"}));
    EXPECT_EQ(Keys(p["screens"]), (std::vector<std::string>{"clear", "clearNoStar", "clearParticle",
                                                            "clearStar", "failed"}));
    EXPECT_EQ(Keys(p["tutorial"]),
              (std::vector<std::string>{"alpha", "arrow", "camera", "guide", "line", "sprites"}));
    EXPECT_EQ(Keys(p["hooks"][0]), (std::vector<std::string>{"bounds", "name", "tutorialPos"}));
    EXPECT_EQ(p["hooks"][0]["name"], "hook_bar");
    EXPECT_EQ(p["hooks"][0]["bounds"], json({-1.6, 3.45, 1.6, 3.75}));
    EXPECT_EQ(p["star"], nullptr) << "stage 1 has no star";
}

TEST_F(PlayE2E, APlayerWithAClearedStageGoesToTheStageSelect) {
    Cleared(0);
    Script s;
    s.Frames(130).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 1u) << r.err;
    EXPECT_EQ(r.states[0]["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(r.states[0]["handoff"]["StageID"], -1);
}

TEST_F(PlayE2E, PlayNeedsTheStartUpAndACatalogueStage) {
    Script s;
    s.Add({{"cmd", "play"}, {"stage", 1}}).Frames(1);
    s.Add({{"cmd", "play"}, {"stage", 9999}}).Add({{"cmd", "play"}, {"stage", -2}});
    s.Add({{"cmd", "play"}, {"stage", -1}}).Frames(2).State();
    Outcome r = Play(s, data);
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.errors.size(), 3u) << r.err;
    EXPECT_EQ(r.errors[0]["line"], 1);
    EXPECT_EQ(r.errors[1]["line"], 3);
    EXPECT_EQ(r.errors[2]["line"], 4);
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.states[0]["play"]["StageID"], -1);
    EXPECT_EQ(r.states[0]["play"]["stageId"], "1_0");
}

// ---------------------------------------------------------------- a stage

TEST_F(PlayE2E, EveryLetterHangsTheCountdownRunsAndTheStageClears) {
    Script s;
    s.Play(1).State().HangSun();
    for (int i = 0; i < 9; ++i) s.Wait(0.5).State();
    s.Tap("OnPressNext").Frames(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json& start = r.states.front()["play"];
    EXPECT_EQ(start["theme"], "SUN");
    EXPECT_EQ(start["counterText"], "0/3");
    EXPECT_EQ(start["tray"]["visible"], json({"S", "U", "N"}));

    std::vector<int> numerals;
    const json* cleared = nullptr;
    for (const json& st : r.states) {
        if (!st.contains("play")) continue;
        const json& p = st["play"];
        if (p["countdown"].is_number() &&
            (numerals.empty() || numerals.back() != p["countdown"].get<int>()))
            numerals.push_back(p["countdown"]);
        if (p["isCleared"] == true && !cleared) cleared = &st;
    }
    EXPECT_EQ(numerals, (std::vector<int>{3, 2, 1}));
    ASSERT_NE(cleared, nullptr) << "the stage never cleared";
    const json& p = (*cleared)["play"];
    EXPECT_EQ(p["counterText"], "3/3");
    EXPECT_EQ(p["countdown"], nullptr);
    EXPECT_TRUE(p["screens"]["clear"]);
    EXPECT_TRUE(p["screens"]["clearNoStar"]) << "stage 1 has no star";
    EXPECT_FALSE(p["screens"]["clearStar"]);
    EXPECT_TRUE(p["screens"]["clearParticle"]);
    for (const json& piece : p["pieces"]) EXPECT_TRUE(piece["isTouchingHook"]) << piece.dump();
    EXPECT_EQ((*cleared)["record"]["clearStageList"], json({1}));
    EXPECT_EQ((*cleared)["handoff"]["ClearedStageID"], 1);

    const json& last = r.states.back();
    EXPECT_EQ(last["scene"]["name"], "StageSelectScene");
    json clear = FindEvent(r.Events(), "stage_clear");
    ASSERT_FALSE(clear.is_null());
    EXPECT_EQ(clear["params"], Params({{"total_start", "1"},
                                       {"total_clear", "1"},
                                       {"total_retry", "0"},
                                       {"total_skip", "0"},
                                       {"stage_id", "1_2"}}));
    EXPECT_EQ(last["record"]["totalClearCount"], 1);
}

// A new player's first stage: from the logo straight into stage 4, "MAP" on the swing, cleared
// by three letters dropped from above onto the seat, none of them placed with care: the spots
// may be off by 0.4 units and taken in any order.
TEST_F(PlayE2E, ANewPlayerClearsTheFirstStageByDroppingEachLetterOntoTheSeat) {
    struct Case {
        const char* name;
        double x[3];
    };
    const Case cases[] = {
        {"left, middle, right", {-1.5, 0, 1.5}},
        {"middle first, then left and right", {0, -1.5, 1.5}},
        {"every spot 0.4 off", {-1.1, 0.4, 1.9}},
    };
    for (const Case& c : cases) {
        std::string fresh = whtest::TempDir("first-stage-" + std::to_string(&c - cases));
        Script s;
        s.Frames(130).State();
        for (double x : c.x) s.DropFromAbove(x, 5).State();
        for (int i = 0; i < 9; ++i) s.Wait(0.5).State();
        Outcome r = Play(s, fresh);
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
        const json& start = r.states.front();
        ASSERT_EQ(start["scene"]["name"], "GameScene") << c.name << ": the logo leads here";
        EXPECT_EQ(start["play"]["StageID"], 4) << c.name;
        EXPECT_EQ(start["play"]["theme"], "MAP") << c.name;
        EXPECT_EQ(start["play"]["hooks"][0]["name"], "hook_swing") << c.name;
        EXPECT_EQ(r.states[1]["play"]["counterText"], "1/3") << c.name;
        EXPECT_EQ(r.states[2]["play"]["counterText"], "2/3") << c.name;
        EXPECT_EQ(r.states[3]["play"]["counterText"], "3/3") << c.name;
        const json* cleared = nullptr;
        for (const json& st : r.states)
            if (st["play"]["isCleared"] == true && !cleared) cleared = &st;
        ASSERT_NE(cleared, nullptr) << c.name << ": the stage never cleared";
        const json& p = (*cleared)["play"];
        EXPECT_FALSE(p["isFailed"]) << c.name;
        EXPECT_TRUE(p["screens"]["clear"]) << c.name;
        for (const json& piece : p["pieces"])
            EXPECT_TRUE(piece["isTouchingHook"]) << c.name << piece.dump();
        EXPECT_EQ((*cleared)["record"]["clearStageList"], json({4})) << c.name;
    }
}

// A new player's natural first gesture on the first stage after the logo: each letter pulled
// straight up from its panel, so that it catches under the swing's seat, then round the
// seat's nearer end and back over it, where the finger lets go. Every letter hangs and the
// stage clears.
TEST_F(PlayE2E, ANewPlayerClearsTheFirstStageWithTheNaturalGesture) {
    whtest::PipedGame game(data);
    ASSERT_TRUE(game.Started());
    json st = game.StateAfter({R"({"cmd":"frames","n":130})"});
    ASSERT_EQ(st["scene"]["name"], "GameScene") << "the logo leads a new player here";
    ASSERT_EQ(st["play"]["StageID"], 4);
    ASSERT_EQ(st["play"]["hooks"][0]["name"], "hook_swing");
    const double drop[] = {-1.5, 0, 1.5};  // over the seat, 5.2 units long at y 3.3
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        double x = st["play"]["tray"]["world"][0][0];  // the panel the drag starts on
        double end = drop[i] > 0 ? 3.4 : -3.4;         // beyond the seat's nearer end
        json drag = {{"cmd", "drag"},
                     {"panel", 0},
                     {"via", {{{"world", {x, 5.2}}}, {{"world", {end, 5.6}}}}},
                     {"to", {{"world", {drop[i], 4.9}}}},
                     {"seconds", 1.5}};
        st = game.StateAfter({drag.dump(), R"({"cmd":"wait","seconds":2})"});
        ASSERT_TRUE(st.is_object());
        EXPECT_EQ(st["play"]["counterText"], std::to_string(i + 1) + "/3")
            << st["play"]["pieces"].dump();
    }
    st = game.StateAfter({R"({"cmd":"wait","seconds":3.5})"});
    EXPECT_TRUE(st["play"]["isCleared"]) << st["play"]["pieces"].dump();
    EXPECT_FALSE(st["play"]["isFailed"]);
}

// A new player follows the guide line exactly: the first letter led along the line's own
// points from the tray and let go at its end hangs, on the swing of the first stage after the
// logo and on the bar of stage 1.
TEST_F(PlayE2E, ALetterLedAlongTheGuideAndLetGoAtItsEndHangs) {
    struct Case {
        const char* name;
        int stage;  // 0: the one the logo leads a new player to
        const char* hook;
    };
    const Case cases[] = {{"the swing after the logo", 0, "hook_swing"},
                          {"the bar of stage 1", 1, "hook_bar"}};
    for (const Case& c : cases) {
        auto start = [&](Script& s) -> Script& {
            s.Frames(130);
            return c.stage ? s.Play(c.stage).Frames(130) : s;
        };
        // The line, as a new player sees it before touching anything.
        Script look;
        start(look).State();
        Outcome seen = Play(look, whtest::TempDir(std::string("guide-look-") + c.name));
        ASSERT_EQ(seen.states.size(), 1u) << c.name << seen.err;
        const json& play = seen.states[0]["play"];
        ASSERT_EQ(play["hooks"][0]["name"], c.hook) << c.name;
        const json& guide = play["tutorial"]["guide"];
        ASSERT_GE(guide.size(), 3u) << c.name << ": no guide line";
        std::vector<std::pair<double, double>> via;
        for (size_t i = 0; i + 1 < guide.size(); ++i) via.push_back({guide[i][0], guide[i][1]});
        std::pair<double, double> end{guide.back()[0], guide.back()[1]};
        EXPECT_GT(end.second, play["hooks"][0]["bounds"][3].get<double>())
            << c.name << ": the line ends above the structure";

        Script s;
        start(s).Drag(0, via, end, false, 1.5).Wait(2).State();
        Outcome r = Play(s, whtest::TempDir(std::string("guide-follow-") + c.name));
        ASSERT_EQ(r.states.size(), 1u) << c.name << r.err;
        const json& after = r.states[0]["play"];
        EXPECT_EQ(after["counterText"], "1/3") << c.name;
        EXPECT_FALSE(after["isFailed"]) << c.name;
        ASSERT_EQ(after["pieces"].size(), 1u) << c.name;
        EXPECT_TRUE(after["pieces"][0]["isTouchingHook"]) << c.name << after["pieces"][0].dump();
    }
}

// Stage 4, "MAP" on the swing with its star over the right post: M on the left and A in the
// middle do not reach it, P let go just inside the post comes to lean on it under the star.
TEST_F(PlayE2E, AClearWithALetterOverTheStarEarnsIt) {
    Script s;
    s.Play(4).State();
    s.DropFromAbove(-1.5, 5).State().DropFromAbove(0, 5).State().DropFromAbove(1.9, 5).State();
    for (int i = 0; i < 8; ++i) s.Wait(0.5).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json& start = r.states.front();
    EXPECT_EQ(start["play"]["theme"], "MAP");
    EXPECT_FALSE(start["play"]["star"]["lit"]);
    ASSERT_GE(r.states.size(), 4u);
    EXPECT_EQ(r.states[1]["play"]["counterText"], "1/3");
    EXPECT_FALSE(r.states[1]["play"]["star"]["lit"]) << "the M on the left is far from the star";
    EXPECT_EQ(r.states[2]["play"]["counterText"], "2/3");
    EXPECT_FALSE(r.states[2]["play"]["star"]["lit"]) << "so is the A in the middle";
    const json& hung = r.states[3]["play"];
    ASSERT_EQ(hung["counterText"], "3/3");
    EXPECT_TRUE(hung["star"]["lit"]);
    const json* cleared = nullptr;
    for (const json& st : r.states)
        if (st["play"]["isCleared"] == true && !cleared) cleared = &st;
    ASSERT_NE(cleared, nullptr) << "the stage never cleared";
    const json& p = (*cleared)["play"];
    EXPECT_TRUE(p["screens"]["clearStar"]);
    EXPECT_FALSE(p["screens"]["clearNoStar"]);
    EXPECT_EQ((*cleared)["record"]["starEarnedStageList"], json({4}));
    EXPECT_EQ((*cleared)["record"]["star"], start["record"]["star"].get<int>() + 1);
    EXPECT_EQ((*cleared)["record"]["clearStageList"], json({4}));

    // The earned star is not offered again.
    Script again;
    again.Play(4).State();
    Outcome o = Play(again, data);
    ASSERT_EQ(o.states.size(), 1u) << o.err;
    EXPECT_EQ(o.states[0]["play"]["star"], nullptr);
}

TEST_F(PlayE2E, TheCreatedLetterSitsUnderTheDraggingFinger) {
    Script s;
    s.Play(1).Drag(2, {}, {2.0, -1.0}, true).Frames(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 1u) << r.err;
    const json& p = r.states[0]["play"];
    ASSERT_EQ(p["held"], 0);
    EXPECT_NEAR(p["pieces"][0]["x"].get<double>(), 2.0, 0.01);
    EXPECT_NEAR(p["pieces"][0]["y"].get<double>(), -1.0, 0.01);
    EXPECT_EQ(p["pieces"][0]["id"], "N");
    EXPECT_EQ(p["pieces"][0]["fontSkin"], r.states[0]["skin"]["fontSkin"]);
    EXPECT_EQ(p["pieces"][0]["decal"], r.states[0]["skin"]["decal"]);
    EXPECT_EQ(p["tray"]["visible"], json({"S", "U"}));
    EXPECT_EQ(p["putNum"], 1);
}

// A finger touches only the screen: a drag through a point off it is refused before the finger
// goes down, naming the point, and no letter leaves the tray.
TEST_F(PlayE2E, ADragThroughAPointOffTheScreenIsRefusedNamingIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> via;
        std::pair<double, double> to;
        const char* named;
    };
    const Case cases[] = {
        {"beyond the left edge", {}, {-9, 2}, "\"to.world\" [-9, 2] is off the screen"},
        {"over the top, on the way", {{-3.3, 0}, {0, 12}}, {0, 5}, "\"via.world\" [0, 12]"},
        {"below the bottom", {}, {1, -7}, "\"to.world\" [1, -7] is off the screen"},
    };
    for (const Case& c : cases) {
        Script s;
        s.Play(1).Drag(0, c.via, c.to).Frames(2).State();
        Outcome r = Play(s, data);
        ASSERT_EQ(r.errors.size(), 1u) << c.name << r.err;
        EXPECT_NE(r.errors[0]["error"].get<std::string>().find(c.named), std::string::npos)
            << c.name << ": " << r.errors[0]["error"];
        ASSERT_EQ(r.states.size(), 1u) << c.name;
        EXPECT_EQ(r.states[0]["play"]["pieces"], json::array()) << c.name;
        EXPECT_EQ(r.states[0]["play"]["putNum"], 0) << c.name;
    }
}

TEST_F(PlayE2E, ALetterLetGoOffTheStructureFailsTheStage) {
    Script s;
    s.Play(1).Drag(0, {}, {3.5, 0.0}).Wait(0.2).State().Wait(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    EXPECT_FALSE(r.states[0]["play"]["isFailed"]) << "still falling";
    const json& p = r.states[1]["play"];
    EXPECT_TRUE(p["isFailed"]);
    EXPECT_TRUE(p["screens"]["failed"]);
    EXPECT_LT(p["pieces"][0]["y"].get<double>(), -8.0);
}

TEST_F(PlayE2E, LiftingOverTheTrayPutsTheLetterBack) {
    Script s;
    s.Play(1).Drag(0, {{0, 1}}, {0, -4.7}).Frames(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 1u) << r.err;
    ASSERT_GT(r.states[0]["input"]["pointer"]["y"].get<double>(), 1600) << "lifted over the tray";
    const json& p = r.states[0]["play"];
    EXPECT_EQ(p["pieces"], json::array());
    EXPECT_EQ(p["putNum"], 0);
    EXPECT_EQ(p["prev"], nullptr);
    EXPECT_EQ(p["tray"]["visible"], json({"S", "U", "N"}));
}

// U hangs on the bar; N is let go off the structure and falls while S is held. Continue (the
// reward earned) puts U back where it hung, asleep, and returns N and S to the tray.
TEST_F(PlayE2E, ContinueRestoresTheHangingLettersAndReturnsTheOthers) {
    Script s;
    s.Play(1).Drag(1, {{-3.2, 4.6}}, {0, 4.6}).Wait(1).State();
    s.Drag(1, {}, {3.5, 0.0}).Drag(0, {}, {-2.5, 0.0}, true).Wait(2).State();
    // The finger lifts after the failure (ignored by then); the tap is a fresh finger.
    s.Add({{"cmd", "touch"}, {"phase", "up"}, {"id", 0}, {"x", 540}, {"y", 1000}});
    s.Wait(1).Tap("OnPressReplay").Wait(16).Frames(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 3u) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    const json& hung = r.states[0]["play"]["pieces"][0];
    ASSERT_TRUE(hung["isTouchingHook"]);
    const json& failed = r.states[1]["play"];
    ASSERT_TRUE(failed["isFailed"]);
    ASSERT_EQ(failed["held"], 2) << "S is held when N falls";
    const json& p = r.states[2]["play"];
    EXPECT_FALSE(p["isFailed"]);
    EXPECT_FALSE(p["screens"]["failed"]);
    ASSERT_EQ(p["pieces"].size(), 1u);
    const json& u = p["pieces"][0];
    EXPECT_EQ(u["id"], "U");
    EXPECT_NEAR(u["x"].get<double>(), hung["x"].get<double>(), 0.01);
    EXPECT_NEAR(u["y"].get<double>(), hung["y"].get<double>(), 0.01);
    EXPECT_TRUE(u["asleep"]);
    EXPECT_EQ(p["putNum"], 1);
    EXPECT_EQ(p["tray"]["visible"], json({"S", "N"})) << "in the word's order";
    EXPECT_EQ(p["held"], nullptr);
    EXPECT_EQ(p["prev"], nullptr);
    EXPECT_EQ(p["clearCount"], 3.0);
}

TEST_F(PlayE2E, RetryReloadsTheSameStageAndRaisesTheCounters) {
    Script s;
    s.Play(1).Drag(0, {}, {3.5, 0.0}).Wait(2).Tap("OnPressRetry").Frames(3).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 1u) << r.err;
    const json& st = r.states[0];
    EXPECT_EQ(st["scene"]["name"], "GameScene");
    EXPECT_EQ(st["play"]["StageID"], 1);
    EXPECT_EQ(st["play"]["pieces"], json::array()) << "a fresh stage";
    EXPECT_EQ(st["record"]["totalRetryCount"], 1);
    EXPECT_EQ(st["record"]["totalStartCount"], 2);
    EXPECT_EQ(st["record"]["CurrentRetryCount"], 1);
    std::vector<json> events = r.Events();
    json retry = FindEvent(events, "stage_retry");
    ASSERT_FALSE(retry.is_null());
    EXPECT_EQ(retry["params"], Params({{"total_start", "1"},
                                       {"total_clear", "0"},
                                       {"total_retry", "1"},
                                       {"total_skip", "0"},
                                       {"stage_id", "1_2"}}));
    EXPECT_EQ(events.back()["name"], "stage_start");
    EXPECT_EQ(events.back()["params"][0], json({"total_start", "2"}));
}

TEST_F(PlayE2E, SkipRecordsTheStageAsClearedAndHandsItToTheStageSelect) {
    Script s;
    s.Play(3).Tap("OnPressSkip").Frames(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 1u) << r.err;
    const json& st = r.states[0];
    EXPECT_EQ(st["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(st["record"]["clearStageList"], json({3}));
    EXPECT_EQ(st["record"]["totalSkipCount"], 1);
    EXPECT_EQ(st["handoff"]["ClearedStageID"], 3);
    json skip = FindEvent(r.Events(), "stage_skip");
    ASSERT_FALSE(skip.is_null());
    EXPECT_EQ(skip["params"].back(), json({"stage_id", "1_4"}));
    EXPECT_EQ(skip["params"][3], json({"total_skip", "1"}));
}

TEST_F(PlayE2E, TheExitButtonShowsOnlyOnceAStageWasCleared) {
    Script s;
    s.Play(1).State();
    Outcome fresh = Play(s, data);
    ASSERT_EQ(fresh.states.size(), 1u) << fresh.err;
    EXPECT_FALSE(fresh.states[0]["play"]["exitButton"]);

    Cleared(0);
    Script again;
    again.Play(1).State().Tap("exitButton").Frames(2).State();
    Outcome r = Play(again, data);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    EXPECT_TRUE(r.states[0]["play"]["exitButton"]);
    EXPECT_EQ(r.states[1]["scene"]["name"], "StageSelectScene");
    json exit = FindEvent(r.Events(), "stage_exit");
    ASSERT_FALSE(exit.is_null());
    EXPECT_EQ(r.states[1]["record"]["totalClearCount"], 0) << "exit changes no counter";
}

TEST_F(PlayE2E, LosingFocusWhileHoldingPutsTheLetterBack) {
    Script s;
    s.Play(1).Drag(1, {}, {2.0, 0.0}, true).Frames(1).State().Focus(false).Frames(2).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    ASSERT_EQ(r.states[0]["play"]["held"], 0);
    const json& p = r.states[1]["play"];
    EXPECT_EQ(p["held"], nullptr);
    EXPECT_EQ(p["pieces"], json::array());
    EXPECT_EQ(p["putNum"], 0);
    EXPECT_EQ(p["tray"]["visible"], json({"S", "U", "N"}));
}

struct TurnCase {
    double degrees, seconds;
};

TEST_F(PlayE2E, ATwoFingerTurnTurnsTheLetterByItsAngle) {
    const TurnCase cases[] = {{30, 0.2}, {-75, 0.5}, {200, 1.0}};
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        Script s;
        s.Play(1).Drag(1, {}, {2.0, 0.0}, true).Frames(1).State();
        s.Add({{"cmd", "rotate"}, {"degrees", c.degrees}, {"seconds", c.seconds}})
            .Frames(1)
            .State();
        s.Frames(10).State();
        Outcome r = Play(s, data);
        ASSERT_EQ(r.states.size(), 3u) << r.err;
        double before = r.states[0]["play"]["pieces"][0]["rotation"];
        double after = r.states[1]["play"]["pieces"][0]["rotation"];
        EXPECT_NEAR(after - before, c.degrees, 0.01);
        EXPECT_NEAR(r.states[2]["play"]["pieces"][0]["rotation"].get<double>(), after, 1e-6)
            << "with one finger the angle stays";
        EXPECT_EQ(r.states[2]["play"]["held"], 0);
    }
}

// A new player's lesson: shown over the first block's stages with the arrow the structure asks
// for, gone with the first touch (its camera stays); not shown once a second block is open.
TEST_F(PlayE2E, TheLessonShowsInTheFirstBlockAndGoesWithTheFirstTouch) {
    Script s;
    s.Play(4).Wait(1).State();
    s.Add({{"cmd", "touch"}, {"phase", "down"}, {"id", 0}, {"x", 540}, {"y", 900}})
        .Frames(1)
        .State();
    // Again, with the first touch on the tray once the fade is over.
    s.Add({{"cmd", "touch"}, {"phase", "up"}, {"id", 0}, {"x", 540}, {"y", 900}});
    s.Add({{"cmd", "play"}, {"stage", 4}}).Wait(2.5).State().Drag(0, {}, {2, 0}, true).State();
    Outcome r = Play(s, data);
    ASSERT_EQ(r.states.size(), 4u) << r.err;
    EXPECT_TRUE(r.states[2]["play"]["tutorial"]["sprites"]);
    EXPECT_EQ(r.states[2]["play"]["tutorial"]["alpha"], 1.0);
    EXPECT_FALSE(r.states[3]["play"]["tutorial"]["sprites"]);
    const json& before = r.states[0]["play"]["tutorial"];
    EXPECT_TRUE(before["sprites"]);
    EXPECT_TRUE(before["camera"]);
    EXPECT_EQ(before["arrow"], r.states[0]["play"]["hooks"][0]["tutorialPos"]);
    EXPECT_GT(before["alpha"].get<double>(), 0.3) << "fading in";
    const json& after = r.states[1]["play"]["tutorial"];
    EXPECT_FALSE(after["sprites"]);
    EXPECT_TRUE(after["camera"]);

    ASSERT_TRUE(whtest::SetPref(data, whtest::PrefKind::Int, "UNLOCKED_BLOCK", "1"));
    Script later;
    later.Play(4).State();
    Outcome o = Play(later, data);
    ASSERT_EQ(o.states.size(), 1u) << o.err;
    EXPECT_FALSE(o.states[0]["play"]["tutorial"]["sprites"]);
    EXPECT_FALSE(o.states[0]["play"]["tutorial"]["camera"]);
}

// The fingers' last turn and the lift of the second finger can come in one frame: the turn
// still reaches the letter.
TEST_F(PlayE2E, ATurnEndingInTheFrameItMovedStillTurnsTheLetter) {
    Script probe;
    probe.Play(1).Drag(1, {}, {2.0, 0.0}, true).Frames(1).State();
    Outcome first = Play(probe, data);
    ASSERT_EQ(first.states.size(), 1u) << first.err;
    double x = first.states[0]["input"]["pointer"]["x"],
           y = first.states[0]["input"]["pointer"]["y"];
    const double r = 200, deg = 25, rad = deg * 3.14159265358979 / 180;
    auto touch = [](const char* phase, double tx, double ty) {
        return json{{"cmd", "touch"}, {"phase", phase}, {"id", 1}, {"x", tx}, {"y", ty}};
    };
    Script s = probe;
    s.Add(touch("down", x + r, y)).Frames(1);
    // Screen y grows downwards: counter-clockwise is up.
    s.Add(touch("move", x + r * std::cos(rad), y - r * std::sin(rad)));
    s.Add(touch("up", x + r * std::cos(rad), y - r * std::sin(rad))).Frames(2).State();
    Outcome o = Play(s, whtest::TempDir("turn-second"));
    ASSERT_EQ(o.states.size(), 2u) << o.err;
    double before = o.states[0]["play"]["pieces"][0]["rotation"];
    double after = o.states[1]["play"]["pieces"][0]["rotation"];
    EXPECT_NEAR(after - before, deg, 0.05);
}

}  // namespace
