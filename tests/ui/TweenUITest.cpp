/*
 * Runs authored animation steps on UI and plain objects, advances the runtime by a fixed number of
 * frames and compares the result with positions worked out by hand. A component is built with its
 * steps in place, turns them into one sequence, and Play captures the object's current state,
 * which Pause later puts back. Sixty frames are one second, so frame counts convert directly into
 * places within a step. Showing a canvas group also plays the active animations beneath it.
 */
#include "tests/ui/TweenSceneFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "ui/MyExtensions.h"
#include "ui/TweenUI.h"

#include <gtest/gtest.h>

using namespace wordhook;
using P = TweenUI::TweenParam;

namespace {
using TweenUITest = TweenSceneFixture;

// Moves are offsets from where the object stands, so UP and DOWN cancel out and a loop of the
// three can repeat without drifting.
const P UP{TweenType::MoveVertical, 20, 0.5f, wh::Ease::Linear};
const P WAIT{TweenType::Wait, 0, 1.0f, wh::Ease::Unset};
const P DOWN{TweenType::MoveVertical, -20, 0.5f, wh::Ease::Linear};
}  // namespace

TEST_F(TweenUITest, BobsUpAndDownEndlesslyReturningEachCycle) {
    wh::Object* badge =
        wh::UiFactory::CreateImage("badge", canvas, {}, wh::Color::White(), {0, 100})->GetObject();
    TweenUI* t = Add(badge, {UP, WAIT, DOWN}, true, true);
    EXPECT_FLOAT_EQ(t->sequence.Duration(), 2.0f);
    // The cycle is 0.5 up, 1 waiting and 0.5 down. After 1 second the badge is in the wait at 100
    // + 20; after 2 it is back at 100; a quarter second later it is half way up, at 110.
    Frames(60);
    EXPECT_NEAR(Rect(badge)->AnchoredPosition().y, 120, 1e-3);
    Frames(60);
    EXPECT_NEAR(Rect(badge)->AnchoredPosition().y, 100, 1e-3);
    Frames(15);
    EXPECT_NEAR(Rect(badge)->AnchoredPosition().y, 110, 1e-3);
    // Taking off the 15 frames just run makes the check land on the end of a cycle, where an error
    // that builds up with each repeat would show.
    Frames(600 - 15);
    EXPECT_NEAR(Rect(badge)->AnchoredPosition().y, 100, 1e-3)
        << "back at its start after ten cycles";
}

TEST_F(TweenUITest, FadeOnAPlainObjectAddsNothing) {
    wh::Object* plain = wh::Object::Create("plain");
    TweenUI* t = Add(plain, {P{TweenType::Fade, 0, 3.0f, {}}, UP});
    // The 3 second fade takes no time at all; if it left a gap, the move wouldn't have begun by
    // frame 40.
    EXPECT_FLOAT_EQ(t->sequence.Duration(), 0.5f);
    EXPECT_EQ(t->uiRect, nullptr);
    Frames(40);
    EXPECT_NEAR(plain->WorldPosition().y, 20, 1e-3) << "plain objects move in world units";
}

TEST_F(TweenUITest, PauseBeforePlayDoesNothingAndPauseResetsToDefaults) {
    wh::Image* img = wh::UiFactory::CreateImage("img", canvas, {}, {1, 0, 0, 1}, {0, 0});
    wh::Object* o = img->GetObject();
    TweenUI* t = Add(o,
                     {P{TweenType::MoveHorizontal, 100, 1, wh::Ease::Linear},
                      P{TweenType::Scale, 2, 1, {}}, P{TweenType::Fade, 0, 1, {}}},
                     false);
    // Moved away from its creation place, so a pause that reset to the state at creation would be
    // caught.
    Rect(o)->SetAnchoredPosition({5, 5});
    t->Pause();
    EXPECT_EQ(Rect(o)->AnchoredPosition(), wh::Vec2(5, 5)) << "not reset before any Play";
    Frames(10);
    EXPECT_EQ(Rect(o)->AnchoredPosition(), wh::Vec2(5, 5)) << "not auto-played";

    t->Play();
    EXPECT_EQ(t->defaultPosition, wh::Vec3(5, 5, 0)) << "Play captures the defaults";
    Frames(90);  // inside the scale step
    EXPECT_GT(o->LocalScale().x, 1.1f);
    // The move starts from the place held at Play, 5 + 100, and stays finished while the next step
    // scales. At 1.5 seconds the fade hasn't begun.
    EXPECT_NEAR(Rect(o)->AnchoredPosition().x, 105, 1e-3);
    t->Pause();
    EXPECT_EQ(Rect(o)->AnchoredPosition(), wh::Vec2(5, 5));
    EXPECT_EQ(o->LocalScale(), wh::Vec3(1, 1, 1));
    EXPECT_EQ(img->GetColor(), (wh::Color{1, 0, 0, 1}));
    Frames(30);
    EXPECT_EQ(o->LocalScale(), wh::Vec3(1, 1, 1)) << "stays paused";
}

