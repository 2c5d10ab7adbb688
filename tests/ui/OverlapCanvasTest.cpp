/*
 * Checks a full-screen overlay that is registered before the runtime starts, lives in the
 * persistent scene and so survives a scene change. Static calls show its layers one by one or hide
 * them together, and the tests read both the alpha and the input blocking of each layer. The last
 * test covers the singleton base on its own, with a tiny component in place of the overlay.
 */
#include "base/SingletonComponent.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "ui/OverlapCanvas.h"

#include <gtest/gtest.h>

using namespace wordhook;

namespace {
class OverlapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.RegisterScene("Logo", 0, [](wh::Scene&) { wh::UiFactory::CreateCanvas("SceneCanvas"); });
        rt.RegisterScene("GameScene", 1, [](wh::Scene&) {});
        wh::UiSystem::Install(rt);
        OverlapCanvas::Register(rt);
        rt.Start();
    }
    // Shown and Hidden each need both properties to agree, so a layer that is invisible but still
    // catches input counts as neither.
    bool Shown(wh::CanvasGroup* g) { return g->Alpha() == 1 && g->BlocksRaycasts(); }
    bool Hidden(wh::CanvasGroup* g) { return g->Alpha() == 0 && !g->BlocksRaycasts(); }
    wh::Runtime rt;
};

struct Single : SingletonComponent<Single> {};
}  // namespace

TEST_F(OverlapTest, CreatedBeforeTheFirstSceneAndKeptAcrossScenes) {
    OverlapCanvas* oc = OverlapCanvas::Instance();
    ASSERT_NE(oc, nullptr);
    EXPECT_EQ(oc->GetObject()->GetScene(), &rt.PersistentScene());
    EXPECT_TRUE(Hidden(oc->black) && Hidden(oc->blackHalf) && Hidden(oc->clear));
    rt.LoadScene("GameScene");
    rt.Frame();
    EXPECT_EQ(OverlapCanvas::Instance(), oc);
    EXPECT_TRUE(oc->GetObject()->Live());
}

TEST_F(OverlapTest, ShowEachLayerAndHideAll) {
    OverlapCanvas* oc = OverlapCanvas::Instance();
    OverlapCanvas::ShowBlack();
    EXPECT_TRUE(Shown(oc->black));
    EXPECT_TRUE(Hidden(oc->blackHalf));
    OverlapCanvas::ShowBlackHalf();
    OverlapCanvas::ShowClear();
    // Showing one layer leaves the others as they are; black is still up after two more calls.
    EXPECT_TRUE(Shown(oc->black) && Shown(oc->blackHalf) && Shown(oc->clear));
    EXPECT_EQ(wh::UiEventSystem::TopmostHit({540, 960})->Name(), "clear") << "above every scene";
    OverlapCanvas::HideAll();
    EXPECT_TRUE(Hidden(oc->black) && Hidden(oc->blackHalf) && Hidden(oc->clear));
    EXPECT_EQ(wh::UiEventSystem::TopmostHit({540, 960}), nullptr);
    EXPECT_EQ(oc->black->GetObject()->GetComponent<wh::Image>()->GetColor(), wh::Color::Black());
}

TEST_F(OverlapTest, SingletonLatestWinsAnyDestructionEmpties) {
    wh::Object* a = wh::Object::Create("a");
    Single* first = a->AddComponent<Single>();
    EXPECT_EQ(Single::Instance(), first);
    Single* second = wh::Object::Create("b")->AddComponent<Single>();
    EXPECT_EQ(Single::Instance(), second);
    // The slot holds the second component, yet destroying the first clears it: the code that
    // empties it doesn't ask whose pointer is stored. The test runs a frame before it looks.
    wh::Object::Destroy(a);
    rt.Frame();
    EXPECT_EQ(Single::Instance(), nullptr) << "destroying the earlier one empties it";
}
