/*
 * Checks the lesson that shows a new player where the first letter goes. The fixture fills a tray,
 * builds the tutorial from the play camera and that tray, and the tests then hand a hook to Setup
 * and read back what it left: active flags, the shown arrow, the fading colour and the points of
 * the guide line. The guide cases add a physics world and colliders under the hook, to see the
 * line leave the first panel, step aside when the structure blocks the way up and still end at the
 * drop point. The last test checks which camera draws the tutorial's layer.
 */
#include "TrayFixture.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "play/HookObject.h"
#include "play/PlayTutorial.h"
#include "play/TutorialLine.h"
#include "skins/SpriteColorGroup.h"

#include <memory>
#include <optional>
#include <vector>

namespace wordhook::test {
namespace {

using Pos = HookObject::TutorialPos;

class PlayTutorialTest : public TrayFixture {
  protected:
    // The order matters: the tray gets its letters before the tutorial is built on it, because the
    // guide line is measured from the tray's first panel.
    void SetUp() override {
        TrayFixture::SetUp();
        // The tween engine is shared by the whole process, so tweens left by an earlier test would
        // otherwise run on in this one.
        wh::TweenEngine::Get().KillAll();
        wh::Object* camObj = wh::Object::Create("targetCamera");
        camObj->SetLocalPosition({0, 0, -20});
        playCamera = camObj->AddComponent<wh::Camera>();
        // Three different channels, so a swapped or dropped one shows up when the sprites' colour
        // is compared.
        skin.countTextColor = {0.2f, 0.3f, 0.4f, 1};
        Fill("CAT");
        tutorial = BuildPlayTutorial(*playCamera, tray);
    }
    void TearDown() override {
        // Tweens go first, so that none is left running on sprites while the base fixture takes
        // the objects down.
        wh::TweenEngine::Get().KillAll();
        TrayFixture::TearDown();
    }
    // The hook gets no colliders and its lists stay unfilled, so nothing blocks the guide line
    // unless a test adds parts and calls SetComponents itself.
    HookObject* Hook(Pos pos, wh::Vec3 at = {}) {
        wh::Object* o = wh::Object::Create("hook");
        o->SetLocalPosition(at);
        auto* h = o->AddComponent<HookObject>();
        h->tutorialPos = pos;
        return h;
    }
    // This and CameraActive read the object's own flag, the one Setup and Hide are expected to
    // switch, whatever its parents are.
    bool SpritesActive() const { return tutorial->tutorialSprites->GetObject()->ActiveSelf(); }
    bool CameraActive() const { return tutorial->tutorialCamera->GetObject()->ActiveSelf(); }
    float Alpha() const { return tutorial->tutorialSprites->Color().a; }
    std::vector<std::string> ActiveArrows() const {
        std::vector<std::string> names;
        for (auto& a : tutorial->tutorialArrows)
            if (a->ActiveSelf()) names.push_back(a->Name());
        return names;
    }
    // The tests count 60 frames to a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame();
    }

