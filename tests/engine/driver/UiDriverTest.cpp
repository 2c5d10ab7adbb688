// The driver's ui state and tap, through the real driver reading a script.
#include "tests/engine/ui/UiFixture.h"

#include "engine/driver/Driver.h"
#include "engine/driver/ScriptedInput.h"
#include "engine/driver/UiDriver.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiInput.h"

#include <nlohmann/json.hpp>

#include <sstream>

using namespace wh;
using nlohmann::json;

// Runs whole scripts against a live canvas, so a test covers the path from a JSON line through the
// driver, the scripted finger and the UI's input to a button's listener. Tests build their
// elements first, call Run, then compare its output lines and the recorded clicks.
class UiDriverTest : public whtest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Resetting drops registered commands, so it has to come before the two Register calls
        // that add the ones used here.
        Driver::Reset();
        Input::Attach(Runtime::Get());
        UiInput::Connect();
        UiDriver::Register();
        ScriptedInput::Register();
    }
    // A button whose clicks are written down by path.
    Button* Recorded(const char* name, Object* parent) {
        Button* b = UiFactory::CreateButton({.name = name, .parent = parent});
        // The path is recorded because buttons in different blocks share a name, and the name
        // alone would not tell which one was hit.
        b->onClick.AddListener([this, b] { clicked.push_back(b->GetObject()->Path()); });
        return b;
    }
    // A layout container stretched over its parent, the kind a path need not name.
    Object* Container(const char* name, Object* parent) {
        return UiFactory::Create(
            {.name = name, .parent = parent, .anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}});
    }
    std::vector<std::string> clicked;
    // Gives the parsed output lines and, if asked, the exit status. A command that succeeds
    // without printing adds no line, so the result can be shorter than the script.
    std::vector<json> Run(const std::string& script, int* status = nullptr) {
        std::istringstream in(script);
        std::ostringstream out;
        int rc = Driver::Run(in, out);
        if (status) *status = rc;
        std::vector<json> lines;
        std::istringstream res(out.str());
        for (std::string l; std::getline(res, l);) lines.push_back(json::parse(l));
        return lines;
    }
};

