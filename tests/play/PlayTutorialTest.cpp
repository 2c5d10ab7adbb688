#include "TrayFixture.h"

#include "engine/render/RenderComponents.h"
#include "play/HookObject.h"
#include "play/PlayTutorial.h"
#include "play/TutorialLine.h"
#include "skins/SpriteColorGroup.h"

namespace wordhook::test {
namespace {

using Pos = HookObject::TutorialPos;

class PlayTutorialTest : public TrayFixture {
  protected:
    void SetUp() override {
        TrayFixture::SetUp();
        wh::TweenEngine::Get().KillAll();
        wh::Object* camObj = wh::Object::Create("targetCamera");
        camObj->SetLocalPosition({0, 0, -20});
        playCamera = camObj->AddComponent<wh::Camera>();
        skin.countTextColor = {0.2f, 0.3f, 0.4f, 1};
        Fill("CAT");
        tutorial = BuildPlayTutorial(*playCamera, tray);
    }
    void TearDown() override {
        wh::TweenEngine::Get().KillAll();
        TrayFixture::TearDown();
    }
    HookObject* Hook(Pos pos, wh::Vec3 at = {}) {
        wh::Object* o = wh::Object::Create("hook");
        o->SetLocalPosition(at);
        auto* h = o->AddComponent<HookObject>();
        h->tutorialPos = pos;
        return h;
    }
    bool SpritesActive() const { return tutorial->tutorialSprites->GetObject()->ActiveSelf(); }
    bool CameraActive() const { return tutorial->tutorialCamera->GetObject()->ActiveSelf(); }
    float Alpha() const { return tutorial->tutorialSprites->Color().a; }
    std::vector<std::string> ActiveArrows() const {
        std::vector<std::string> names;
        for (auto& a : tutorial->tutorialArrows)
            if (a->ActiveSelf()) names.push_back(a->Name());
        return names;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame();
    }

    wh::Camera* playCamera = nullptr;
    PlayTutorial* tutorial = nullptr;
};

TEST_F(PlayTutorialTest, EveryTutorialPosButNoneHasOneArrowNamedAfterIt) {
    std::vector<std::string> names;
    for (auto& a : tutorial->tutorialArrows) names.push_back(a->Name());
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
    EXPECT_GT(Alpha(), 0.5f);
    EXPECT_LT(Alpha(), 1) << "still fading after one second";
    EXPECT_EQ(tutorial->tutorialLine->lineRenderer->GetColor(), tutorial->tutorialSprites->Color())
        << "the line fades with the sprites";
    Frames(62);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    for (auto& s : tutorial->tutorialSprites->spriteDisplays)
        EXPECT_EQ(s->GetColor(), (wh::Color{0.2f, 0.3f, 0.4f, 1})) << "every sprite takes it";
}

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
    tutorial->Setup(true, skin, nullptr);
    EXPECT_FALSE(SpritesActive());
    EXPECT_FALSE(CameraActive());
}

TEST_F(PlayTutorialTest, ATouchMidFadeHidesTheSpritesAtOnceButNotTheCamera) {
    tutorial->Setup(true, skin, Hook(Pos::Below));
    Frames(30);
    tutorial->Hide();
    EXPECT_FALSE(SpritesActive());
    EXPECT_TRUE(CameraActive());
}

TEST_F(PlayTutorialTest, TheGuideLineRunsFromTheFirstPanelToWhereTheLetterGoes) {
    HookObject* hook = Hook(Pos::Below, {1, -0.5f, 0});
    tutorial->Setup(true, skin, hook);
    const auto& points = tutorial->tutorialLine->lineRenderer->Positions();
    ASSERT_EQ(points.size(), 12u);
    wh::Vec2 target = wh::Vec2{1, -0.5f} + PlayTutorial::TargetOffset(Pos::Below);
    EXPECT_NEAR(points.back().x, target.x, 1e-4);
    EXPECT_NEAR(points.back().y, target.y, 1e-4);
    wh::Vec3 onScreen = tutorial->tutorialCamera->WorldToScreenPoint(points.front());
    wh::Rect panel = wh::RectTransform::Of(tray->panelObjects[0]->GetObject())->ScreenRect();
    EXPECT_NEAR(onScreen.x, panel.x + panel.w / 2, 0.5f) << "the line leaves the first panel";
    EXPECT_NEAR(onScreen.y, panel.y, 0.5f) << "from its top edge";
}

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
