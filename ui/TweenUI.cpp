/*
 * Turns the authored steps into one sequence in Awake, then plays or pauses it as a whole. Awake
 * looks up uiRect first, because building steps and capturing defaults both branch on it: anchored
 * position and graphic colour with a rect, world position without. Play records the object's pose,
 * and Pause writes it back.
 */
#include "ui/TweenUI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace wordhook {

void TweenUI::Awake() {
    sequence = wh::Sequence::Create();
    sequence.SetAutoKill(false).SetTarget(this);
    uiRect = wh::RectTransform::Of(GetObject());
    // The list is read only here, so editing tweenParams after Awake leaves the built sequence
    // unchanged.
    for (const TweenParam& p : tweenParams) AppendTween(p);
    SetDefaultParam();
    sequence.SetUpdate(isRealtime);
    if (loop) sequence.SetLoops(-1, wh::LoopType::Restart);
    if (autoPlay)
        Play();
    else
        sequence.Pause();
}

// Auto-kill is off, so finishing does not kill the sequence; it has to be ended together with the
// component it animates.
void TweenUI::OnDestroy() {
    sequence.Kill();
}

void TweenUI::AppendTween(const TweenParam& p) {
    wh::Object* o = GetObject();
    wh::Tween t;
    switch (p.tweenType) {
        case TweenType::MoveVertical:
            t = uiRect ? wh::TweenAnchoredPosY(uiRect, p.value, p.duration)
                       : wh::TweenPositionY(o, p.value, p.duration);
            // Relative: from y = 10, a value of 50 ends at 60, not at 50.
            t.SetRelative();
            break;
        case TweenType::MoveHorizontal:
            t = uiRect ? wh::TweenAnchoredPosX(uiRect, p.value, p.duration)
                       : wh::TweenPositionX(o, p.value, p.duration);
            t.SetRelative();
            break;
        case TweenType::Rotate:
            t = wh::TweenLocalRotation(o, {0, 0, p.value}, p.duration);
            t.SetRelative();
            break;
        case TweenType::Scale:
            // Not relative, unlike moving and turning: a value of 1.2 ends at scale 1.2 whatever
            // the scale was before.
            t = wh::TweenLocalScale(o, {p.value, p.value, p.value}, p.duration);
            break;
        case TweenType::Wait:
            // An interval has no tween, so this returns before the shared ease and append below.
            sequence.AppendInterval(p.duration);
            return;
        case TweenType::Fade: {
            if (!uiRect) return;  // plain objects have no graphic colour to fade
            auto* g = o->GetComponent<wh::Graphic>();
            if (!g) {
                wh::Log::Warning("TweenUI on \"{}\": Fade needs a graphic; step skipped",
                                 o->Path());
                return;
            }
            t = wh::TweenFade(g, p.value, p.duration);
            break;
        }
        default:
            wh::Log::Warning("TweenUI on \"{}\": unknown step type {}; skipped", o->Path(),
                             int(p.tweenType));
            return;
    }
    t.SetEase(p.ease);
    sequence.Append(t);
}

void TweenUI::SetDefaultParam() {
    wh::Object* o = GetObject();
    defaultScale = o->LocalScale();
    defaultRotate = o->LocalRotation();
    if (uiRect) {
        wh::Vec2 p = uiRect->AnchoredPosition();
        defaultPosition = {p.x, p.y, 0};
        auto* g = o->GetComponent<wh::Graphic>();
        // White only fills the field when there is no graphic; Pause then sets no colour.
        defaultColor = g ? g->GetColor() : wh::Color::White();
    } else {
        defaultPosition = o->WorldPosition();
    }
}

void TweenUI::Play() {
    isPlay = true;
    sequence.Play();
    // Captured anew on each Play, so Pause goes back to the pose read here, not the one from
    // Awake.
    SetDefaultParam();
}

void TweenUI::Pause() {
    // Before the first Play this leaves both sequence and object untouched.
    if (!isPlay) return;
    sequence.Pause();
    wh::Object* o = GetObject();
    if (uiRect) {
        uiRect->SetAnchoredPosition({defaultPosition.x, defaultPosition.y});
        if (auto* g = o->GetComponent<wh::Graphic>()) g->SetColor(defaultColor);
    } else {
        o->SetWorldPosition(defaultPosition);
    }
    o->SetLocalScale(defaultScale);
    o->SetLocalRotation(defaultRotate);
}

}  // namespace wordhook
