// Every screen as a player sees it, on every shipped skin and screen shape: the game run in
// this process and driven into each state that matters, its frame rendered offscreen and
// checked for readable labels inside their plates, buttons a finger can take and nothing
// over them, and the built word in view. The default run covers the reference phone and a
// tall one; the build with SCREENS_ALL_SHAPES (the gl matrix) every shape at a phone's and a
// tablet's size.
#include "tests/support/ScreenCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {
using json = nlohmann::json;

json Frames(int n) {
    return {{"cmd", "frames"}, {"n", n}};
}
json Wait(double s) {
    return {{"cmd", "wait"}, {"seconds", s}};
}
json Tap(const std::string& target) {
    return {{"cmd", "tap"}, {"target", target}};
}
json Play(int stage) {
    return {{"cmd", "play"}, {"stage", stage}};
}
// Panel K's letter led through `via` to `to` (world units) and let go.
json Drag(int panel, std::vector<std::pair<double, double>> via, std::pair<double, double> to) {
    json v = json::array();
    for (auto& [x, y] : via) v.push_back({{"world", {x, y}}});
    return {{"cmd", "drag"},
            {"panel", panel},
            {"via", v},
            {"to", {{"world", {to.first, to.second}}}},
            {"seconds", 0.5}};
}
// The first letter of the tray led up the field's left edge and dropped onto stage 4's swing.
json DropOnSwing(double x) {
    return Drag(0, {{-3.3, 0}, {-3.3, 7}, {x, 7}}, {x, 5});
}

// A state with a dialog open that takes every tap but those of `over`.
whtest::StateRules Dialog(std::string name, std::vector<std::string> over = {}) {
    whtest::StateRules r;
    r.modal = std::move(name);
    r.overModal = std::move(over);
    return r;
}
// The clear screen: a dialog over the word just built, which stays in view.
whtest::StateRules Celebration() {
    whtest::StateRules r = Dialog("clearCanvas");
    r.wordInView = true;
    return r;
}

// A shop page whose out-of-reach cards still show which entry each is.
whtest::StateRules LockedPictures() {
    whtest::StateRules r;
    r.distinctPictures = "thumbnailImages_2";
    return r;
}

// One state of a route: how to get there from the last one, and what it asks of the checks.
struct Step {
    std::string name;
    std::vector<json> commands;
    whtest::StateRules rules;
    /// Frames looked at, LOOK_EVERY seconds apart: a state that moves (the confetti) is looked
    /// at as it goes on.
    int looks = 1;
};

constexpr double LOOK_EVERY = 0.4;

// A route: the record it starts from and its states in order, walked in one game.
struct Route {
    std::string name;
    json prefs;
    std::vector<Step> steps;
};

json Ids(int from, int to) {
    json v = json::array();
    for (int i = from; i < to; ++i) v.push_back(i);
    return json{{"value", v}}.dump();
}

// Every skin bought, every lesson seen: the screens as a returning player has them.
json Returning(json prefs) {
    if (!prefs.contains("UNLOCKED_SKIN_LIST")) prefs["UNLOCKED_SKIN_LIST"] = Ids(0, 4);
    prefs["STAGE_SELECT_TUTORIAL"] = 3;
    prefs["STAGE_SELECT_TUTORIAL_NEWSKIN"] = 1;
    return prefs;
}

