/*
 * Builds three stretched image layers under one canvas and switches them through their canvas
 * groups. Register must run before the first scene, since its hook instantiates the template that
 * it registers. The static calls then find the live copy through Instance(), and do nothing but
 * log an error when there is none.
 */
#include "ui/OverlapCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "ui/MyExtensions.h"

namespace wordhook {
namespace {

constexpr float HALF_DARK_ALPHA = 0.5f;

wh::CanvasGroup* Layer(wh::Object* canvas, const char* name, wh::Color color) {
    wh::Image* img = wh::UiFactory::CreateImage(name, canvas, {}, color);
    img->GetObject()->GetComponent<wh::RectTransform>()->Stretch();
    auto* group = img->GetObject()->AddComponent<wh::CanvasGroup>();
    // Hidden while still in the template, so a fresh copy neither covers the scene nor takes its
    // input.
    MyExtensions::Hide(group);
    return group;
}

wh::Object* BuildTemplate(wh::Object* parent) {
    wh::Object* root = wh::UiFactory::CreateCanvas(OverlapCanvas::TEMPLATE_NAME,
                                                   wh::Canvas::OVERLAY_SORT_ORDER, parent);
    auto* oc = root->AddComponent<OverlapCanvas>();
    oc->black = Layer(root, "black", wh::Color::Black());
    // The half-darkness sits in the image colour, so Show can set this group's alpha to 1 as for
    // the other layers.
    oc->blackHalf = Layer(root, "blackHalf", {0, 0, 0, HALF_DARK_ALPHA});
    oc->clear = Layer(root, "clear", wh::Color::Clear());
    return root;
}

OverlapCanvas* LiveOverlay() {
    OverlapCanvas* oc = OverlapCanvas::Instance();
    if (!oc) wh::Log::Error("OverlapCanvas used before it was initialised");
    return oc;
}

}  // namespace

void OverlapCanvas::Register(wh::Runtime& rt) {
    rt.RegisterTemplate(TEMPLATE_NAME, BuildTemplate);
    rt.AddBeforeFirstSceneHook(Initialize);
}

void OverlapCanvas::Initialize() {
    wh::Object* copy = wh::Runtime::Get().Instantiate(TEMPLATE_NAME);
    // A null copy is skipped here; later calls then log through LiveOverlay.
    if (copy) wh::Object::DontDestroyOnLoad(copy);
}

void OverlapCanvas::ShowBlack() {
    if (auto* oc = LiveOverlay()) MyExtensions::Show(oc->black);
}

void OverlapCanvas::ShowBlackHalf() {
    if (auto* oc = LiveOverlay()) MyExtensions::Show(oc->blackHalf);
}

void OverlapCanvas::ShowClear() {
    if (auto* oc = LiveOverlay()) MyExtensions::Show(oc->clear);
}

void OverlapCanvas::HideAll() {
    if (auto* oc = LiveOverlay()) {
        MyExtensions::Hide(oc->black);
        MyExtensions::Hide(oc->blackHalf);
        MyExtensions::Hide(oc->clear);
    }
}

}  // namespace wordhook