TEST_F(UiDriverTest, TapANamedButtonAndStateShowsTheEffect) {
    Text* label = UiFactory::CreateText("scoreLabel", canvas, "0", 40, {0, 400});
    Button* b = UiFactory::CreateButton("OnPressAdd", canvas, "Add", {0, -300});
    // Each click adds one to the number on the label, so a label of "2" proves that both taps
    // arrived, each exactly once.
    b->onClick.AddListener(
        [label] { label->SetText(std::to_string(std::stoi(label->GetText()) + 1)); });
    int rc = -1;
    // The same button is tapped by its name and then by its full path. Taps print nothing on
    // success, so the state is the only output line.
    auto out = Run(R"({"cmd":"tap","target":"OnPressAdd"})"
                   "\n"
                   R"({"cmd":"tap","target":"Canvas/OnPressAdd"})"
                   "\n"
                   R"({"cmd":"state"})"
                   "\n",
                   &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(out.size(), 1u);
    const json& ui = out[0]["ui"];
    // An element that is not found leaves its value null, and the comparisons below then fail.
    json score, button;
    for (auto& e : ui) {
        if (e["name"] == "scoreLabel") score = e;
        if (e["name"] == "OnPressAdd") button = e;
    }
    EXPECT_EQ(score["text"], "2");
    EXPECT_EQ(score["path"], "Canvas/scoreLabel");
    EXPECT_EQ(button["interactable"], true);
    // The rectangle is left, top, width, height, with y growing downwards while canvas positions
    // grow upwards. Its centre is 390 + 150 = 540 and 1200 + 60 = 1260, which is 300 below the
    // canvas centre at 960.
    EXPECT_EQ(button["rect"], json({390, 1200, 300, 120}));
    // The caption "Add" is not reported as the button's own text.
    EXPECT_FALSE(button.contains("text"));
    EXPECT_EQ(out[0]["frame"], 4) << "each tap steps two frames";
}

TEST_F(UiDriverTest, TapErrors) {
    UiFactory::CreateButton("twin", canvas, {}, {0, 0});
    UiFactory::CreateButton("twin", canvas, {}, {0, 300});
    UiFactory::CreateButton("under", canvas, {}, {0, -400});
    // The lid has the same centre as the button and is created after it, so it lies on top and
    // takes the tap.
    Box("lid", canvas, {0, -400}, {400, 200});
    UiFactory::CreateButton("away", canvas, {}, {2000, 0});
    Object* hidden = UiFactory::CreateButton("hiddenButton", canvas)->GetObject();
    // An inactive button gives the same error as a name that does not exist.
    hidden->SetActive(false);
    struct Case {
        const char* target;
        const char* error;
    };
    const Case cases[] = {
        {"ghost", "no active UI element named \"ghost\""},
        {"hiddenButton", "no active UI element"},
        {"twin", "2 active UI elements match \"twin\": Canvas/twin, Canvas/twin"},
        {"under", "\"under\" is occluded by Canvas/lid"},
        {"away", "\"away\" is off-screen"},
    };
    for (const Case& c : cases) {
        int rc = 0;
        // Each case is a script of its own, so the status of 2 and the single output line belong
        // to that one tap.
        auto out = Run(json{{"cmd", "tap"}, {"target", c.target}}.dump() + "\n", &rc);
        EXPECT_EQ(rc, 2) << c.target;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NE(out[0]["error"].get<std::string>().find(c.error), std::string::npos)
            << out[0].dump();
    }
}

TEST_F(UiDriverTest, StateListsOnlyVisibleNamedElements) {
    Box("shown", canvas, {}, {10, 10});
    Image* faded = Box("faded", canvas, {}, {10, 10});
    // Zero alpha on the group hides the box from the state although its object stays active.
    faded->GetObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    Box("offscreen", canvas, {3000, 0}, {10, 10});
    Box("", canvas, {}, {10, 10});
    UiFactory::CreateElement("bare", canvas);
    json ui = UiDriver::State();
    // Four of the five are left out, each for a different reason: zero alpha, a place off the
    // screen, an empty name, and an element made without a box.
    ASSERT_EQ(ui.size(), 1u) << ui.dump();
    EXPECT_EQ(ui[0]["name"], "shown");
}

TEST_F(UiDriverTest, PathsSkipTheContainersBetweenNamedElements) {
    // Two blocks hold a button of the same name. They are 400 high and centred at 500 and -500, so
    // they do not overlap and neither hides the other's button.
    for (int block : {1, 2}) {
        Object* b = UiFactory::Create({.name = ListName("stageBlocks", block),
                                       .parent = canvas,
                                       .position = {0, block == 1 ? 500.0f : -500.0f},
                                       .sizeDelta = {600, 400}});
        // The calls nest from the inside out: Content goes into the block, Grid into Content and
        // the button into Grid.
        Recorded("stageButtons_4", Container("Grid", Container("Content", b)));
    }
    Object* dialog = UiFactory::Create({.name = "unlockDialog", .parent = canvas});
    Recorded("CloseDialog", Container("Panel", dialog));
    const std::string one = "Canvas/stageBlocks_1/Content/Grid/stageButtons_4";
    const std::string two = "Canvas/stageBlocks_2/Content/Grid/stageButtons_4";
    struct Case {
        const char* target;
        std::string tapped;  // empty: an error containing `error`
        std::string error;
    };
    // A target matches when its last name is the element and the names before it are found among
    // its ancestors in the same order, with gaps allowed. So stageBlocks_1/stageButtons_4 skips
    // Content and Grid, while the reversed path finds nothing. Content/stageButtons_4 fits both
    // blocks and is refused as ambiguous. An empty name between, before or after slashes makes the
    // target malformed, which is a different error from not found.
    const Case cases[] = {
        {"stageBlocks_1/stageButtons_4", one, ""},
        {"Canvas/stageBlocks_2/stageButtons_4", two, ""},
        {"stageBlocks_1/Content/stageButtons_4", one, ""},
        {"Canvas/stageBlocks_2/Content/Grid/stageButtons_4", two, ""},
        {"unlockDialog/CloseDialog", "Canvas/unlockDialog/Panel/CloseDialog", ""},
        {"CloseDialog", "Canvas/unlockDialog/Panel/CloseDialog", ""},
        {"stageButtons_4", "",
         "2 active UI elements match \"stageButtons_4\": " + one + ", " + two},
        {"Content/stageButtons_4", "", "2 active UI elements match"},
        {"stageButtons_4/stageBlocks_1", "", "no active UI element"},
        {"stageBlocks_2/stageBlocks_1/stageButtons_4", "", "no active UI element"},
        {"unlockDialog/stageButtons_4", "", "no active UI element"},
        {"stageBlocks_1//stageButtons_4", "", "is not a name or a path"},
        {"/stageButtons_4", "", "is not a name or a path"},
        {"stageBlocks_1/", "", "is not a name or a path"},
    };
    for (const Case& c : cases) {
        // The list lives as long as the fixture, so clicks of the case before must go.
        clicked.clear();
        int rc = -1;
        auto out = Run(json{{"cmd", "tap"}, {"target", c.target}}.dump() + "\n", &rc);
        if (c.tapped.empty()) {
            EXPECT_EQ(rc, 2) << c.target;
            ASSERT_EQ(out.size(), 1u) << c.target;
            EXPECT_NE(out[0]["error"].get<std::string>().find(c.error), std::string::npos)
                << c.target << ": " << out[0].dump();
            // A refused target must not click anything, not even one of several matches.
            EXPECT_TRUE(clicked.empty()) << c.target;
        } else {
            // Success prints no line, so the first one is read for the message only if it exists.
            EXPECT_EQ(rc, 0) << c.target << (out.empty() ? "" : out[0].dump());
            EXPECT_EQ(clicked, std::vector<std::string>{c.tapped}) << c.target;
        }
    }
}

TEST_F(UiDriverTest, SwipeScrollsAScrollViewOneMovePerFrame) {
    Object* view =
        UiFactory::CreateImage({.name = "stageScroll", .parent = canvas, .sizeDelta = {600, 600}})
            ->GetObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Content of 1800 in a view of 600 leaves 1200 px to scroll, the divisor in the last check.
    Object* content = UiFactory::Create({.name = "content",
                                         .parent = view,
                                         .anchors = UiAnchors::StretchTop(),
                                         .sizeDelta = {0, 1800}});
    // The view serves as its own viewport.
    scroll->SetViewport(RectTransform::Of(view));
    scroll->SetContent(RectTransform::Of(content));
    std::vector<float> positions;
    // Added after the setup, so the list holds only the changes made while the script runs.
    scroll->onValueChanged.AddListener([&](float v) { positions.push_back(v); });
    int rc = -1;
    // The finger goes from y 1100 to 800, which is upwards, in 0.3 s or 18 frames.
    auto out = Run(R"({"cmd":"swipe","from":[540,1100],"to":[540,800],"seconds":0.3})"
                   "\n"
                   R"({"cmd":"state"})"
                   "\n",
                   &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["frame"], 18 + 2) << "down, 18 moving frames, up";
    EXPECT_EQ(out[0]["input"]["pointer"]["down"], false) << "the finger is lifted";
    ASSERT_EQ(positions.size(), 18u) << "one move per frame, not one jump";
    // The position is 1 at the top and falls towards 0 as the content moves up, so each value must
    // be below the one before.
    for (size_t i = 1; i < positions.size(); ++i) EXPECT_LT(positions[i], positions[i - 1]);
    // 300 of 1200 px is a quarter of the range, which leaves the position at 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 300.0f / 1200.0f, 1e-4)
        << "300 px up pulls the content 300 px up";
}

TEST_F(UiDriverTest, SwipeArgumentErrors) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {R"({"cmd":"swipe","to":[1,2],"seconds":0.3})", "missing field \"from\""},
        {R"({"cmd":"swipe","from":[1,2],"seconds":0.3})", "missing field \"to\""},
        {R"({"cmd":"swipe","from":[1,2],"to":[1,2]})", "missing field \"seconds\""},
        {R"({"cmd":"swipe","from":{"x":1,"y":2},"to":[1,2],"seconds":0.3})", "must be [x, y]"},
        {R"({"cmd":"swipe","from":[1,2,3],"to":[1,2],"seconds":0.3})", "must be [x, y]"},
        {R"({"cmd":"swipe","from":[1,"2"],"to":[1,2],"seconds":0.3})", "must be [x, y]"},
        {R"({"cmd":"swipe","from":[1,2],"to":[1e9,2],"seconds":0.3})", "finite reference pixels"},
        {R"({"cmd":"swipe","from":[1,2],"to":[1,2],"seconds":-1})", "between 0 and 3600"},
        {R"({"cmd":"swipe","from":[1,2],"to":[1,2],"seconds":"0.3"})", "must be a number"},
    };
    // All bad lines go into one script with a state at its end, which shows that the driver
    // carries on after an error and answers every line.
    std::string script;
    for (const Case& c : cases) script += std::string(c.line) + "\n";
    script += "{\"cmd\":\"state\"}\n";
    int rc = -1;
    auto out = Run(script, &rc);
    // The status stays 2 although the last command succeeds.
    EXPECT_EQ(rc, 2);
    ASSERT_EQ(out.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(out[i]["line"], int(i + 1));
        EXPECT_NE(out[i]["error"].get<std::string>().find(cases[i].error), std::string::npos)
            << cases[i].line << " -> " << out[i].dump();
    }
    EXPECT_EQ(out.back()["frame"], 0) << "a refused swipe steps no frames";
    EXPECT_EQ(out.back()["input"]["touches"], json::array()) << "and puts no finger down";
}
