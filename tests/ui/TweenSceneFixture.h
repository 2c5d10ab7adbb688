#pragma once
// A started runtime with the tween engine and one canvas, for tests of animated UI.
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "ui/TweenUI.h"

#include <gtest/gtest.h>

#include <vector>

namespace wordhook {

class TweenSceneFixture : public ::testing::Test {
  protected:
    using P = TweenUI::TweenParam;

    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        wh::TweenEngine::Get().Install(rt);
        rt.Start();
        canvas = wh::UiFactory::CreateCanvas("Canvas");
    }
    void TearDown() override { wh::TweenEngine::Get().KillAll(); }  // the pool is process-wide
    // Builds the component as authored data would: fields first, then its creation hook.
    TweenUI* Add(wh::Object* o, std::vector<P> steps, bool autoPlay = true, bool loop = false,
                 bool realtime = false) {
        rt.BeginBuild();
        auto* t = o->AddComponent<TweenUI>();
        t->tweenParams = std::move(steps);
        t->autoPlay = autoPlay;
        t->loop = loop;
        t->isRealtime = realtime;
        rt.EndBuild();
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame();
    }
    wh::RectTransform* Rect(wh::Object* o) { return wh::RectTransform::Of(o); }
    wh::Runtime rt;
    wh::Object* canvas = nullptr;
};

}  // namespace wordhook
