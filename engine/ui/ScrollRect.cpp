/*
 * Scrolls a content rectangle vertically by changing its anchored y. Internally the state is an
 * offset in pixels, how far the content's top lies above the viewport's top; it is recomputed from
 * the layout at each use. Drags and normalised positions both end in SetOffset, which clamps, and
 * then send the position actually reached. Offset and SetOffset need both rectangles set, which
 * their callers check.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace wh {

void ScrollRect::SetViewport(RectTransform* v) {
    viewport_ = v;
    if (v && !v->GetObject()->GetComponent<RectMask>()) v->GetObject()->AddComponent<RectMask>();
}

void ScrollRect::SetContent(RectTransform* c) {
    content_ = c;
}

float ScrollRect::ScrollableHeight() const {
    if (!viewport_ || !content_) return 0;
    return std::max(0.0f, content_->Size().y - viewport_->Size().y);
}

float ScrollRect::Offset() const {
    // Content pivot position in the viewport's space, then its top edge.
    Rect vr = viewport_->LocalRect();
    Vec2 pos, size;
    content_->Place(viewport_->Size(), viewport_->Pivot(), pos, size);
    // From the content's pivot up to its top edge: pivot y 0.5 and height 3000 add 1500.
    float contentTop = pos.y + (1 - content_->Pivot().y) * size.y;
    return contentTop - (vr.y + vr.h);
}

void ScrollRect::SetOffset(float offset) {
    offset = std::clamp(offset, 0.0f, ScrollableHeight());
    float now = Offset();
    Vec2 p = content_->AnchoredPosition();
    // Shifting by the difference works for whatever anchors and pivot the content has, since they
    // add the same amount before and after.
    content_->SetAnchoredPosition({p.x, p.y + (offset - now)});
}

float ScrollRect::VerticalNormalizedPosition() const {
    float h = ScrollableHeight();
    // Content that fits has no range to divide by and counts as at the top.
    if (h <= 0) return 1;
    return std::clamp(1 - Offset() / h, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    // std::clamp would let NaN through into the content's position.
    if (!viewport_ || !content_ || std::isnan(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    SetOffset((1 - v) * ScrollableHeight());
    onValueChanged.Invoke(VerticalNormalizedPosition());
}

float ScrollRect::NormalizedPositionFor(const RectTransform* child, Align align) const {
    float h = ScrollableHeight();
    if (!viewport_ || !content_ || !child || h <= 0) return 1;
    // The child's top or centre below the content's top, in content pixels.
    Affine2 toContent = content_->LocalToCanvas().Inverse() * child->LocalToCanvas();
    Rect cr = child->LocalRect();
    Rect content = content_->LocalRect();
    float contentTop = content.y + content.h;
    float y = align == Align::Top ? toContent.Apply({0, cr.y + cr.h}).y
                                  : toContent.Apply({0, cr.y + cr.h / 2}).y;
    float below = contentTop - y;
    // Centring leaves half a viewport above the child. A centre 1200 below the top in a 1000 pixel
    // viewport needs offset 700; with 2000 scrollable, that is 1 - 0.35 = 0.65.
    float offset = align == Align::Top ? below : below - viewport_->Size().y / 2;
    return std::clamp(1 - offset / h, 0.0f, 1.0f);
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    if (viewport_ && content_) dragStartOffset_ = Offset();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!viewport_ || !content_) return;
    // Screen y grows downwards: a finger moving up pulls the content up.
    SetOffset(dragStartOffset_ + (e.pressPosition.y - e.position.y));
    onValueChanged.Invoke(VerticalNormalizedPosition());
}

}  // namespace wh