const std::vector<Route>& Routes() {
    static const std::vector<Route> routes = {
        {"Play",
         {{"UNLOCKED_SKIN_LIST", Ids(0, 4)}},
         {
             {"start with the lesson", {Frames(150), Wait(0.5)}, {}},
             {"a pile", {DropOnSwing(-1.5), Wait(1)}, {}},
             {"countdown", {DropOnSwing(0), Wait(1), DropOnSwing(1.5), Wait(1)}, {}},
             {"clear with a star", {Wait(3.5)}, Celebration(), 12},
             {"clear without a star",
              {Play(1), Frames(2), Drag(1, {{-3.2, 4.6}}, {0, 4.6}), Wait(1),
               Drag(0, {{-3.2, 4.6}}, {-1.1, 4.6}), Wait(1), Drag(0, {{3.2, 4.6}}, {1.1, 4.6}),
               Wait(5)},
              Celebration(),
              12},
             {"failure",
              {Play(1), Frames(2), Drag(0, {}, {3.5, 0}), Wait(2.5)},
              Dialog("failedCanvas", {"OnPressSkip"})},
         }},
        {"StageSelect",
         Returning({{"CLEAR_STAGE_LIST", Ids(0, 53)},
                    {"STAR_EARNED_STAGE_LIST", Ids(40, 50)},
                    {"UNLOCKED_BLOCK", 5},
                    {"COIN", 12345},
                    {"STAR", 67}}),
         {
             {"long words and stars",
              {Frames(2), Play(49), Frames(2), Tap("exitButton"), Frames(2), Wait(3)},
              {}},
             {"menu open", {Tap("OpenMenu"), Wait(1)}, Dialog("menuRoot")},
         }},
        {"Bingo",
         Returning({{"CLEAR_STAGE_LIST", Ids(0, 2)}, {"COIN", 20}}),
         {
             {"after a bingo",
              {Frames(2), Play(2), Frames(2), Tap("OnPressSkip"), Frames(2), Wait(1.5)},
              {}},
             {"after the coins", {Wait(4)}, {}},
         }},
        {"Shop",
         Returning({{"CLEAR_STAGE_LIST", Ids(0, 9)},
                    {"COIN", 900},
                    {"STAR", 2},
                    {"UNLOCKED_SKIN_LIST", Ids(0, 2)}}),
         {
             {"skins", {Frames(2), {{"cmd", "shop"}}, Frames(2), Wait(1)}, {}},
             {"unlock dialog", {Tap("skinSelectButtons_2"), Wait(1)}, Dialog("unlockDialog")},
             {"letters",
              {Tap("unlockDialog/CloseDialog"), Wait(1), Tap("OnPressOpenFontSkinPage"), Wait(1)},
              {}},
             {"decals", {Tap("OnPressOpenDecalPage"), Wait(1)}, LockedPictures()},
         }},
    };
    return routes;
}

struct Param {
    std::string route, skin;
    whtest::ScreenShape shape;
};

void PrintTo(const Param& p, std::ostream* os) {
    *os << p.route << " / " << p.skin << " / " << p.shape.name;
}

std::vector<Param> Params() {
#ifdef SCREENS_ALL_SHAPES
    bool all = true;
#else
    bool all = false;
#endif
    std::vector<Param> out;
    for (const Route& r : Routes())
        for (const std::string& skin : whtest::ShippedSkins())
            for (const whtest::ScreenShape& s : all ? whtest::AllShapes() : whtest::DefaultShapes())
                out.push_back({r.name, skin, s});
    return out;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& p) {
    std::string n = p.param.route + "_" + p.param.skin + "_" + p.param.shape.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

class Screens : public ::testing::TestWithParam<Param> {};

TEST_P(Screens, EveryStateReadsWellAndEveryButtonTakesItsTap) {
    const Param& p = GetParam();
    const Route* route = nullptr;
    for (const Route& r : Routes())
        if (r.name == p.route) route = &r;
    ASSERT_NE(route, nullptr);
    whtest::ScreenGame game;
    std::string error;
    ASSERT_TRUE(game.Open(p.shape, p.skin, route->prefs, error)) << error;
    // The pictures stay for a person to look at (make gallery gathers them).
    const char* keep = std::getenv("SCREENS_PNG_DIR");
    for (const Step& s : route->steps) {
        for (const std::string& e : game.Drive(s.commands))
            ADD_FAILURE() << p.route << " / " << s.name << ": the driver said " << e;
        for (int look = 0; look < s.looks; ++look) {
            if (look > 0) game.Drive({Wait(LOOK_EVERY)});
            std::string state = s.name;
            if (s.looks > 1) state += " +" + std::to_string(look * LOOK_EVERY).substr(0, 3) + " s";
            whtest::ScreenCase c{game.SceneName(), state, p.skin, p.shape.name};
            for (const std::string& f : game.Check(c, s.rules)) ADD_FAILURE() << f;
        }
        if (keep) {
            std::filesystem::create_directories(keep);
            std::string file = ParamName({p, 0}) + "__" + s.name + ".png";
            for (char& ch : file)
                if (ch == ' ') ch = '_';
            EXPECT_TRUE(game.Save(std::string(keep) + "/" + file, error)) << error;
        }
    }
}

#ifdef SCREENS_ALL_SHAPES
INSTANTIATE_TEST_SUITE_P(EveryShape, Screens, ::testing::ValuesIn(Params()), ParamName);
#else
INSTANTIATE_TEST_SUITE_P(EveryScreen, Screens, ::testing::ValuesIn(Params()), ParamName);
#endif

}  // namespace
