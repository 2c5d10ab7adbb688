/*
 * Drives the scroll view, paged view and dropdown with simulated touches and direct calls, then
 * checks positions, selection and change notices. The helpers build each scrolling view on the
 * fixture's canvas, and paged views log page changes in a shared list. Drags only queue up a snap,
 * so tests that read a snapped position run frames first through Settle.
 */
#include "UiFixture.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/ScrollRect.h"

using namespace wh;

class Views : public whtest::UiFixture {
  protected:
    // The content is stretched across the view's width and pinned by its top edge, so extra height
    // hangs below the 600 px viewport. The scrollable range is therefore contentHeight - 600.
    ScrollRect* MakeScroll(float contentHeight) {
        Object* view = UiFactory::CreateElement("view", canvas, {}, {600, 600});
        view->AddComponent<Image>();
        auto* scroll = view->AddComponent<ScrollRect>();
        Object* content = UiFactory::CreateElement("content", view);
        auto* crt = RectTransform::Of(content);
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetSizeDelta({0, contentHeight});
        scroll->SetViewport(RectTransform::Of(view));
        scroll->SetContent(crt);
        return scroll;
    }
    PagedScrollView* MakePaged(int pages) {
        Object* view = Box("tray", canvas, {}, {1000, 300})->GetObject();
        auto* paged = view->AddComponent<PagedScrollView>();
        Object* content = UiFactory::CreateElement("pages", view, {}, {1000, 300});
        paged->SetContent(RectTransform::Of(content));
        paged->SetPageWidth(1000);
        paged->SetPageCount(pages);
        // The listener is added after the page count is set, so the list holds only what the test
        // itself causes.
        paged->onPageChanged.AddListener([this](int p) { notices.push_back(p); });
        return paged;
    }
    // Thirty frames are about half a second at 60 frames per second, which the snap must finish
    // within.
    void Settle() {
        for (int i = 0; i < 30; ++i) rt.Frame();
    }
    std::vector<int> notices;
};

TEST_F(Views, ScrollNormalisedPositionAndChildHelper) {
    ScrollRect* s = MakeScroll(1800);
    EXPECT_FLOAT_EQ(s->ScrollableHeight(), 1200);
    EXPECT_FLOAT_EQ(s->VerticalNormalizedPosition(), 1);
    s->SetVerticalNormalizedPosition(0);
    Rect content = RectTransform::Of(s->Content()->GetObject())->ScreenRect();
    // The viewport is 600 high and centred at y 960, so its bottom edge is at 1260.
    EXPECT_NEAR(content.y + content.h, 960 + 300, 1e-3) << "bottom edges meet";
    s->SetVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(s->VerticalNormalizedPosition(), 1) << "clamped";

    Object* child = UiFactory::CreateElement("row", s->Content()->GetObject(), {0, 0}, {600, 100});
    auto* crt = RectTransform::Of(child);
    crt->SetAnchors({0.5f, 1}, {0.5f, 1});
    crt->SetAnchoredPosition({0, -900});  // centre 900 px below the content top
    float top = s->NormalizedPositionFor(crt, ScrollRect::Align::Top);
    // The row is 100 high, so its top edge is 900 - 50 = 850 below the content top. Position 1 is
    // the top of the list, hence the subtraction from 1.
    EXPECT_NEAR(top, 1 - 850.0f / 1200.0f, 1e-4);
    float mid = s->NormalizedPositionFor(crt, ScrollRect::Align::Center);
    // To centre the row, the content moves by 900 less half the viewport, 900 - 300 = 600, which
    // is half the range of 1200.
    EXPECT_NEAR(mid, 1 - 600.0f / 1200.0f, 1e-4);
    s->SetVerticalNormalizedPosition(mid);
    EXPECT_NEAR(crt->ScreenCenter().y, 960, 1e-2) << "the row sits at the viewport's centre";
}

