#pragma once
// A paged horizontal scroll view: the content holds pages of pageWidth side by side; page i
// shows when the content's anchored x is -i × pageWidth (plus its x at page 0). A swipe past
// SWIPE_FRACTION of a page, or a flick faster than FLICK_SPEED (real time), turns one page; a
// shorter drag snaps back to the nearest page. The snap eases over SNAP_SECONDS of real time.
// Lowering the page count below the current page clamps it to the last page and sends the
// page-changed notice.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTypes.h"

namespace wh {

class RectTransform;

class PagedScrollView : public Component, public PointerHandler {
  public:
    static constexpr float SWIPE_FRACTION = 0.15f;
    /// Reference pixels per second of real time.
    static constexpr float FLICK_SPEED = 1500.0f;
    static constexpr float SNAP_SECONDS = 0.25f;

    /// Notice with the new current page whenever it changes.
    UiEvent<int> onPageChanged;

    /// `content` (a child of this element) moves; its present x is page 0's.
    void SetContent(RectTransform* content);
    /// The moving content, or nullptr.
    RectTransform* Content() const { return content_; }
    /// Width of one page, pixels.
    float PageWidth() const { return pageWidth_; }
    /// Ignores values that are not finite and positive.
    void SetPageWidth(float w);
    /// Number of pages.
    int PageCount() const { return pageCount_; }
    /// Negative counts as 0; a current page past the end is clamped (with the notice).
    void SetPageCount(int n);
    /// The page shown (or being snapped to).
    int CurrentPage() const { return currentPage_; }
    /// Goes to page `page` (clamped), easing unless `instant`; notice when it changes.
    void SetCurrentPage(int page, bool instant = false);

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnDestroy() override { snap_.Kill(); }

  private:
    float PageX(int page) const { return originX_ - float(page) * pageWidth_; }
    void MoveTo(float x, bool instant);
    RectTransform* content_ = nullptr;
    float originX_ = 0;
    float pageWidth_ = 1080;
    int pageCount_ = 1;
    int currentPage_ = 0;
    float dragStartX_ = 0;
    double dragStartTime_ = 0;
    Tween snap_;
};

}  // namespace wh