TEST_F(TweenUITest, RotateIsRelativeAndRealTimeRunsUnderTimeScaleZero) {
    wh::Object* o = wh::UiFactory::CreateElement("spinner", canvas);
    o->SetLocalRotation(wh::Quat::FromZ(10));
    Add(o, {P{TweenType::Rotate, 90, 0.5f, wh::Ease::Linear}}, true, false, true);
    // With the game clock stopped, the turn from 10 by 90 to 100 can come from real time alone.
    rt.SetTimeScale(0);
    Frames(40);
    EXPECT_NEAR(o->LocalRotation().ZDegrees(), 100, 1e-2);
}

TEST_F(TweenUITest, WithoutAGraphicTheCapturedColourIsWhiteAndPauseSetsNone) {
    wh::Object* o = wh::UiFactory::CreateElement("bare", canvas);
    TweenUI* t = Add(o, {UP});
    EXPECT_EQ(t->defaultColor, wh::Color::White());
    Frames(5);
    t->Pause();
    EXPECT_EQ(o->GetComponent<wh::Graphic>(), nullptr);
}

TEST_F(TweenUITest, UnknownStepTypeIsSkippedWithAWarning) {
    // Must exist before the animation is added, because the warning is logged while the sequence
    // is being built.
    wh::LogCapture log;
    wh::Object* o = wh::UiFactory::CreateElement("odd", canvas);
    TweenUI* t = Add(o, {P{TweenType(42), 1, 5, {}}, UP});
    EXPECT_FLOAT_EQ(t->sequence.Duration(), 0.5f);
    EXPECT_EQ(log.Count(wh::LogLevel::Warning, "unknown step type 42"), 1);
}

TEST_F(TweenUITest, ShowPlaysOnlyActiveAnimationsAndAgainOnEveryShow) {
    wh::Object* panel = wh::UiFactory::CreateElement("panel", canvas);
    auto* group = panel->AddComponent<wh::CanvasGroup>();
    wh::Object* on = wh::UiFactory::CreateElement("on", panel);
    wh::Object* off = wh::UiFactory::CreateElement("off", panel);
    TweenUI* a = Add(on, {UP}, false);
    TweenUI* b = Add(off, {UP}, false);
    off->SetActive(false);
    MyExtensions::Show(group);
    EXPECT_TRUE(a->isPlay);
    // Show passes over the inactive object, which is why its position is still 0 at the end.
    EXPECT_FALSE(b->isPlay);
    Frames(40);
    EXPECT_NEAR(Rect(on)->AnchoredPosition().y, 20, 1e-3);
    EXPECT_TRUE(a->sequence.IsComplete());
    MyExtensions::Show(group);  // a finished animation restarts from its start
    Frames(15);
    // Half way through a fresh run from 0. Going on from the finished position would give 30 here.
    EXPECT_NEAR(Rect(on)->AnchoredPosition().y, 10, 1e-3);
    Frames(25);
    EXPECT_NEAR(Rect(on)->AnchoredPosition().y, 20, 1e-3);
    EXPECT_EQ(Rect(off)->AnchoredPosition().y, 0);
}

TEST_F(TweenUITest, DestroyingTheObjectKillsItsSequence) {
    wh::Object* o = wh::UiFactory::CreateElement("gone", canvas);
    // A looping sequence never completes, so it can't become inactive just by running out.
    TweenUI* t = Add(o, {UP}, true, true);
    // The handle is copied out first, because the component goes away with its object.
    wh::Sequence seq = t->sequence;
    Frames(3);
    wh::Object::Destroy(o);
    Frames(3);
    EXPECT_FALSE(seq.IsActive());
}
