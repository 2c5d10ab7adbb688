// The start-up scene through the real game binary: its screen is made of named UI elements
// the driver can see (the skin's background and logo among them), laid out without overlaps,
// and it keeps moving.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

using nlohmann::json;
using whtest::RunWordhook;

namespace {

// The state's ui section by element name.
std::map<std::string, json> UiByName(const json& state) {
    std::map<std::string, json> out;
    for (const json& e : state["ui"]) out[e["name"].get<std::string>()] = e;
    return out;
}

double Top(const json& e) {
    return e["rect"][1].get<double>();
}
double Bottom(const json& e) {
    return e["rect"][1].get<double>() + e["rect"][3].get<double>();
}

class LogoSceneE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        auto r = RunWordhook({"--headless", "--script", "-"},
                             "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n"
                             "{\"cmd\":\"frames\",\"n\":45}\n{\"cmd\":\"state\"}\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 2u);
        early = json::parse(r.lines[0]);
        later = json::parse(r.lines[1]);
    }
    json early, later;
};

TEST_F(LogoSceneE2E, ItsElementsAreListedByName) {
    EXPECT_EQ(early["scene"]["name"], "Logo");
    auto ui = UiByName(early);
    struct Case {
        const char* name;
        const char* path;
        const char* text;  // nullptr: not a label
    };
    const Case cases[] = {
        {"bgImage", "SkinBackground/bgImage", nullptr},
        {"logoImage", "LogoCanvas/logoImage", nullptr},
        {"taglineText", "LogoCanvas/taglineText", "hang every letter"},
        {"stars_0", "LogoCanvas/stars_0", nullptr},
        {"stars_1", "LogoCanvas/stars_1", nullptr},
        {"stars_2", "LogoCanvas/stars_2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ui.count(c.name), 1u) << early["ui"].dump();
        const json& e = ui[c.name];
        EXPECT_EQ(e["path"], c.path);
        if (c.text)
            EXPECT_EQ(e["text"], c.text);
        else
            EXPECT_FALSE(e.contains("text"));
        EXPECT_FALSE(e.contains("interactable")) << "nothing on the logo screen is a button";
    }
}

TEST_F(LogoSceneE2E, LogoTaglineAndStarsStackWithoutOverlapping) {
    // Later the logo has bobbed to its lowest point; it must still clear the tagline.
    for (const json* st : {&early, &later}) {
        auto ui = UiByName(*st);
        SCOPED_TRACE((*st)["frame"].dump());
        EXPECT_LT(Bottom(ui["logoImage"]), Top(ui["taglineText"]));
        EXPECT_LT(Bottom(ui["taglineText"]), Top(ui["stars_1"]));
        EXPECT_LT(Bottom(ui["stars_1"]), 1920);
    }
}

TEST_F(LogoSceneE2E, TheLogoBobsAndTheStarsTurn) {
    auto a = UiByName(early), b = UiByName(later);
    double moved = Top(b["logoImage"]) - Top(a["logoImage"]);
    EXPECT_GT(moved, 10) << "three quarters of a second later the logo has sunk";
    EXPECT_LT(moved, 25) << "but only gently";
    EXPECT_NE(a["stars_0"]["rect"], b["stars_0"]["rect"]) << "a turning star's bounds change";
}

// Nobody looks at a headless run's frames: the logo scene plays, its UI is laid out and
// described, but no frame is built, drawn or warmed up.
TEST(LogoSceneHeadless, BuildsNoFrameWithoutRenderGl) {
    auto r = RunWordhook({"--headless", "--script", "-"},
                         "{\"cmd\":\"frames\",\"n\":60}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    json state = json::parse(r.lines[0]);
    EXPECT_EQ(state["scene"]["name"], "Logo");
    EXPECT_FALSE(state["ui"].empty());
    const json& render = state["render"];
    EXPECT_EQ(render["backend"], "null");
    EXPECT_EQ(render["builtFrames"], 0);
    EXPECT_EQ(render["drawnFrames"], 0);
    EXPECT_EQ(render["warmUps"], 0);
}

}  // namespace
