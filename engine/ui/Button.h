#pragma once
// A button: a click notice when pressed and released over it while interactable (its own
// flag and every fading group above it), and tint feedback on its target graphic (the
// graphic on the same object unless set): normal, pressed, disabled.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTypes.h"

namespace wh {

class Button : public Component, public PointerHandler {
  public:
    static constexpr Color NORMAL_TINT = {1, 1, 1, 1};
    static constexpr Color PRESSED_TINT = {0.78f, 0.78f, 0.78f, 1};
    static constexpr Color DISABLED_TINT = {0.78f, 0.78f, 0.78f, 0.5f};

    /// Listeners run on every click.
    UiEvent<> onClick;
    /// Told of every click of every button, before its listeners (the game's click sound);
    /// one for the whole run, nullptr for none. Main thread.
    static inline void (*clickHook)(const Button&) = nullptr;
    /// Whether the click hook hears this button (off for a button whose action answers with
    /// a sound of its own).
    bool hookedClick = true;

    /// The button's own interactable flag.
    bool Interactable() const { return interactable_; }
    /// Sets the own flag and refreshes the tint.
    void SetInteractable(bool on);
    /// Own flag and every fading group above.
    bool IsInteractable() const;
    /// The graphic that shows the tint (nullptr: the one on this object).
    void SetTargetGraphic(Graphic* g);
    /// The graphic that shows the tint, or nullptr.
    Graphic* TargetGraphic() const;
    /// Clicks as a pointer would (when interactable); the driver's tap goes through routing.
    void Click();

    bool HandlesPress() const override { return true; }
    bool HandlesClick() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void Awake() override { RefreshTint(); }
    void OnEnable() override { pressed_ = false, RefreshTint(); }

  private:
    void RefreshTint();
    bool interactable_ = true;
    bool pressed_ = false;
    Handle<Graphic> target_;
};

}  // namespace wh
