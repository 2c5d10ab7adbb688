// The settings menu: its fold-out and fade, input only once the fade-in has ended, the
// privacy page through the opener seam and the check every address passes first.
#include "base/AppSettings.h"
#include "base/SettingManager.h"
#include "base/WebAddress.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Browser.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "ui/DebugAids.h"
#include "ui/FolderMenu.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace wordhook;

namespace {

// The address in the fixture's settings record. Tests compare it with what reaches the opener or
// the log, so both sides must keep using this one constant.
constexpr const char* PAGE = "https://wordhook.example/privacy";

// The descendant of `o` with that name, at any depth.
wh::Object* Named(wh::Object* o, std::string_view name) {
    // Depth first: a child is compared before its own descendants, and the first match wins, so a
    // repeated name yields the earliest one. `o` itself is never compared, and inactive objects
    // are found too. Null means no match.
    for (size_t i = 0; i < o->ChildCount(); ++i) {
        wh::Object* c = o->Child(i);
        if (c->Name() == name) return c;
        if (wh::Object* d = Named(c, name)) return d;
    }
    return nullptr;
}

// Runs the real menu in a small runtime with one empty scene. Time moves only through Frames, so a
// test can look at the state right after a call and again after a known number of frames.
// Addresses the menu opens are collected in `opened` instead of starting a browser.
class FolderMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        // Hands out the fixture's own shared object, not a copy, so a test can still change the
        // records before it builds the menu.
        rt.RegisterResource<SettingsData>("SettingManager", [this] { return settings; });
        auto page = std::make_shared<PrivacyPolicySetting>();
        page->url = PAGE;
        settings->dataRecords.push_back(page);
        wh::TweenEngine::Get().Install(rt);
        wh::UiSystem::Install(rt);
        rt.Start();
        // The opener is static and this one captures the fixture, so it must not outlive the test;
        // TearDown takes it out again. Returning true reports the address as opened.
        FolderMenu::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        canvas = wh::UiFactory::CreateCanvas("Canvas");
        root = wh::UiFactory::Create({.name = "menuRoot",
                                      .parent = canvas,
                                      .anchors = wh::UiAnchors::TopLeft(),
                                      .position = {40, -40},
                                      .sizeDelta = {110, 110}});
    }
    void TearDown() override {
        // The opener and the debug switch are shared by the whole process as well: left set, the
        // next test would call into a destroyed fixture or see the debug buttons.
        FolderMenu::SetUrlOpener(nullptr);
        DebugAids::SetEnabled(false);
        wh::TweenEngine::Get().KillAll();  // the pool is process-wide
    }
    void Frames(int n) {
        // One frame is a sixtieth of a second, so the menu's 0.2 s tweens take about twelve; tests
        // wait 13 to be past the end.
        for (int i = 0; i < n; ++i) rt.Frame();
    }
    // A finger down and up at the element's centre, through the real raycast and routing.
    void TapAt(const char* name) {
        wh::Object* o = Named(root, name);
        // A failed assertion leaves only this helper; the calling test carries on without the tap.
        ASSERT_NE(o, nullptr) << name;
        wh::Vec2 p = wh::RectTransform::Of(o)->ScreenCenter();
        // No frame runs between down and up, nor after them, so a tap by itself advances no tween.
        wh::UiEventSystem::PointerDown(0, p);
        wh::UiEventSystem::PointerUp(0, p);
    }
    FolderMenu* Build() {
        FolderMenu* m = BuildFolderMenu(root);
        Frames(1);  // the scene starts: folded and hidden
        return m;
    }
    wh::CanvasGroup* Group(FolderMenu* m) { return m->menuGroup.Get(); }

    // The menu's tweens and the scene's start both advance only when this runtime runs a frame.
    wh::Runtime rt;
    std::shared_ptr<SettingsData> settings = std::make_shared<SettingsData>();
    // Every address handed to the opener, in order; still empty means that no press got through.
    std::vector<std::string> opened;
    // Plain pointers into the scene, filled in by SetUp; the fixture never deletes them.
    wh::Object* canvas = nullptr;
    wh::Object* root = nullptr;
};

}  // namespace

