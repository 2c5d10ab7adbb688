#pragma once
// Pointer notices of the UI. A component that also derives from PointerHandler receives the
// notices it says it handles; the event system gives each notice to the nearest handler of
// that kind, from the element under the pointer up through its ancestors.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>

namespace wh {

class Object;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;          ///< screen, reference pixels
    Vec2 pressPosition;     ///< where the pointer went down
    Vec2 delta;             ///< movement since the last notice
    Object* hit = nullptr;  ///< topmost element under the pointer now (may be null)
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// Receives down and up.
    virtual bool HandlesPress() const { return false; }
    /// Receives clicks.
    virtual bool HandlesClick() const { return false; }
    /// Receives begin-drag, drag and end-drag.
    virtual bool HandlesDrag() const { return false; }
    /// The pointer went down on it.
    virtual void OnPointerDown(const PointerEvent&) {}
    /// The pointer that went down on it went up (anywhere).
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Down and up over it without a drag.
    virtual void OnPointerClick(const PointerEvent&) {}
    /// The pointer moved past the drag threshold.
    virtual void OnBeginDrag(const PointerEvent&) {}
    /// Every move while dragging.
    virtual void OnDrag(const PointerEvent&) {}
    /// The dragging pointer went up.
    virtual void OnEndDrag(const PointerEvent&) {}
};

/// A handler whose notices call functions; it handles exactly the kinds that are set.
class PointerListener : public Component, public PointerHandler {
  public:
    std::function<void(const PointerEvent&)> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;
    bool HandlesPress() const override { return onDown || onUp; }
    bool HandlesClick() const override { return bool(onClick); }
    bool HandlesDrag() const override { return onBeginDrag || onDrag || onEndDrag; }
    void OnPointerDown(const PointerEvent& e) override {
        if (onDown) onDown(e);
    }
    void OnPointerUp(const PointerEvent& e) override {
        if (onUp) onUp(e);
    }
    void OnPointerClick(const PointerEvent& e) override {
        if (onClick) onClick(e);
    }
    void OnBeginDrag(const PointerEvent& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(const PointerEvent& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(const PointerEvent& e) override {
        if (onEndDrag) onEndDrag(e);
    }
};

}  // namespace wh
