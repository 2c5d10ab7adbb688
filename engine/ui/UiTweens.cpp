/*
 * Builds each tween from a getter and a setter that capture the raw element pointer, then ties it
 * to that element with SetTarget. The lambdas don't own the element, so a new tween here needs the
 * same SetTarget call.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace wh {

Tween TweenAnchoredPosition(RectTransform* rt, Vec2 end, float duration) {
    Tween t = Tween::Vector2([rt] { return rt->AnchoredPosition(); },
                             [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, end, duration);
    return t.SetTarget(rt);
}

Tween TweenAnchoredPosX(RectTransform* rt, float end, float duration) {
    Tween t = Tween::Float([rt] { return rt->AnchoredPosition().x; },
                           [rt](float v) {
                               // Reads y afresh at each step, so an x tween and a y tween can run
                               // on the same element without undoing each other.
                               rt->SetAnchoredPosition({v, rt->AnchoredPosition().y});
                           },
                           end, duration);
    return t.SetTarget(rt);
}

Tween TweenAnchoredPosY(RectTransform* rt, float end, float duration) {
    Tween t = Tween::Float([rt] { return rt->AnchoredPosition().y; },
                           [rt](float v) {
                               rt->SetAnchoredPosition({rt->AnchoredPosition().x, v});
                           },
                           end, duration);
    return t.SetTarget(rt);
}

Tween TweenColor(Graphic* g, Color end, float duration) {
    Tween t = Tween::ColorTo([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end,
                             duration);
    return t.SetTarget(g);
}

Tween TweenFade(Graphic* g, float end, float duration) {
    Tween t = Tween::Float([g] { return g->GetColor().a; },
                           [g](float a) {
                               // Takes the current colour at each step, so red, green and blue
                               // changes made during the fade survive. A TweenColor running
                               // alongside also writes alpha, and the later write wins.
                               Color c = g->GetColor();
                               c.a = a;
                               g->SetColor(c);
                           },
                           end, duration);
    return t.SetTarget(g);
}

// Changes only the group's own alpha; the UI walk multiplies it into the elements below, whose
// colours stay as they are.
Tween TweenFade(CanvasGroup* group, float end, float duration) {
    Tween t = Tween::Float([group] { return group->Alpha(); },
                           [group](float a) { group->SetAlpha(a); }, end, duration);
    return t.SetTarget(group);
}

}  // namespace wh
