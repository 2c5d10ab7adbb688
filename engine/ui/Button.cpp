/*
 * Gates clicks by the button's own flag and the CanvasGroups above it, and repaints the tint when
 * the own flag, the press state or the target graphic is set.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace wh {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    RefreshTint();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    for (const Object* o = GetObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* g = c->As<CanvasGroup>(); g && g->Enabled() && !g->Interactable())
                return false;
    return true;
}

void Button::SetTargetGraphic(Graphic* g) {
    target_ = g ? g->HandleAs<Graphic>() : Handle<Graphic>{};
    RefreshTint();
}

Graphic* Button::TargetGraphic() const {
    if (target_.Raw()) return target_.Get();
    return GetObject()->GetComponent<Graphic>();
}

void Button::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Disabled outranks pressed, and only the own flag counts here; groups above do not change the
    // tint.
    g->SetTint(!interactable_ ? DISABLED_TINT : pressed_ ? PRESSED_TINT : NORMAL_TINT);
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (clickHook && hookedClick) clickHook(*this);
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    // There is no interactable check, so a button disabled while held does not stay pressed.
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace wh
