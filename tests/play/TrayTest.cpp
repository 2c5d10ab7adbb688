/*
 * Drives the tray by its own calls and by pointer events, and checks its paging, panel order, dot
 * colours and hit testing. A test fills the tray with a word, then takes panels out with Drag and
 * puts them back with Drop; the pages and dots shown follow from the panels that remain. Panels
 * are addressed by their index in the word, which stays the same while they are out. Fill ends
 * with a layout pass, so positions can be read straight after it, whereas a swipe needs further
 * frames before the view comes to rest.
 */
#include "TrayFixture.h"

#include "engine/ui/Text.h"

namespace wordhook::test {
namespace {

using Tray = TrayFixture;

// pageOfPanel holds one zero-based page index for each panel, and needs at least as many entries
// as panels because the test indexes it by panel. With four to a page, panel k belongs on page k /
// 4: panel 3 on page 0, panel 4 on page 1, panel 8 on page 2.
struct PagingCase {
    const char* name;
    int panels;
    int pages;
    std::vector<int> pageOfPanel;
};

// Each case gets a new, empty tray from the fixture. The exact object counts rely on that, since
// pages and dots left from a larger word would be hidden but still counted.
class TrayPaging : public TrayFixture, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(TrayPaging, PagesDotsAndPlacementFollowTheVisiblePanels) {
    const PagingCase& c = GetParam();
    Fill(std::string(size_t(c.panels), 'A'));
    EXPECT_EQ(View()->PageCount(), c.pages);
    ASSERT_EQ(tray->pageObjects.size(), size_t(c.pages)) << "made only as many as needed";
    ASSERT_EQ(tray->dotObjects.size(), size_t(c.pages));
    for (int i = 0; i < c.pages; ++i) {
        EXPECT_TRUE(tray->pageObjects[i]->GetObject()->ActiveSelf()) << "page " << i;
        EXPECT_TRUE(tray->dotObjects[i]->GetObject()->ActiveSelf()) << "dot " << i;
    }
    for (int k = 0; k < c.panels; ++k)
        EXPECT_EQ(PageOf(tray->panelObjects[k].Get()), c.pageOfPanel[k]);
}

// The counts sit on both sides of each page boundary: 4 and 8 just fill a page, 5 and 9 open the
// next one, and 0 must give no page at all.
INSTANTIATE_TEST_SUITE_P(
    FourPerPage, TrayPaging,
    ::testing::Values(PagingCase{"None", 0, 0, {}}, PagingCase{"OnePageFull", 4, 1, {0, 0, 0, 0}},
                      PagingCase{"FifthAloneOnPageTwo", 5, 2, {0, 0, 0, 0, 1}},
                      PagingCase{"TwoPagesFull", 8, 2, {0, 0, 0, 0, 1, 1, 1, 1}},
                      PagingCase{"NinthOpensPageThree", 9, 3, {0, 0, 0, 0, 1, 1, 1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tray, UsingEveryPanelHidesEveryPageAndDot) {
    Fill("WORDS");
    // Drag must leave panelObjects itself unchanged, because this loop is walking it. The five
    // panels start on two pages, and both must end up hidden.
    for (auto& p : tray->panelObjects) tray->Drag(p.Get());
    EXPECT_EQ(View()->PageCount(), 0);
    ASSERT_EQ(tray->pageObjects.size(), 2u) << "hidden, not destroyed";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(tray->pageObjects[i].Live());
        EXPECT_FALSE(tray->pageObjects[i]->GetObject()->ActiveSelf());
        EXPECT_FALSE(tray->dotObjects[i]->GetObject()->ActiveSelf());
    }
}

TEST_F(Tray, TheLastPagesOnlyPanelGoesAndComesBackOnTheSamePage) {
    Fill("HELLO");
    // The O is the fifth panel and so alone on page 2. The page's pointer is kept as well, to tell
    // reuse of the page from a new one made in its place.
    PanelObject* last = tray->panelObjects[4].Get();
    wh::RectTransform* page2 = tray->pageObjects[1].Get();
    tray->Drag(last);
    EXPECT_EQ(View()->PageCount(), 1);
    EXPECT_FALSE(page2->GetObject()->ActiveSelf());
    EXPECT_FALSE(tray->dotObjects[1]->GetObject()->ActiveSelf());
    tray->Drop(last);
    EXPECT_EQ(View()->PageCount(), 2);
    ASSERT_EQ(tray->pageObjects.size(), 2u) << "no page was added";
    EXPECT_EQ(tray->pageObjects[1].Get(), page2) << "the same page object is used again";
    EXPECT_TRUE(page2->GetObject()->ActiveSelf());
    EXPECT_TRUE(tray->dotObjects[1]->GetObject()->ActiveSelf());
    EXPECT_EQ(last->GetObject()->Parent(), page2->GetObject());
}

TEST_F(Tray, PanelsShowTheirLetterAndAreCopiesOfTheTemplate) {
    Fill("TREE");
    ASSERT_EQ(tray->panelObjects.size(), 4u);
    EXPECT_EQ(tray->panelObjects[1]->Id(), "R");
    EXPECT_EQ(tray->panelObjects[1]->text->GetText(), "R");
    EXPECT_EQ(tray->panelObjects[1]->GetObject()->Name(), "panelObjects_1");
    EXPECT_FALSE(tray->panelTemplate->GetObject()->ActiveSelf()) << "the template stays hidden";
    EXPECT_NE(tray->panelObjects[0].Get(), tray->panelTemplate.Get());
}

struct OrderCase {
    const char* name;
    int perPage;
    size_t used;  ///< which panel of T, R, E, E is used and dropped back
};

class TrayOrder : public TrayFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TrayOrder, APanelUsedAndDroppedBackReturnsToItsPlaceInTheWord) {
    // Set before Fill, so that the panels are paged by this number from the start.
    tray->panelNumPerPage = GetParam().perPage;
    Fill("TREE");
    // Panels are compared by pointer because 2 and 3 are both E: by letter, a swap of the two
    // would go unnoticed.
    std::vector<PanelObject*> word;
    for (auto& p : tray->panelObjects) word.push_back(p.Get());
    PanelObject* used = word[GetParam().used];
    tray->Drag(used);
    std::vector<PanelObject*> rest = word;
    rest.erase(rest.begin() + long(GetParam().used));
    EXPECT_EQ(Shown(), rest);
    tray->Drop(used);
    EXPECT_EQ(Shown(), word) << "T, R, E, E with the used panel back in its place";
    // Drop may have moved panels between pages, so positions are worked out again before they are
    // read. The pairs 0–1 and 2–3 share a page with either page size, which makes their x order
    // the order within a page.
    wh::UiSystem::ForceLayout();
    EXPECT_LT(Center(word[0]).x, Center(word[1]).x) << "and drawn in that order";
    EXPECT_LT(Center(word[2]).x, Center(word[3]).x);
}

// With two per page, using R pulls the first E onto page 1; dropping R back sends that E to
// page 2 again, where it must come before the second E, not after it.
INSTANTIATE_TEST_SUITE_P(Tray, TrayOrder,
                         ::testing::Values(OrderCase{"FirstEOnOnePage", 4, 2},
                                           OrderCase{"FirstETwoPerPage", 2, 2},
                                           OrderCase{"RTwoPerPage", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tray, ContainsIsTheTraysOwnObjectNotWhatLiesInIt) {
    Fill("AB");
    wh::Vec2 onPanel = Center(tray->panelObjects[0].Get());
    EXPECT_TRUE(tray->Contains(onPanel)) << "the band lies under the panel";
    wh::Vec2 band = {60, 1920 - 30};
    EXPECT_TRUE(tray->Contains(band));
    EXPECT_FALSE(tray->Contains({540, 960})) << "the play field";

    // Lift the pages above the band: the panel is still hit there, the tray is not.
    wh::RectTransform* content = tray->contentRoot.Get();
    // The layout has to run again after the move, or the panel's centre would still be the old one
    // over the band.
    content->SetAnchoredPosition(content->AnchoredPosition() + wh::Vec2{0, 600});
    wh::UiSystem::ForceLayout();
    wh::Vec2 lifted = Center(tray->panelObjects[0].Get());
    std::vector<wh::RaycastHit> hits;
    wh::UiSystem::Raycast(lifted, hits);
    ASSERT_FALSE(hits.empty());
    // The panel being hit first shows that the point does land on something, so the false from
    // Contains below isn't just a miss.
    EXPECT_EQ(hits.front().object, tray->panelObjects[0]->bgImage->GetObject());
    EXPECT_FALSE(tray->Contains(lifted));
}

// The shown dots; a hidden one keeps whatever it had.
void ExpectDots(const PanelManager* tray, int current) {
    for (int i = 0; i < tray->scrollView->PageCount(); ++i)
        EXPECT_EQ(tray->dotObjects[i]->GetColor(),
                  i == current ? TrayFixture::CURRENT : TrayFixture::OTHER)
            << "dot " << i << " with page " << current << " current";
}

// Runs a frame after each of ten equal moves, so the view sees a drag spread over time: from x =
// 900 to 300 that is 60 units a step. No frame follows the release, so the caller has to Settle
// before reading where the view stopped.
void Swipe(wh::Runtime& rt, wh::Vec2 from, wh::Vec2 to) {
    wh::UiEventSystem::PointerDown(0, from);
    for (int i = 1; i <= 10; ++i) {
        wh::UiEventSystem::PointerMove(0, from + (to - from) * (float(i) / 10));
        rt.Frame();
    }
    wh::UiEventSystem::PointerUp(0, to);
}

TEST_F(Tray, TheCurrentPagesDotTakesTheCurrentColourThroughEveryPageChange) {
    Fill("ALPHABETS");  // 9 letters: 3 pages
    ExpectDots(tray, 0);
    // A swipe along the dot row, off the panels: the view takes it.
    Swipe(*rt, {900, 1920 - 25}, {300, 1920 - 25});
    Settle();
    ASSERT_EQ(View()->CurrentPage(), 1);
    ExpectDots(tray, 1);
    wh::Vec2 fifth = Center(tray->panelObjects[4].Get());
    EXPECT_GT(fifth.x, 0);
    EXPECT_LT(fifth.x, 1080) << "page 2's first panel is on screen";
    View()->SetCurrentPage(2, true);
    // No frame runs after SetCurrentPage, so the dots must have changed within the call itself.
    ExpectDots(tray, 2);
    // Panel 8 is alone on the third page. With it gone two pages remain, and ExpectDots looks at
    // just their two dots.
    tray->Drag(tray->panelObjects[8].Get());  // page 3 goes: the view falls back to page 2
    EXPECT_EQ(View()->CurrentPage(), 1);
    ExpectDots(tray, 1);
}

TEST_F(Tray, ADragThatStartsOnAPanelNeverScrollsTheTray) {
    Fill("ALPHABETS");
    wh::RectTransform* content = tray->contentRoot.Get();
    float x0 = content->AnchoredPosition().x;
    // The fourth panel is the last on page 1, and the drag covers 600 units to the left, as far as
    // the swipe that turns a page in the test above. Only the starting point differs.
    wh::Vec2 from = Center(tray->panelObjects[3].Get());
    wh::UiEventSystem::PointerDown(0, from);
    for (int i = 1; i <= 10; ++i) {
        wh::UiEventSystem::PointerMove(0, from + wh::Vec2{-60.0f * float(i), 0});
        rt->Frame();
        EXPECT_EQ(content->AnchoredPosition().x, x0) << "step " << i;
    }
    wh::UiEventSystem::PointerUp(0, from + wh::Vec2{-600, 0});
    // The frames after the release would show a late snap or scroll that the checks during the
    // drag can't see.
    Settle();
    EXPECT_EQ(View()->CurrentPage(), 0);
    EXPECT_EQ(content->AnchoredPosition().x, x0);
}

TEST_F(Tray, ThePageWidthIsThePageTemplatesWidth) {
    // Both values are set up in the tray's Start, which the fixture's one frame has already run. A
    // second listener would mean the tray had subscribed twice.
    EXPECT_EQ(View()->PageWidth(), tray->pageTemplate->Size().x);
    EXPECT_EQ(View()->onPageChanged.ListenerCount(), 1u);
}

}  // namespace
}  // namespace wordhook::test