TEST_F(FolderMenuTest, StartFoldsTheCellsOntoTheFirstAndHidesTheMenu) {
    wh::Object* groupObject = wh::UiFactory::Create({.name = "menuGroup", .parent = canvas});
    auto* group = groupObject->AddComponent<wh::CanvasGroup>();
    auto* grid = wh::UiFactory::Create({.name = "grid", .parent = groupObject})
                     ->AddComponent<wh::GridLayout>();
    // Cell size and spacing differ per axis or from each other so that the expected values can't
    // be mixed up: the fold must come out as the negated cell size, the open state as this
    // spacing.
    grid->SetCellSize({100, 80});
    grid->SetSpacing({10, 10});
    rt.BeginBuild();
    auto* m = canvas->AddComponent<FolderMenu>();
    // Both handles are set before the first frame, since the menu takes its two spacings from the
    // grid when it starts.
    m->menuGroup = group->HandleAs<wh::CanvasGroup>();
    m->gridLayout = grid->HandleAs<wh::GridLayout>();
    rt.EndBuild();
    Frames(1);
    // Cells lie one cell size plus spacing apart: 100 - 100 = 0 across and 80 - 80 = 0 down, so
    // they all coincide.
    EXPECT_EQ(m->minSpacing, wh::Vec2(-100, -80));
    EXPECT_EQ(m->maxSpacing, wh::Vec2(10, 10));
    EXPECT_EQ(grid->Spacing(), wh::Vec2(-100, -80)) << "closed: every cell on the first";
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(m->IsOpen());
}

TEST_F(FolderMenuTest, ButtonsDoNothingDuringTheFadeInAndWorkOnceItEnds) {
    FolderMenu* m = Build();
    TapAt("OpenMenu");
    ASSERT_TRUE(m->IsOpen());
    // 0.2 s is twelve frames; the fade starts at the first tween update after Open and ends
    // in the twelfth or thirteenth (the sum of twelve frame times falls just short of 0.2).
    for (int frame = 1; frame < 12; ++frame) {
        Frames(1);
        EXPECT_FALSE(Group(m)->BlocksRaycasts()) << "frame " << frame;
        TapAt("OnPressPrivacyPolicy");
        TapAt("Close");
    }
    EXPECT_TRUE(opened.empty()) << "no press reached the privacy button while fading in";
    EXPECT_TRUE(m->IsOpen()) << "nor the close button";
    // Brings the total to 13 frames, past either possible end.
    Frames(2);
    EXPECT_EQ(Group(m)->Alpha(), 1);
    EXPECT_TRUE(Group(m)->BlocksRaycasts()) << "catches input from the end of the fade";
    TapAt("OnPressPrivacyPolicy");
    // Exactly one entry: the earlier taps were dropped, not kept back and delivered once input
    // came on.
    EXPECT_EQ(opened, std::vector<std::string>{PAGE});
}

TEST_F(FolderMenuTest, OpenFansTheColumnOutAndCloseFoldsItBack) {
    FolderMenu* m = Build();
    wh::GridLayout* grid = m->gridLayout.Get();
    m->Open();
    // Checked before any frame runs, so Open itself has to set the folded spacing.
    EXPECT_EQ(grid->Spacing(), m->minSpacing) << "from the folded state";
    // Six frames are 0.1 s, half way, so the spacing must lie strictly between its two ends.
    Frames(6);
    EXPECT_GT(grid->Spacing().y, m->minSpacing.y);
    EXPECT_LT(grid->Spacing().y, m->maxSpacing.y);
    Frames(7);
    EXPECT_EQ(grid->Spacing(), m->maxSpacing);
    m->Close();
    EXPECT_FALSE(m->IsOpen());
    // Also checked without a frame in between: input goes off inside Close, while the alpha
    // changes only with later tween updates.
    EXPECT_FALSE(Group(m)->BlocksRaycasts()) << "stops catching input at once";
    EXPECT_EQ(Group(m)->Alpha(), 1) << "and only then fades";
    Frames(13);
    EXPECT_EQ(grid->Spacing(), m->minSpacing);
    EXPECT_EQ(Group(m)->Alpha(), 0);
}

TEST_F(FolderMenuTest, OpenTwiceRestartsTheFanOutFromTheFoldedState) {
    FolderMenu* m = Build();
    m->Open();
    Frames(13);
    m->Open();
    // The grid was fully fanned out, so this holds only if the second Open sets the spacing back
    // itself.
    EXPECT_EQ(m->gridLayout->Spacing(), m->minSpacing);
    Frames(13);
    EXPECT_EQ(m->gridLayout->Spacing(), m->maxSpacing);
    EXPECT_TRUE(Group(m)->BlocksRaycasts());
}