    wh::Camera* playCamera = nullptr;
    PlayTutorial* tutorial = nullptr;
};

TEST_F(PlayTutorialTest, EveryTutorialPosButNoneHasOneArrowNamedAfterIt) {
    std::vector<std::string> names;
    for (auto& a : tutorial->tutorialArrows) names.push_back(a->Name());
    // Sorted because the order in which the arrows were built is not part of the rule; a missing,
    // extra or doubled name still fails.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Below", "Below2", "Default", "Left", "Right", "Under"}));
    EXPECT_FALSE(SpritesActive()) << "nothing shows before the set-up";
    EXPECT_FALSE(CameraActive());
}

TEST_F(PlayTutorialTest, ANewPlayerSeesOnlyTheLeftArrowFadeInOverTwoSeconds) {
    tutorial->Setup(true, skin, Hook(Pos::Left));
    EXPECT_TRUE(SpritesActive());
    EXPECT_TRUE(CameraActive());
    EXPECT_EQ(ActiveArrows(), (std::vector<std::string>{"Left"}));
    wh::Color c = tutorial->tutorialSprites->Color();
    EXPECT_EQ(c, (wh::Color{0.2f, 0.3f, 0.4f, 0})) << "the counter colour at alpha 0";
    Frames(60);
    // Halfway through two seconds an even fade would stand at about 0.5; asking for more expects
    // one that rises faster at the start.
    EXPECT_GT(Alpha(), 0.5f);
    EXPECT_LT(Alpha(), 1) << "still fading after one second";
    EXPECT_EQ(tutorial->tutorialLine->lineRenderer->GetColor(), tutorial->tutorialSprites->Color())
        << "the line fades with the sprites";
    // With the 60 before, this makes 122 frames, two more than the fade's 120, so rounding in the
    // frame times cannot leave it just short of 1.
    Frames(62);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    for (auto& s : tutorial->tutorialSprites->spriteDisplays)
        EXPECT_EQ(s->GetColor(), (wh::Color{0.2f, 0.3f, 0.4f, 1})) << "every sprite takes it";
}

// Either reason alone must keep the lesson off, so each case spoils one input and leaves the other
// one good.
struct OffCase {
    const char* name;
    bool shown;
    Pos pos;
};

class PlayTutorialOff : public PlayTutorialTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(PlayTutorialOff, CameraAndSpritesStayInactive) {
    tutorial->Setup(GetParam().shown, skin, Hook(GetParam().pos));
    EXPECT_FALSE(SpritesActive());
    EXPECT_FALSE(CameraActive());
}

INSTANTIATE_TEST_SUITE_P(PlayTutorial, PlayTutorialOff,
                         ::testing::Values(OffCase{"HookAtNone", true, Pos::None},
                                           OffCase{"SecondBlockOpen", false, Pos::Below}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTutorialTest, NoHookAtAllSwitchesTheLessonOff) {
    // A null hook is a permitted argument, for a stage that has no hook to point at.
    tutorial->Setup(true, skin, nullptr);
    EXPECT_FALSE(SpritesActive());
    EXPECT_FALSE(CameraActive());
}

TEST_F(PlayTutorialTest, ATouchMidFadeHidesTheSpritesAtOnceButNotTheCamera) {
    tutorial->Setup(true, skin, Hook(Pos::Below));
    // Half a second in, the fade is still running, so Hide has to work against a live tween.
    Frames(30);
    tutorial->Hide();
    EXPECT_FALSE(SpritesActive());
    EXPECT_TRUE(CameraActive());
}

TEST_F(PlayTutorialTest, TheGuideLineRunsFromTheFirstPanelToWhereTheLetterGoes) {
    HookObject* hook = Hook(Pos::Below, {1, -0.5f, 0});
    tutorial->Setup(true, skin, hook);
    const auto& points = tutorial->tutorialLine->lineRenderer->Positions();
    // Twelve points is the plain line; a sideways leg at the start adds one more.
    ASSERT_EQ(points.size(), 12u);
    wh::Vec2 target = wh::Vec2{1, -0.5f} + PlayTutorial::TargetOffset(Pos::Below);
    EXPECT_NEAR(points.back().x, target.x, 1e-4);
    EXPECT_NEAR(points.back().y, target.y, 1e-4);
    // The start is compared on the screen, where the panel lives, by projecting it through the
    // tutorial's own camera; half a pixel is allowed.
    wh::Vec3 onScreen = tutorial->tutorialCamera->WorldToScreenPoint(points.front());
    wh::Rect panel = wh::RectTransform::Of(tray->panelObjects[0]->GetObject())->ScreenRect();
    EXPECT_NEAR(onScreen.x, panel.x + panel.w / 2, 0.5f) << "the line leaves the first panel";
    EXPECT_NEAR(onScreen.y, panel.y, 0.5f) << "from its top edge";
}

// The guide for a structure that stands somewhere about the first panel. Positions are world
// units across from the panel's start point (x) and up from the field's origin (y); boxes are
// the structure's colliders as centre and size.
struct Box {
    // The centre is measured from the hook, since the part carrying the collider is a child left
    // at the hook's own position.
    wh::Vec2 center, size;
};
enum class Start { AtThePanel, BesideOnTheLeft, BesideOnTheRight };
// The hook is placed at the panel's x, so x values measured from the hook also count from the
// line's start. besideX is not read for AtThePanel.
struct GuideCase {
    const char* name;
    std::vector<Box> colliders;
    std::optional<wh::Vec2> authored;  ///< the hook's tutorialTarget, from the hook
    wh::Vec2 end;                      ///< where the line must end, from the hook
    Start start;
    float besideX = 0;  ///< for a start beside: the structure's end on that side
    friend void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }
};

class PlayTutorialGuide : public PlayTutorialTest, public ::testing::WithParamInterface<GuideCase> {
  protected:
    // The world is made after the base set-up and dropped before the base tear-down, so it exists
    // while a case adds colliders.
    void SetUp() override {
        PlayTutorialTest::SetUp();
        world = std::make_unique<wh::PhysicsWorld>();
    }
    void TearDown() override {
        world.reset();
        PlayTutorialTest::TearDown();
    }
    /// The line's start at the first panel without any structure, in the world.
    wh::Vec3 PanelStart() const {
        // The middle of the panel's top edge, taken from the screen into the world with the play
        // camera. It gives the expected start without asking the line itself.
        wh::Rect panel = wh::RectTransform::Of(tray->panelObjects[0]->GetObject())->ScreenRect();
        return playCamera->ScreenToWorldPoint({panel.x + panel.w / 2, panel.y}, 0);
    }
    std::unique_ptr<wh::PhysicsWorld> world;  ///< the structure's colliders need one
};

TEST_P(PlayTutorialGuide, LeavesThePanelAndGoesUpClearOfTheStructureToTheDropPoint) {
    const GuideCase& c = GetParam();
    wh::Vec3 panel = PanelStart();
    // The hook stands right over the panel's start, 0.5 below the field's origin.
    HookObject* hook = Hook(Pos::Below, {panel.x, -0.5f, 0});
    for (const Box& b : c.colliders) {
        wh::Object* part = wh::Object::Create("part", hook->GetObject());
        part->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box(b.size, b.center)}});
    }
    // This must follow the parts and come before Setup: it fills the hook's collider list, and
    // without it the structure would seem empty and block nothing.
    hook->SetComponents();
    hook->tutorialTarget = c.authored;
    tutorial->Setup(true, skin, hook);

    const auto& points = tutorial->tutorialLine->lineRenderer->Positions();
    bool beside = c.start != Start::AtThePanel;
    ASSERT_EQ(points.size(), beside ? 13u : 12u) << "a sideways leg first when in the way";
    EXPECT_NEAR(points.back().x, panel.x + c.end.x, 1e-4);
    EXPECT_NEAR(points.back().y, -0.5f + c.end.y, 1e-4);
    EXPECT_NEAR(points.front().x, panel.x, 1e-3) << "from the panel whatever is in the way";
    EXPECT_NEAR(points.front().y, panel.y, 1e-3);
    float expectedX = panel.x;
    // The way up keeps 0.8 clear of the structure's end. A seat centred at 1.5 and 5.2 wide ends
    // at -1.1 on the left, so the line rises at -1.9 from the panel's start.
    if (c.start == Start::BesideOnTheLeft) expectedX = panel.x + c.besideX - 0.8f;
    if (c.start == Start::BesideOnTheRight) expectedX = panel.x + c.besideX + 0.8f;
    // Point 0 is always the panel; with a sideways leg the rise begins at point 1 instead.
    size_t up = beside ? 1 : 0;  // where the way up begins
    EXPECT_NEAR(points[up].x, expectedX, 1e-3);
    EXPECT_NEAR(points[up].y, panel.y, 1e-3) << "sideways at the panel's height";
    EXPECT_NEAR(points[up + 1].x, points[up].x, 1e-4) << "then straight up";
    wh::Object* arrow = nullptr;
    for (auto& a : tutorial->tutorialArrows)
        if (a->ActiveSelf()) arrow = a.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->WorldPosition().x, points.back().x, 1e-4) << "the arrow points at it";
    EXPECT_NEAR(arrow->WorldPosition().y, points.back().y, 1e-4);
}

