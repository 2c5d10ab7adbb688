// The driver's ui state and tap, through the real driver reading a script.
#include "UiFixture.h"

#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiInput.h"

#include <nlohmann/json.hpp>

#include <sstream>

using namespace wh;
using nlohmann::json;

// Runs JSON command scripts through the real driver against a canvas built in each test, then
// checks the replies. SetUp wires input and the ui hooks to the runtime, each test creates its
// elements, and Run feeds the script in and hands back the parsed output lines. The last test
// skips the script and reads the ui state directly.
class UiDriverTest : public whtest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Driver::Reset();
        Input::Attach(Runtime::Get());
        UiInput::Connect();
        UiDriver::Register();
    }
    // Each output line must be one JSON document, since json::parse throws on anything else. The
    // driver's return code goes to `status` only when the caller passes one.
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
    b->onClick.AddListener(
        [label] { label->SetText(std::to_string(std::stoi(label->GetText()) + 1)); });
    int rc = -1;
    // The same button is tapped by bare name and then by path, so the label goes from 0 to 1 to 2.
    // Only the state command answers with a line, hence the single entry expected in `out`.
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
    // Both stay null when no element has the name, and the comparisons below then fail.
    json score, button;
    for (auto& e : ui) {
        if (e["name"] == "scoreLabel") score = e;
        if (e["name"] == "OnPressAdd") button = e;
    }
    EXPECT_EQ(score["text"], "2");
    EXPECT_EQ(score["path"], "Canvas/scoreLabel");
    EXPECT_EQ(button["interactable"], true);
    // Top-left corner and size, with y growing downwards: the centre is 390 + 150 = 540 across and
    // 1200 + 60 = 1260 down, so the anchored y of -300 lies below the middle.
    EXPECT_EQ(button["rect"], json({390, 1200, 300, 120}));
    EXPECT_FALSE(button.contains("text"));
    EXPECT_EQ(out[0]["frame"], 4) << "each tap steps two frames";
}

TEST_F(UiDriverTest, TapErrors) {
    UiFactory::CreateButton("twin", canvas, {}, {0, 0});
    UiFactory::CreateButton("twin", canvas, {}, {0, 300});
    UiFactory::CreateButton("under", canvas, {}, {0, -400});
    // Shares the centre of "under" and is created after it; at 400 by 200 it covers the whole 300
    // by 120 button.
    Box("lid", canvas, {0, -400}, {400, 200});
    UiFactory::CreateButton("away", canvas, {}, {2000, 0});
    Object* hidden = UiFactory::CreateButton("hiddenButton", canvas)->GetObject();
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
        auto out = Run(json{{"cmd", "tap"}, {"target", c.target}}.dump() + "\n", &rc);
        EXPECT_EQ(rc, 2) << c.target;
        ASSERT_EQ(out.size(), 1u);
        // A substring match, so a case may give only the start of its message, as "hiddenButton"
        // does.
        EXPECT_NE(out[0]["error"].get<std::string>().find(c.error), std::string::npos)
            << out[0].dump();
    }
}

TEST_F(UiDriverTest, StateListsOnlyVisibleNamedElements) {
    Box("shown", canvas, {}, {10, 10});
    Image* faded = Box("faded", canvas, {}, {10, 10});
    // The group's alpha hides the element here; its object stays active.
    faded->GetObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    Box("offscreen", canvas, {3000, 0}, {10, 10});
    Box("", canvas, {}, {10, 10});
    UiFactory::CreateElement("bare", canvas);
    json ui = UiDriver::State();
    ASSERT_EQ(ui.size(), 1u) << ui.dump();
    EXPECT_EQ(ui[0]["name"], "shown");
}
