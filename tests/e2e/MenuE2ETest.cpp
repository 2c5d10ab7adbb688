// The settings menu and the developer flag through the real game binary: the menu's state
// section, presses that do nothing while the menu fades in, the privacy page only logged in
// a headless run, and `--debug`'s hook switch standing in for the stage's structure.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using whtest::RunWordhook;

namespace {

// Drives the settings menu and the developer's structure switch with scripted input, then checks
// the printed states, the log and the stored preferences. `START` carries a run past the logo;
// with no clears stored it ends in the play scene on stage 4, with one it ends on the stage
// select. `Run` calls share `data_`, so a choice saved by one run is found by the next, and a test
// that needs a clean store midway calls `SetUp` again. Preferences are seeded before a run and
// read back after it has exited. `PAGE_LINE` is the log text that shows the privacy button worked.
const char* PAGE_LINE = "privacy policy: https://wordhook.example/privacy";

// Fresh data: the start-up routes into the play scene on stage 4 after its 2.1 s logo.
class MenuE2E : public ::testing::Test {
  protected:
    void SetUp() override { data_ = whtest::TempDir("menu"); }
    // Does not check the exit code; callers do so before they parse the output, so that a failed
    // run reports its error text.
    whtest::ProcessResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        return whtest::RunScript(data_, script, extra);
    }
    // For text preferences only: the value is read as a JSON string, and a number there would
    // throw. A failing `prefs get` is taken as an absent key.
    std::string Pref(const std::string& key) {
        auto r = RunWordhook({"--data-dir", data_, "prefs", "get", key});
        if (r.exitCode != 0) return "(absent)";
        return json::parse(r.out)["value"].get<std::string>();
    }
    void SetPref(const std::string& key, const std::string& text) {
        ASSERT_TRUE(whtest::SetPref(data_, whtest::PrefKind::Text, key, text));
    }
    std::vector<json> States(const whtest::ProcessResult& r) {
        std::vector<json> out;
        for (auto& l : r.lines) out.push_back(json::parse(l));
        return out;
    }
    std::string data_;
};

// Gives the first element of that name, or null. The pointer leads into `state`, so the state must
// be a named variable that outlives it, not a temporary.
const json* Element(const json& state, const std::string& name) {
    for (const json& e : state["ui"])
        if (e["name"] == name) return &e;
    return nullptr;
}

// Searches each entry's whole JSON text, so `part` may sit in any field. Quotes and backslashes
// are escaped there, so a `part` containing them would not match as written.
bool Logged(const json& state, const std::string& part) {
    for (const json& l : state["log"])
        if (l.dump().find(part) != std::string::npos) return true;
    return false;
}

// Down and up carry the same id, 0, so they belong to one finger. Unlike a `tap` by name, this
// presses a bare point on the screen.
std::string Touch(const char* phase, double x, double y) {
    return json{{"cmd", "touch"}, {"phase", phase}, {"id", 0}, {"x", x}, {"y", y}}.dump() + "\n";
}

const std::string START = "{\"cmd\":\"wait\",\"seconds\":3}\n";
const std::string STATE = "{\"cmd\":\"state\"}\n";
const std::string OPEN = "{\"cmd\":\"tap\",\"target\":\"OpenMenu\"}\n";

}  // namespace

TEST_F(MenuE2E, TheStateFollowsTheMenuFromOpenToClose) {
    // Six states in order: the logo, the play scene with the menu closed, just after opening, 0.3
    // s later, just after closing, and 0.3 s later. The two 0.3 s waits are long enough for a fade
    // to finish.
    auto r = Run("{\"cmd\":\"frames\",\"n\":1}\n" + STATE + START + STATE + OPEN + STATE +
                 "{\"cmd\":\"wait\",\"seconds\":0.3}\n" + STATE +
                 "{\"cmd\":\"tap\",\"target\":\"Close\"}\n" + STATE +
                 "{\"cmd\":\"wait\",\"seconds\":0.3}\n" + STATE);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto st = States(r);
    ASSERT_EQ(st.size(), 6u);
    EXPECT_FALSE(st[0].contains("menu")) << "the logo scene has no menu";
    ASSERT_EQ(st[1]["scene"]["name"], "GameScene");
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the commas.
    EXPECT_EQ(st[1]["menu"], (json{{"open", false}, {"interactable", false}, {"alpha", 0.0}}));
    EXPECT_EQ(st[2]["menu"]["open"], true) << "open from Open()";
    EXPECT_EQ(st[2]["menu"]["interactable"], false) << "not while fading in";
    EXPECT_LT(st[2]["menu"]["alpha"].get<double>(), 1.0);
    EXPECT_EQ(st[3]["menu"], (json{{"open", true}, {"interactable", true}, {"alpha", 1.0}}));
    EXPECT_EQ(st[4]["menu"]["open"], false) << "until Close()";
    EXPECT_EQ(st[4]["menu"]["interactable"], false) << "input stops at once";
    EXPECT_EQ(st[5]["menu"], (json{{"open", false}, {"interactable", false}, {"alpha", 0.0}}));
}

