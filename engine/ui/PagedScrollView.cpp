/*
 * Slides a content rectangle sideways so that one of several equally wide pages shows. Drag
 * notices move the content directly; the release picks a page and hands it to SetCurrentPage,
 * which clamps it, moves the content and sends the notice. One snap tween is held at a time, and a
 * new drag or move kills it first.
 */
#include "engine/ui/PagedScrollView.h"

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace wh {

void PagedScrollView::SetContent(RectTransform* c) {
    content_ = c;
    // Page positions are measured from this x, so set the content while it rests at page 0.
    if (c) originX_ = c->AnchoredPosition().x;
}

void PagedScrollView::SetPageWidth(float w) {
    if (std::isfinite(w) && w > 0) pageWidth_ = w;
}

void PagedScrollView::SetPageCount(int n) {
    pageCount_ = std::max(0, n);
    int last = std::max(0, pageCount_ - 1);
    if (currentPage_ > last) SetCurrentPage(last, true);
}

void PagedScrollView::SetCurrentPage(int page, bool instant) {
    page = std::clamp(page, 0, std::max(0, pageCount_ - 1));
    // Runs even when the page stays the same, so that a short drag eases back into place.
    MoveTo(PageX(page), instant);
    if (page == currentPage_) return;
    currentPage_ = page;
    onPageChanged.Invoke(page);
}

void PagedScrollView::MoveTo(float x, bool instant) {
    snap_.Kill();
    if (!content_) return;
    if (instant) {
        Vec2 p = content_->AnchoredPosition();
        content_->SetAnchoredPosition({x, p.y});
        return;
    }
    RectTransform* c = content_;
    snap_ = Tween::Float([c] { return c->AnchoredPosition().x; },
                         [c](float v) {
                             c->SetAnchoredPosition({v, c->AnchoredPosition().y});
                         },
                         x, SNAP_SECONDS)
                .SetEase(Ease::OutCubic)
                .SetUpdate(true)
                .SetTarget(c);
}

void PagedScrollView::OnBeginDrag(const PointerEvent&) {
    snap_.Kill();
    if (content_) dragStartX_ = content_->AnchoredPosition().x;
    dragStartTime_ = Runtime::Exists() ? Runtime::Get().RealTime() : 0;
}

void PagedScrollView::OnDrag(const PointerEvent& e) {
    if (!content_) return;
    float minX = PageX(std::max(0, pageCount_ - 1)), maxX = PageX(0);
    // Uses the whole distance since the press, so notices don't accumulate error. The last page
    // has the smallest x, hence the lower bound.
    float x = std::clamp(dragStartX_ + (e.position.x - e.pressPosition.x), minX, maxX);
    content_->SetAnchoredPosition({x, content_->AnchoredPosition().y});
}

void PagedScrollView::OnEndDrag(const PointerEvent& e) {
    if (!content_) return;
    float moved = e.position.x - e.pressPosition.x;
    // The page comes from where the drag began, which may be mid-snap. With origin 0, width 1080
    // and start -1000, 0.93 rounds to page 1; moving -200 passes the 162 pixel threshold and gives
    // page 2.
    int startPage = int(std::lround((originX_ - dragStartX_) / pageWidth_));
    int page = startPage;
    double seconds = Runtime::Exists() ? Runtime::Get().RealTime() - dragStartTime_ : 0;
    bool flick = seconds > 0 && std::fabs(moved) / seconds >= FLICK_SPEED;
    if (std::fabs(moved) >= SWIPE_FRACTION * pageWidth_ || flick)
        page = moved < 0 ? startPage + 1 : startPage - 1;
    SetCurrentPage(page);
}

}  // namespace wh
