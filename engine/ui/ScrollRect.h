#pragma once
// A vertical scroll view: a content rectangle (child of the viewport) moved up and down by
// drags, clipped to its viewport. The normalised position is 1 with the content's top at
// the viewport's top and 0 with its bottom at the viewport's bottom; it is always clamped.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTypes.h"

namespace wh {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
  public:
    enum class Align { Center, Top };
    /// Notice with the new normalised position after every change.
    UiEvent<float> onValueChanged;

    /// The viewport gets a clipping mask; `content` must be its child.
    void SetViewport(RectTransform* viewport);
    /// The rectangle that scrolls (a child of the viewport).
    void SetContent(RectTransform* content);
    /// The clipping viewport, or nullptr.
    RectTransform* Viewport() const { return viewport_; }
    /// The scrolling content, or nullptr.
    RectTransform* Content() const { return content_; }

    /// 1 at the top, 0 at the bottom (1 when the content fits).
    float VerticalNormalizedPosition() const;
    /// Clamped to [0, 1]; NaN is ignored.
    void SetVerticalNormalizedPosition(float v);
    /// The normalised position that centres `child` (a descendant of the content) in the
    /// viewport, or puts its top at the viewport's top; clamped to [0, 1].
    float NormalizedPositionFor(const RectTransform* child, Align align) const;
    /// Content height minus viewport height (0 when it fits).
    float ScrollableHeight() const;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override {}

  private:
    float Offset() const;  // content top above viewport top, pixels
    void SetOffset(float offset);
    RectTransform* viewport_ = nullptr;
    RectTransform* content_ = nullptr;
    float dragStartOffset_ = 0;
};

}  // namespace wh