TEST_F(FolderMenuTest, ClosingDuringTheFadeInNeverLeavesAnInvisibleMenuCatchingInput) {
    FolderMenu* m = Build();
    m->Open();
    // About 0.07 s in, so the fade-in is still running when Close is called.
    Frames(4);
    m->Close();
    // Half a second, longer than either fade: a leftover end of the fade-in would have fired by
    // now.
    Frames(30);
    EXPECT_EQ(Group(m)->Alpha(), 0);
    EXPECT_FALSE(Group(m)->BlocksRaycasts()) << "the fade-in's end must not switch input on";
    EXPECT_EQ(m->gridLayout->Spacing(), m->minSpacing);
}

TEST_F(FolderMenuTest, TheMenuButtonTogglesAndTheBackdropCloses) {
    FolderMenu* m = Build();
    TapAt("OpenMenu");
    Frames(13);
    TapAt("backdrop");
    EXPECT_FALSE(m->IsOpen()) << "a press beside the buttons closes the menu";
    Frames(13);
    TapAt("OpenMenu");
    Frames(13);
    TapAt("OpenMenu");
    EXPECT_FALSE(m->IsOpen()) << "the button stays above the backdrop and closes it too";
    // The backdrop hangs below a root only 110 wide, yet must span the full 1080 of the screen.
    EXPECT_EQ(wh::RectTransform::Of(Named(root, "backdrop"))->ScreenRect().w, 1080)
        << "the backdrop covers the screen";
}

TEST_F(FolderMenuTest, TheDebugButtonsDoNothingAndAPlayerNeverSeesThem) {
    FolderMenu* m = Build();
    EXPECT_FALSE(Named(root, "DEBUG_OnPressNoAds")->ActiveInHierarchy());
    EXPECT_FALSE(Named(root, "DEBUG_OnPressDeleteSavedata")->ActiveInHierarchy());
    m->Open();
    Frames(13);
    // Called directly, because a player's menu keeps these buttons inactive and a tap could not
    // reach them.
    m->DEBUG_OnPressDeleteSavedata();
    m->DEBUG_OnPressNoAds();
    EXPECT_TRUE(m->IsOpen());
    EXPECT_TRUE(Group(m)->BlocksRaycasts());
    EXPECT_TRUE(opened.empty());
}

TEST_F(FolderMenuTest, ADeveloperRunShowsTheDebugButtonsAndTheyStillDoNothing) {
    // Switched on before the menu is built, unlike in the other tests, where it stays off.
    DebugAids::SetEnabled(true);
    FolderMenu* m = Build();
    m->Open();
    Frames(13);
    // Capture starts after opening, so only lines caused by the two taps are counted.
    wh::LogCapture log;
    TapAt("DEBUG_OnPressNoAds");
    TapAt("DEBUG_OnPressDeleteSavedata");
    EXPECT_TRUE(m->IsOpen());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count(wh::LogLevel::Info), 0);
}

TEST_F(FolderMenuTest, WithoutAnOpenerTheAddressIsOnlyLogged) {
    // Removes the collecting opener that SetUp installed.
    FolderMenu::SetUrlOpener(nullptr);
    FolderMenu* m = Build();
    wh::LogCapture log;
    m->OnPressPrivacyPolicy();
    EXPECT_TRUE(log.Contains(PAGE));
    EXPECT_TRUE(log.Contains("no browser"));
}

TEST_F(FolderMenuTest, ARefusedAddressNeverReachesTheOpener) {
    auto bad = std::make_shared<PrivacyPolicySetting>();
    bad->url = "https://wordhook.example/privacy\n--new-window";
    // Goes in front of the good record, so the menu meets it first. An empty `opened` then also
    // shows that it does not fall back to the valid address behind it.
    settings->dataRecords.insert(settings->dataRecords.begin(), bad);
    FolderMenu* m = Build();
    wh::LogCapture log;
    m->OnPressPrivacyPolicy();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count(wh::LogLevel::Warning, "refused"), 1);
    EXPECT_TRUE(log.Contains("\\x0a")) << "the line shows the control byte escaped";
}