TEST_F(Views, PagedSwipeSnapAndClamp) {
    PagedScrollView* p = MakePaged(3);
    RectTransform* content = p->Content();
    Drag({700, 960}, {400, 960});  // 300 px left: past the swipe fraction
    Settle();
    EXPECT_EQ(p->CurrentPage(), 1);
    EXPECT_NEAR(content->AnchoredPosition().x, -1000, 1e-2);
    Drag({500, 960}, {560, 960});  // short: snaps back
    Settle();
    EXPECT_EQ(p->CurrentPage(), 1);
    EXPECT_NEAR(content->AnchoredPosition().x, -1000, 1e-2);
    Drag({500, 960}, {900, 960});
    // Sent without settling in between, so the second swipe arrives while the first snap is still
    // pending. The list must hold just 1 and 0: neither the short drag nor the swipe at the first
    // page may add a notice.
    Drag({500, 960}, {900, 960});  // cannot go before the first page
    Settle();
    EXPECT_EQ(p->CurrentPage(), 0);
    EXPECT_EQ(notices, (std::vector<int>{1, 0}));
}

TEST_F(Views, AFastShortFlickTurnsThePageASlowOneSnapsBack) {
    PagedScrollView* p = MakePaged(3);
    UiEventSystem::PointerDown(0, {600, 960});
    rt.Frame();
    // A frame runs between pointer events because speed needs elapsed time. The whole flick covers
    // 60 px, only 6% of a page, so it is speed and not distance that turns the page.
    UiEventSystem::PointerMove(0, {560, 960});  // 40 px in a frame: 2400 px/s
    rt.Frame();
    UiEventSystem::PointerUp(0, {540, 960});
    Settle();
    EXPECT_EQ(p->CurrentPage(), 1);
    UiEventSystem::PointerDown(0, {600, 960});
    for (int i = 1; i <= 30; ++i) {  // 60 px over half a second
        // The same 60 px at 2 px per frame is about 120 px/s, too slow to count as a flick, so
        // page 1 stays.
        UiEventSystem::PointerMove(0, {600.0f - 2.0f * float(i), 960});
        rt.Frame();
    }
    UiEventSystem::PointerUp(0, {540, 960});
    Settle();
    EXPECT_EQ(p->CurrentPage(), 1);
}

TEST_F(Views, PageCountBelowCurrentPageClampsWithNotice) {
    PagedScrollView* p = MakePaged(5);
    p->SetCurrentPage(4, true);
    // Drops the notice from the jump to page 4, leaving only the one caused by the clamp.
    notices.clear();
    p->SetPageCount(2);
    EXPECT_EQ(p->CurrentPage(), 1);
    EXPECT_EQ(notices, (std::vector<int>{1}));
    // No frame has run since the count changed, so the clamp has to move the content at once.
    EXPECT_NEAR(p->Content()->AnchoredPosition().x, -1000, 1e-3);
    p->SetPageCount(0);
    EXPECT_EQ(p->CurrentPage(), 0);
    p->SetPageCount(-4);
    EXPECT_EQ(p->PageCount(), 0);
}

TEST_F(Views, PagedSnapRunsOnRealTimeUnderTimeScaleZero) {
    PagedScrollView* p = MakePaged(3);
    // Scaled time stands still from here, so a snap driven by it would never leave page 0.
    rt.SetTimeScale(0);
    p->SetCurrentPage(2);
    Settle();
    EXPECT_NEAR(p->Content()->AnchoredPosition().x, -2000, 1e-2);
}

TEST_F(Views, DropdownSelectionAndNotice) {
    Image* box = Box("dropdown", canvas, {}, {400, 90});
    auto* d = box->GetObject()->AddComponent<Dropdown>();
    Text* caption = UiFactory::CreateText("caption", box->GetObject(), "", 40, {}, {400, 90});
    // The caption covers the whole box and would otherwise take the tap meant for the dropdown.
    caption->SetRaycastTarget(false);
    d->SetCaption(caption);
    d->SetOptions({"Low", "Medium", "High"});
    std::vector<int> changes;
    d->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(caption->GetText(), "Low");
    Tap({540, 960});
    ASSERT_TRUE(d->IsExpanded());
    // Items are numbered from zero, so Item_2 is "High". The list is looked up only once the tap
    // has expanded it.
    Object* item = box->GetObject()->Find("Dropdown List/Item_2");
    ASSERT_NE(item, nullptr);
    Tap(RectTransform::Of(item)->ScreenCenter());
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->Value(), 2);
    EXPECT_EQ(caption->GetText(), "High");
    d->SetValue(2);
    d->SetValue(99);  // clamped to the last: no change
    d->SetOptions({"Only"});
    // The 2 comes from the tap. Setting 2 again and 99, which clamps to 2, are silent, while
    // cutting the options to one forces the value to 0 and does notify.
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}
