// The play scene's small motions: a failure shakes the view, bounded and back at rest, once
// per failure; the counter pops as it rises.
#include "PlayFixture.h"

#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"
#include "progress/StageListData.h"

#include <algorithm>
#include <cmath>

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

// The play fixture with the tweens stepped each frame, as in the game.
class PlayMotion : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        wh::TweenEngine::Get().KillAll();
        wh::TweenEngine::Get().Install(*rt);
    }
    void TearDown() override {
        wh::TweenEngine::Get().KillAll();
        PlayFixture::TearDown();
    }
};

TEST_F(PlayMotion, AFailureShakesTheViewBoundedAndBackAtRest) {
    wh::Object* view = wh::Object::Create("camera");
    view->SetLocalPosition({0.5f, 1, -10});
    gm->targetCamera = view->AddComponent<wh::Camera>()->HandleAs<wh::Camera>();
    const wh::Vec3 rest = view->LocalPosition();
    GameManager::OnFailed();
    ASSERT_TRUE(gm->isFailed);
    float most = 0;
    const float bound = GameManager::SHAKE_UNITS * std::sqrt(1 + 0.6f * 0.6f);
    for (int i = 0; i < int(GameManager::SHAKE_SECONDS * 60) + 2; ++i) {
        rt->Frame();
        wh::Vec3 d = view->LocalPosition() - rest;
        EXPECT_EQ(d.z, 0) << "the view only moves across the screen";
        most = std::max(most, d.Length());
        GameManager::OnFailed();  // reported every frame while the letter lies below the line
    }
    EXPECT_GT(most, GameManager::SHAKE_UNITS / 4) << "it shook";
    EXPECT_LE(most, bound + 1e-5f) << "and never further than the bound";
    EXPECT_EQ(view->LocalPosition(), rest) << "exactly where it was, and not shaken again";
}

TEST_F(PlayMotion, TheCounterPopsWhenALetterComesToHang) {
    static const StageData stage;  // a stage set up: the frame step runs
    gm->stageData = &stage;
    wh::Object* label = wh::Object::Create("touchCountText");
    gm->touchCountText = label->AddComponent<wh::Text>()->HandleAs<wh::Text>();
    Hook({0, 0});
    gm->panelNum = 1;
    rt->Frame();
    ASSERT_EQ(gm->touchCountText->GetText(), "0/1");
    EXPECT_EQ(label->LocalScale().x, 1) << "nothing hangs yet: no pop";
    AlphabetObject* a = Piece({0, 0.6f});
    a->body->SetGravityScale(0);
    Check();
    rt->Frame();
    ASSERT_EQ(gm->touchCountText->GetText(), "1/1");
    EXPECT_GT(label->LocalScale().x, 1.1f) << "one letter hangs: the counter pops";
    for (int i = 0; i < int(GameManager::COUNTER_POP_SECONDS * 60) + 2; ++i) rt->Frame();
    EXPECT_FLOAT_EQ(label->LocalScale().x, 1) << "and is back to its size";
}

}  // namespace
