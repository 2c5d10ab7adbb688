// The fade step, the clock an animation runs on, and the colour a pause puts back.
#include "tests/ui/TweenSceneFixture.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "ui/TweenUI.h"

#include <gtest/gtest.h>

using namespace wordhook;
using P = TweenUI::TweenParam;
using wh::Color;

namespace {

const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1};

class TweenUIClock : public TweenSceneFixture {
  protected:
    wh::Image* NewImage(Color c) { return wh::UiFactory::CreateImage("img", canvas, {}, c); }
};

TEST_F(TweenUIClock, FadeMovesOnlyTheAlphaToItsValueWithTheStepsEase) {
    struct Case {
        const char* name;
        wh::Ease ease;
        float halfway;  // alpha after half of the step
    };
    // From alpha 1 to 0.2 the fade covers 0.8. Half way, linear has done half of that, 1 - 0.4 =
    // 0.6; in-quad has done 0.5 squared, a quarter, so 1 - 0.2 = 0.8.
    const Case cases[] = {{"linear", wh::Ease::Linear, 0.6f}, {"in-quad", wh::Ease::InQuad, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wh::Image* img = NewImage(RED);
        TweenUI* t = Add(img->GetObject(), {P{TweenType::Fade, 0.2f, 1.0f, c.ease}});
        EXPECT_FLOAT_EQ(t->sequence.Duration(), 1.0f);
        Frames(30);
        EXPECT_NEAR(img->GetColor().a, c.halfway, 1e-3);
        EXPECT_EQ(img->GetColor().r, 1.0f) << "the colour itself stays";
        EXPECT_EQ(img->GetColor().g, 0.0f);
        Frames(30);
        EXPECT_NEAR(img->GetColor().a, 0.2f, 1e-4) << "absolute: ends at the step's value";
        Frames(30);
        EXPECT_NEAR(img->GetColor().a, 0.2f, 1e-4) << "and stays there";
        wh::Object::Destroy(img->GetObject());
        Frames(1);
    }
}

// A one-second move of 60 units, watched for half a second of frames.
TEST_F(TweenUIClock, OnlyARealTimeAnimationIgnoresTheTimeScale) {
    struct Case {
        bool realtime;
        double timeScale;
        float moved;
    };
    // Thirty frames are half a second, or 30 of the 60 units. At scale 0.5 the game clock advances
    // a quarter of a second, which gives 15; the real-time rows give 30 at any scale.
    const Case cases[] = {{false, 1, 30}, {false, 0, 0}, {false, 0.5, 15},
                          {true, 1, 30},  {true, 0, 30}, {true, 0.5, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "real time " << c.realtime << ", scale " << c.timeScale);
        // Set before the animation is added, and anew for each case, because the runtime keeps the
        // scale of the case before.
        rt.SetTimeScale(c.timeScale);
        wh::Object* o = wh::UiFactory::CreateElement("mover", canvas);
        Add(o, {P{TweenType::MoveHorizontal, 60, 1.0f, wh::Ease::Linear}}, true, false, c.realtime);
        Frames(30);
        EXPECT_NEAR(wh::RectTransform::Of(o)->AnchoredPosition().x, c.moved, 1e-3);
        wh::Object::Destroy(o);
        Frames(1);
    }
}

TEST_F(TweenUIClock, PausePutsBackTheColourCapturedAtTheLastPlay) {
    wh::Image* img = NewImage(RED);
    // Auto-play starts the animation at creation, which is when red is captured.
    TweenUI* t = Add(img->GetObject(), {P{TweenType::Fade, 0, 1.0f, wh::Ease::Linear}});
    Frames(30);
    ASSERT_NEAR(img->GetColor().a, 0.5f, 1e-3) << "half faded";
    t->Pause();
    EXPECT_EQ(img->GetColor(), RED) << "back to the colour at creation";
    Frames(10);
    EXPECT_EQ(img->GetColor(), RED) << "and the fade stays paused";

    img->SetColor(BLUE);
    t->Play();  // resumes where it was paused and captures blue as the default
    EXPECT_EQ(t->defaultColor, BLUE);
    Frames(15);
    // The fade keeps its own path from 1 to 0 and doesn't start over from blue's alpha: 30 frames
    // before the pause and 15 after it make 0.75 of the step, so 0.25 is left. A restart would
    // show 0.75 here.
    EXPECT_NEAR(img->GetColor().a, 0.25f, 1e-3) << "the fade went on from half way";
    t->Pause();
    EXPECT_EQ(img->GetColor(), BLUE);
}

}  // namespace