// The offset from the table, expected where a case has no authored target.
const wh::Vec2 BELOW = PlayTutorial::TargetOffset(Pos::Below);

// The cases fix the limits by number. A bar 3.2 wide centred at 2.2 ends 0.6 from the panel and
// leaves the line alone; centred at 1.9 it ends at 0.3 and pushes the rise to -0.5. With the extra
// post, the structure's left end is -0.8 - 0.1 = -0.9, not the seat's 0, so the rise is at -1.7. A
// bar whose underside is at 5.85 lies above a drop point at 4.5 and does not count.
INSTANTIATE_TEST_SUITE_P(
    PlayTutorial, PlayTutorialGuide,
    ::testing::Values(
        GuideCase{"NoTargetTakesTheTable", {}, std::nullopt, BELOW, Start::AtThePanel},
        GuideCase{"AnAuthoredTargetWinsOverTheTable",
                  {},
                  wh::Vec2{0.5f, 4.5f},
                  {0.5f, 4.5f},
                  Start::AtThePanel},
        // A seat over the panel, wider to the right: up beside its left end.
        GuideCase{"ASeatOverThePanelSendsTheLineUpBesideItsLeftEnd",
                  {{{1.5f, 3.3f}, {5.2f, 0.3f}}},
                  wh::Vec2{1.5f, 4.5f},
                  {1.5f, 4.5f},
                  Start::BesideOnTheLeft,
                  1.5f - 2.6f},
        GuideCase{"ASeatOverThePanelSendsTheLineUpBesideItsRightEnd",
                  {{{-1.5f, 3.3f}, {5.2f, 0.3f}}},
                  wh::Vec2{-1.5f, 4.5f},
                  {-1.5f, 4.5f},
                  Start::BesideOnTheRight,
                  -1.5f + 2.6f},
        // Only the seat is over the panel, but the line goes beside the whole structure.
        GuideCase{"BesideTheWholeStructureNotJustThePartInTheWay",
                  {{{1.5f, 3.3f}, {3.0f, 0.3f}}, {{-0.8f, 4.0f}, {0.2f, 0.8f}}},
                  wh::Vec2{1.5f, 4.5f},
                  {1.5f, 4.5f},
                  Start::BesideOnTheLeft,
                  -0.9f},
        GuideCase{"ABarWhoseEndALetterJustClearsKeepsThePanelStart",
                  {{{2.2f, 3.6f}, {3.2f, 0.3f}}},
                  wh::Vec2{2.2f, 4.75f},
                  {2.2f, 4.75f},
                  Start::AtThePanel},
        // The bar's end is 0.3 beside the panel: a letter going up there would catch on it.
        GuideCase{"ABarEndWithinHalfALetterOfThePanelIsInTheWay",
                  {{{1.9f, 3.6f}, {3.2f, 0.3f}}},
                  wh::Vec2{1.9f, 4.75f},
                  {1.9f, 4.75f},
                  Start::BesideOnTheLeft,
                  0.3f},
        GuideCase{"AStructureAboveTheDropPointIsNotInTheWay",
                  {{{0, 6.0f}, {3.0f, 0.3f}}},
                  wh::Vec2{0, 4.5f},
                  {0, 4.5f},
                  Start::AtThePanel},
        // The table's spot under a bar: the line may go straight up to it.
        GuideCase{"TheTablesSpotUnderABarIsNotCrossed",
                  {{{0, 3.6f}, {3.2f, 0.3f}}},
                  std::nullopt,
                  BELOW,
                  Start::AtThePanel}),
    [](const auto& info) { return std::string(info.param.name); });

// The two cameras split the layers between them: if both drew the tutorial's layer the lesson
// would appear twice, and if the tutorial camera drew layer 0 it would repeat the scene over
// itself.
TEST_F(PlayTutorialTest, OnlyTheTutorialCameraDrawsTheTutorialLayer) {
    EXPECT_FALSE(playCamera->DrawsLayer(PlayTutorial::LAYER));
    EXPECT_TRUE(playCamera->DrawsLayer(0));
    EXPECT_TRUE(tutorial->tutorialCamera->DrawsLayer(PlayTutorial::LAYER));
    EXPECT_FALSE(tutorial->tutorialCamera->DrawsLayer(0));
    for (auto& s : tutorial->tutorialSprites->spriteDisplays)
        EXPECT_EQ(s->Layer(), PlayTutorial::LAYER);
    EXPECT_GT(tutorial->tutorialCamera->Depth(), 0) << "over the scene's canvases";
}

}  // namespace
}  // namespace wordhook::test