TEST_F(MenuE2E, PressesDoNothingDuringTheFadeInAndThePageIsOnlyLoggedHeadless) {
    // Where the privacy button lies once the menu is open.
    auto first = Run(START + OPEN + "{\"cmd\":\"wait\",\"seconds\":0.5}\n" + STATE);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const json open = json::parse(first.lines.at(0));
    const json* button = Element(open, "OnPressPrivacyPolicy");
    ASSERT_NE(button, nullptr);
    const json& rect = (*button)["rect"];
    // A rect is x, y, width, height, so this is the button's centre: [100, 200, 300, 80] gives
    // (250, 240).
    double x = rect[0].get<double>() + rect[2].get<double>() / 2;
    double y = rect[1].get<double>() + rect[3].get<double>() / 2;
    std::string press = Touch("down", x, y) + "{\"cmd\":\"frames\",\"n\":1}\n" + Touch("up", x, y) +
                        "{\"cmd\":\"frames\",\"n\":1}\n";

    // The same press is made twice at the same point, first during the fade-in and then after it,
    // so only the menu's readiness can explain the different outcome.
    auto r =
        Run(START + OPEN + press + STATE + "{\"cmd\":\"wait\",\"seconds\":0.3}\n" + press + STATE);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto st = States(r);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0]["menu"]["interactable"], false);
    EXPECT_FALSE(Logged(st[0], "privacy policy")) << "a press during the fade-in does nothing";
    EXPECT_EQ(st[1]["menu"]["interactable"], true);
    EXPECT_TRUE(Logged(st[1], PAGE_LINE)) << st[1]["log"].dump();
    EXPECT_TRUE(Logged(st[1], "no browser")) << "a headless run never starts a browser";
}

TEST_F(MenuE2E, TheStageSelectCarriesTheMenuInItsHeader) {
    // One cleared stage is enough for the start-up to go to the stage select instead of the play
    // scene.
    SetPref("CLEAR_STAGE_LIST", R"({"value":[0]})");
    ASSERT_TRUE(whtest::SeedLessonsSeen(data_)) << "so none dims the screen";
    auto r = Run(START + STATE + OPEN + "{\"cmd\":\"wait\",\"seconds\":0.3}\n" +
                 "{\"cmd\":\"tap\",\"target\":\"OnPressPrivacyPolicy\"}\n" + STATE);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto st = States(r);
    ASSERT_EQ(st[0]["scene"]["name"], "StageSelectScene");
    const json* menu = Element(st[0], "OpenMenu");
    ASSERT_NE(menu, nullptr);
    // Top plus height is the button's lower edge, which has to stay above 140.
    EXPECT_LT((*menu)["rect"][1].get<double>() + (*menu)["rect"][3].get<double>(), 140)
        << "inside the header";
    EXPECT_EQ(st[1]["menu"]["open"], true);
    EXPECT_TRUE(Logged(st[1], PAGE_LINE));
}

