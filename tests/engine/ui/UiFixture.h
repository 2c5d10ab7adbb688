/*
 * Gives UI tests a started runtime with a canvas, plus helpers that make boxes, read screen
 * rectangles and play pointer gestures. Scenes are registered and the tween and UI hooks installed
 * before the runtime starts, and the canvas is created after it. The gestures call the event
 * system directly and run no frames, so a test must call rt.Frame() itself when time has to pass.
 */
#pragma once
// A running runtime with one scene canvas, the UI and tween hooks installed.
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace whtest {

// Uses non-fatal checks, so one call reports each side that is off.
inline void ExpectRect(const wh::Rect& r, float x, float y, float w, float h,
                       const char* what = "") {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.w, w, 1e-3) << what;
    EXPECT_NEAR(r.h, h, 1e-3) << what;
}

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        rt.RegisterScene("T", 1, [](wh::Scene&) {});
        wh::TweenEngine::Get().Install(rt);
        wh::UiSystem::Install(rt);
        rt.Start();
        canvas = wh::UiFactory::CreateCanvas("Canvas");
    }
    wh::Image* Box(const char* name, wh::Object* parent, wh::Vec2 pos, wh::Vec2 size) {
        return wh::UiFactory::CreateImage(name, parent, {}, wh::Color::White(), pos, size);
    }
    wh::Rect ScreenRectOf(wh::Component* c) {
        return wh::RectTransform::Of(c->GetObject())->ScreenRect();
    }
    void Tap(wh::Vec2 p) {
        wh::UiEventSystem::PointerDown(0, p);
        wh::UiEventSystem::PointerUp(0, p);
    }
    // Moves in equal steps and ends exactly on the target: from x 700 to 400 in 5 steps gives 640,
    // 580, 520, 460, 400. With zero steps, only the press and release are sent.
    void Drag(wh::Vec2 from, wh::Vec2 to, int steps = 5) {
        wh::UiEventSystem::PointerDown(0, from);
        for (int i = 1; i <= steps; ++i)
            wh::UiEventSystem::PointerMove(0, from + (to - from) * (float(i) / float(steps)));
        wh::UiEventSystem::PointerUp(0, to);
    }
    // The test framework builds a new fixture object per test, so no runtime state held here
    // carries over.
    wh::Runtime rt;
    wh::Object* canvas = nullptr;
};

}  // namespace whtest