// The content check of settings.json on an address: the reason it gives for
// "privacyPolicyUrl", empty when it takes the address as the privacy page.
std::string ContentCheckReason(const std::string& url) {
    // XDG_DATA_HOME must be set for the test process, since a path cannot be built from the null
    // getenv would return.
    const std::filesystem::path dir =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "privacy-url";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ParseSettings reads it. Truncating lets each case replace the one before.
    std::ofstream(dir / "settings.json", std::ios::trunc)
        << nlohmann::json{{"privacyPolicyUrl", url}}.dump();
    wh::ContentErrors errors;
    auto data = SettingManager::ParseSettings(dir.string(), errors);
    // Errors come first, and one without a reason still gives a text, because "" is kept for an
    // accepted address.
    for (auto& e : errors.List())
        if (e.path == "privacyPolicyUrl") return e.reason.empty() ? "(no reason)" : e.reason;
    // No error is not enough: the record must exist and hold the address unchanged.
    for (auto& r : data->dataRecords)
        if (auto page = std::dynamic_pointer_cast<const PrivacyPolicySetting>(r))
            return page->url == url ? "" : "read as another address";
    return "no privacy page was read";
}

// One rule for the menu and for the content check: an address the check lets through is
// one the menu opens.
TEST(FolderMenuUrl, OnlyWellFormedWebAddressesAreOpenedOrPassTheContentCheck) {
    struct Case {
        const char* name;
        std::string url;
        bool ok;
        const char* why = "";  ///< part of the reason given for a refused address
    };
    const Case cases[] = {
        {"https page", "https://wordhook.example/privacy", true},
        {"http with port, query and fragment", "http://example.org:8080/a/b?x=1&y=%20#top", true},
        {"bare host", "https://example.org", true},
        {"ipv6 literal", "https://[2001:db8::1]/p", true},
        {"another scheme", "javascript:alert(1)", false, "http(s)"},
        {"file address", "file:///etc/passwd", false, "http(s)"},
        {"upper-case scheme", "HTTPS://example.org/", false, "http(s)"},
        {"no host", "https:///privacy", false, "host"},
        {"empty", "", false, "empty"},
        {"space", "https://exa mple.org/", false, "character"},
        {"space in the host", "https://exa mple.org", false, "character"},
        {"newline", "https://example.org/\nx", false, "character"},
        {"shell quote", "https://example.org/\"$(x)\"", false, "character"},
        {"non-ascii byte", "https://exämple.org/", false, "character"},
        {"user part", "https://user@example.org/", false, "user part"},
        {"user part that looks like the host", "https://good.example@evil.example/", false,
         "user part"},
        {"port zero", "https://example.org:0/", false, "port"},
        {"port too big", "https://example.org:65536/", false, "port"},
        {"port of twenty digits", "https://example.org:12345678901234567890/", false, "port"},
        {"empty port", "https://example.org:/", false, "port"},
        {"broken escape", "https://example.org/%2", false, "percent"},
        {"escape of no hex digits", "https://example.org/%zz/privacy", false, "percent"},
        {"label ends with hyphen", "https://example-.org/", false, "host"},
        {"double dot", "https://example..org/", false, "host"},
        {"too long", "https://example.org/" + std::string(MAX_URL_LENGTH, 'a'), false, "too long"},
        {"5,000 characters", "https://example.org/" + std::string(5000 - 20, 'a'), false,
         "too long"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(IsOpenableUrl(c.url, reason), c.ok) << c.name << ": " << reason;
        if (!c.ok) {
            // Pins the rule that refused the address, so a case cannot pass by being refused for
            // something else.
            EXPECT_NE(reason.find(c.why), std::string::npos) << c.name << ": " << reason;
        }
        std::string checked = ContentCheckReason(c.url);
        if (c.ok) {
            EXPECT_EQ(checked, "") << c.name << ": the content check refused it";
        } else {
            // An accepted address gives "", in which no `why` of a refused case is found, so
            // wrongly accepting one fails here too.
            EXPECT_NE(checked.find(c.why), std::string::npos)
                << c.name << ": the content check says \"" << checked << "\"";
        }
    }
}

TEST(FolderMenuUrl, TheSystemOpenerPassesOnlyWebAddressesOn) {
    // Never called with a web address here: that would start the desktop's browser.
    wh::LogCapture log;
    EXPECT_FALSE(wh::OpenInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(wh::OpenInBrowser("javascript:alert(1)"));
    EXPECT_FALSE(wh::OpenInBrowser(""));
    // One warning for each call, the empty address included.
    EXPECT_EQ(log.Count(wh::LogLevel::Warning, "only http(s)"), 3);
}