TEST_F(MenuE2E, TheDebugFlagIsListedInTheHelp) {
    auto r = RunWordhook({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--debug"), std::string::npos);
}

TEST_F(MenuE2E, WithoutTheDebugFlagThePlaySceneHasNoSwitchAndPlaysTheStagesStructure) {
    // A stored choice that differs from the stage's own structure, so that obeying it by mistake
    // would show in the hook's name.
    SetPref("DEBUG_HOOK_TYPE", "hook_bar");
    auto r = Run(START + STATE);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json st = json::parse(r.lines.at(0));
    EXPECT_EQ(Element(st, "dropdown"), nullptr);
    ASSERT_EQ(st["play"]["hooks"].size(), 1u);
    EXPECT_EQ(st["play"]["hooks"][0]["name"], "hook_swing") << "stage 4's own structure";
    EXPECT_EQ(Pref("DEBUG_HOOK_TYPE"), "hook_bar") << "left as it was";
}

TEST_F(MenuE2E, AnUnknownStoredStructureStartsOnTheFirstAndStoresItsName) {
    auto own = Run(START + STATE);  // stage 4 on its own structure, for its lesson's guide line
    ASSERT_EQ(own.exitCode, 0) << own.err;
    // Copied by value, since the parsed document is gone at the end of the statement.
    const json ownGuide = json::parse(own.lines.at(0))["play"]["tutorial"]["guide"];
    // Starts over on an empty store, so nothing from the comparison run reaches the developer run.
    SetUp();
    SetPref("DEBUG_HOOK_TYPE", "hook_gone");
    auto r = Run(START + STATE, {"--debug"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json st = json::parse(r.lines.at(0));
    const json* caption = Element(st, "dropdownText");
    ASSERT_NE(caption, nullptr) << "a developer run offers the switch";
    std::string first = (*caption)["text"];
    ASSERT_EQ(st["play"]["hooks"].size(), 1u) << "exactly one structure: the switch's";
    EXPECT_EQ(st["play"]["hooks"][0]["name"], first);
    // Guards the test itself: if the two were the same, the checks could not tell the switch's
    // structure from the stage's.
    EXPECT_NE(first, "hook_swing") << "the first structure is not stage 4's own here";
    EXPECT_EQ(st["play"]["tutorial"]["arrow"], st["play"]["hooks"][0]["tutorialPos"])
        << "the lesson points as the switch's structure asks";
    EXPECT_NE(st["play"]["tutorial"]["guide"], ownGuide)
        << "its guide line goes to the switch's structure, not to stage 4's own";
    // `Run` returns only after the game has exited, so the value written on closing can be read
    // here.
    EXPECT_EQ(Pref("DEBUG_HOOK_TYPE"), first) << "written when the game closed";
}

TEST_F(MenuE2E, ADebugChoiceStartsTheStageAgainOnThatStructureAndIsRemembered) {
    // The list has to be opened before its item can be tapped; the two frames then let the stage
    // start again before the state is taken.
    auto r = Run(START + "{\"cmd\":\"tap\",\"target\":\"dropdown\"}\n" +
                     "{\"cmd\":\"tap\",\"target\":\"dropdown/Item_2\"}\n" +
                     "{\"cmd\":\"frames\",\"n\":2}\n" + STATE,
                 {"--debug"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    json st = json::parse(r.lines.at(0));
    const json* caption = Element(st, "dropdownText");
    ASSERT_NE(caption, nullptr);
    // The name is taken from the caption rather than written out, so the test does not depend on
    // which structure stands at that place in the list.
    std::string chosen = (*caption)["text"];
    ASSERT_EQ(st["play"]["hooks"].size(), 1u);
    EXPECT_EQ(st["play"]["hooks"][0]["name"], chosen);
    EXPECT_EQ(Pref("DEBUG_HOOK_TYPE"), chosen);
    // No tap this time: the structure can come only from the preference the first run stored.
    auto again = Run(START + STATE, {"--debug"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(json::parse(again.lines.at(0))["play"]["hooks"][0]["name"], chosen)
        << "the next run starts on the remembered choice";
}

// The path rises at x = -3.3 to 5.6, above the structure, and only then crosses to the middle at
// 4.6, so the letter comes down from above. The 1.5 s wait gives it time to settle or fall.
TEST_F(MenuE2E, OnlyTheSwitchsStructureHoldsLettersAndCountsInTheCheck) {
    // Stage 4's swing spans the middle, where hook_two_pegs has a gap: a letter led up beside
    // the swing and let go over its middle hangs on the stage's own structure and falls through
    // the switch's.
    const std::string drop =
        START +
        R"({"cmd":"drag","panel":1,"via":[{"world":[-3.3,0]},{"world":[-3.3,5.6]}],)"
        R"("to":{"world":[0,4.6]},"seconds":0.3})"
        "\n{\"cmd\":\"wait\",\"seconds\":1.5}\n" +
        STATE;
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        const char* stored;
        bool hangs;
    };
    // The first two cases store the same structure and differ only in the flag, so the flag alone
    // decides whether the letter hangs. The third shows that the switch's structure can hold a
    // letter and have it counted.
    const Case cases[] = {
        {"a player's run: the stage's swing", {}, "hook_two_pegs", true},
        {"two pegs: nothing of the stage's swing is left", {"--debug"}, "hook_two_pegs", false},
        {"a bar under the drop: the check walks it", {"--debug"}, "hook_bar", true},
    };
    for (const Case& c : cases) {
        // A new store for each case, so that each starts on stage 4 with only its own stored
        // structure.
        SetUp();
        SetPref("DEBUG_HOOK_TYPE", c.stored);
        auto r = Run(drop, c.flags);
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err << r.out;
        json play = json::parse(r.lines.at(0))["play"];
        ASSERT_EQ(play["pieces"].size(), 1u) << c.name;
        EXPECT_EQ(play["pieces"][0]["isTouchingHook"], c.hangs) << c.name;
        // One hanging letter of three reads "1/3". It must agree with `isTouchingHook`, which
        // shows that the check uses the structure the letter hangs on.
        EXPECT_EQ(play["counterText"], c.hangs ? "1/3" : "0/3") << c.name;
        if (!c.hangs) {
            // The letter was let go at 4.6, so a height below 0 means it really fell and did not
            // just miss the hook.
            EXPECT_LT(play["pieces"][0]["y"].get<double>(), 0) << c.name << ": it fell";
        }
    }
}
