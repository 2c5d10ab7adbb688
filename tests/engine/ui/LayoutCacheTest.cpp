// What layout keeps between frames must follow every change it depends on: an element's size
// and canvas after its parent's rectangle, parent or components change, and a grid's children
// after anything the grid places them by changes. Each case reads (and so fills) the kept
// values first, then changes one thing.
#include "UiFixture.h"

#include "engine/ui/GridLayout.h"

#include <functional>
#include <string>
#include <vector>

using namespace wh;
using whtest::ExpectRect;

namespace {

// ---------------------------------------------------------------- sizes and canvases

// The canvas, then `parent` (400 × 300, centred), `child` stretched in it 40 and 20 px short,
// `other` (200 × 100 at 300, 500) on a second canvas, and `plain`, an object without a
// rectangle holding `inPlain`, stretched the same way.
struct Tree {
    Object* parent;
    Object* child;
    Object* other;
    Object* otherCanvas;
    Object* plain;
    Object* inPlain;
};

struct SizeCase {
    // Becomes part of the test's name through the generator below, so it has to be unique and made
    // of letters, digits or underscores.
    const char* name;
    // Runs after the kept values are filled; the checks follow at once, with no frame between, so
    // the change itself has to make them stale.
    std::function<void(Tree&)> change;
    const char* element;  // "child" or "inPlain"
    Rect screen;          // the element's screen rectangle after the change
    const char* canvas;   // the canvas it belongs to after the change: "main", "other", "parent"
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutCache : public whtest::UiFixture, public ::testing::WithParamInterface<SizeCase> {};

// Builds the tree, reads both stretched elements, applies the change and compares what the named
// one then reports. Nothing is scaled here, so Size() in the element's own units must equal the
// size on screen.
TEST_P(LayoutCache, SizesAndCanvasesFollowTheChange) {
    const SizeCase& c = GetParam();
    Tree t;
    t.parent = UiFactory::CreateElement("parent", canvas, {}, {400, 300});
    t.child = UiFactory::Create({"child", t.parent, UiAnchors::Stretch(), {}, {-40, -20}});
    t.otherCanvas = UiFactory::CreateCanvas("Other", 5);
    t.other = UiFactory::CreateElement("other", t.otherCanvas, {300, 500}, {200, 100});
    t.plain = Object::Create("plain", canvas);
    t.inPlain = UiFactory::Create({"inPlain", t.plain, UiAnchors::Stretch(), {}, {-40, -20}});
    // Both elements are read whichever one the case names. Without these reads nothing would be
    // kept yet, and the later ones would compute afresh and pass even if a change went unnoticed.
    for (Object* o : {t.child, t.inPlain}) {
        RectTransform* r = RectTransform::Of(o);
        (void)r->ScreenRect();
        (void)r->GetCanvas();
        (void)r->WorldPosition();
    }
    c.change(t);
    // Wrapping the name in std::string compares characters; comparing two const char* would
    // compare addresses.
    RectTransform* r = RectTransform::Of(std::string(c.element) == "child" ? t.child : t.inPlain);
    Rect s = r->ScreenRect();
    ExpectRect(s, c.screen.x, c.screen.y, c.screen.w, c.screen.h, c.name);
    Vec2 size = r->Size();
    EXPECT_NEAR(size.x, c.screen.w, 1e-3) << c.name;
    EXPECT_NEAR(size.y, c.screen.h, 1e-3) << c.name;
    std::string want = c.canvas;
    Object* expected = want == "main" ? canvas : want == "other" ? t.otherCanvas : t.parent;
    ASSERT_NE(r->GetCanvas(), nullptr) << c.name;
    EXPECT_EQ(r->GetCanvas()->GetObject(), expected) << c.name;
}

// The expected rectangles come from insetting the one above by 20 px at the sides and 10 px at top
// and bottom. The untouched parent covers x 340 to 740 and y 810 to 1110, so the child gets (360,
// 820, 360, 280). A parent that is stretched or becomes a canvas covers 1080 × 1920, which gives
// (20, 10, 1040, 1900).
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutCache,
    ::testing::Values(
        SizeCase{"NothingChanged", [](Tree&) {}, "child", {360, 820, 360, 280}, "main"},
        SizeCase{"ParentResized",
                 [](Tree& t) {
                     RectTransform::Of(t.parent)->SetSizeDelta({600, 500});
                 },
                 "child",
                 {260, 720, 560, 480},
                 "main"},
        // Stretched over the canvas's left half, 400 and 300 px larger than it.
        SizeCase{"ParentReanchored",
                 [](Tree& t) {
                     RectTransform::Of(t.parent)->SetAnchors({0, 0}, {0.5f, 1});
                 },
                 "child",
                 {-180, -140, 900, 2200},
                 "main"},
        SizeCase{"ParentPivotMoved",
                 [](Tree& t) {
                     // With the pivot at its bottom left, that corner moves to the canvas centre:
                     // the parent spans x 540 to 940 and y 660 to 960.
                     RectTransform::Of(t.parent)->SetPivot({0, 0});
                 },
                 "child",
                 {560, 670, 360, 280},
                 "main"},
        SizeCase{"ParentStretched",
                 [](Tree& t) { RectTransform::Of(t.parent)->Stretch(); },
                 "child",
                 {20, 10, 1040, 1900},
                 "main"},
        SizeCase{"MovedToAnotherParent",
                 [](Tree& t) { t.child->SetParent(t.other); },
                 "child",
                 {760, 420, 160, 80},
                 "other"},
        SizeCase{"ParentMovedToAnotherCanvas",
                 [](Tree& t) { t.parent->SetParent(t.otherCanvas); },
                 "child",
                 {360, 820, 360, 280},
                 "other"},
        SizeCase{"CanvasAddedAbove",
                 [](Tree& t) { t.parent->AddComponent<Canvas>(); },
                 "child",
                 {20, 10, 1040, 1900},
                 "parent"},
        SizeCase{"CanvasAboveDestroyed",
                 [](Tree& t) {
                     // The reads between adding and destroying make the child keep the added
                     // canvas's values. Otherwise it would still hold those of the main canvas,
                     // which are the expected ones, and the case would prove nothing.
                     auto* added = t.parent->AddComponent<Canvas>();
                     (void)RectTransform::Of(t.child)->ScreenRect();
                     (void)RectTransform::Of(t.child)->GetCanvas();
                     Object::Destroy(added);
                 },
                 "child",
                 {360, 820, 360, 280},
                 "main"},
        // Without a rectangle above, an element is placed in the whole reference screen.
        SizeCase{"PlainParent", [](Tree&) {}, "inPlain", {20, 10, 1040, 1900}, "main"},
        SizeCase{"RectangleAddedToThePlainParent",
                 [](Tree& t) { t.plain->AddComponent<RectTransform>(); },
                 "inPlain",
                 {510, 920, 60, 80},
                 "main"},
        SizeCase{"RectangleOfTheParentDestroyed",
                 [](Tree& t) {
                     // A new rectangle is 100 × 100 and centred, so between the two steps the
                     // element is at (510, 920) with 60 × 80, as in the case before. The read
                     // keeps that, and destroying the rectangle has to discard it.
                     auto* added = t.plain->AddComponent<RectTransform>();
                     (void)RectTransform::Of(t.inPlain)->ScreenRect();
                     Object::Destroy(added);
                 },
                 "inPlain",
                 {20, 10, 1040, 1900},
                 "main"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- grids

// A 3-column grid of 100 px cells, 10 px apart, with five cells; `spare` lies outside it.
struct Grid {
    Object* object;
    GridLayout* grid;
    std::vector<Object*> cells;
    Object* spare;
};

struct GridCase {
    const char* name;
    std::function<void(Grid&)> change;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

// The rectangle's own values, not its screen place, so a failure shows which of them differs. The
// pivot is not compared.
struct Placement {
    Vec2 anchorMin, anchorMax, position, sizeDelta;
};

// Follows child order and leaves out children without a rectangle, so an index in the result need
// not be the child's index. Hidden children are included.
std::vector<Placement> Placements(const Object* o) {
    std::vector<Placement> out;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (RectTransform* r = RectTransform::Of(o->Child(i)))
            out.push_back({r->AnchorMin(), r->AnchorMax(), r->AnchoredPosition(), r->SizeDelta()});
    return out;
}

class GridCache : public whtest::UiFixture, public ::testing::WithParamInterface<GridCase> {};

// The frame's pass must leave every child where laying the grid out from scratch puts it.
TEST_P(GridCache, TheFramesPassPlacesEveryChildAsAFreshLayoutWould) {
    Grid g;
    // 480 px narrower than the canvas, so 600 px wide. The grid fills it, which lets a case change
    // the grid's width through the holder without touching the grid's own rectangle.
    Object* holder = UiFactory::Create({"holder", canvas, UiAnchors::Stretch(), {}, {-480, 0}});
    g.object = UiFactory::Create({"grid", holder, UiAnchors::Stretch(), {}, {}});
    g.grid = g.object->AddComponent<GridLayout>();
    g.grid->SetColumns(3);
    g.grid->SetCellSize({100, 100});
    g.grid->SetSpacing({10, 10});
    for (int i = 0; i < 5; ++i)
        g.cells.push_back(UiFactory::CreateElement("cell" + std::to_string(i), g.object));
    g.spare = UiFactory::CreateElement("spare", canvas, {0, -600});
    // Two frames lay out the cells and let the grid settle, so that what the frame after the
    // change does comes from the change.
    rt.Frame();
    rt.Frame();
    GetParam().change(g);
    rt.Frame();
    ASSERT_TRUE(g.object->ActiveInHierarchy());
    // Copied before LayoutNow, which places the same children again and would overwrite what the
    // frame left.
    std::vector<Placement> framed = Placements(g.object);
    g.grid->LayoutNow();
    std::vector<Placement> fresh = Placements(g.object);
    ASSERT_EQ(framed.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(framed[i].anchorMin, fresh[i].anchorMin) << "child " << i;
        EXPECT_EQ(framed[i].anchorMax, fresh[i].anchorMax) << "child " << i;
        EXPECT_EQ(framed[i].position, fresh[i].position) << "child " << i;
        EXPECT_EQ(framed[i].sizeDelta, fresh[i].sizeDelta) << "child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GridCache,
    ::testing::Values(GridCase{"ChildAdded",
                               [](Grid& g) {
                                   // Far from its slot, so a child the pass missed would stand
                                   // out. As the sixth cell it belongs in column 2 of row 1,
                                   // counted from 0, 220 px right and 110 px down.
                                   UiFactory::CreateElement("new", g.object, {900, 900});
                               }},
                      GridCase{"ChildDestroyed", [](Grid& g) { Object::Destroy(g.cells[1]); }},
                      GridCase{"ChildHidden", [](Grid& g) { g.cells[0]->SetActive(false); }},
                      GridCase{"ChildShownAgain",
                               [](Grid& g) {
                                   // Hidden children take no slot, so the frame between moves the
                                   // other cells up, and showing this one has to move them back.
                                   g.cells[0]->SetActive(false);
                                   Runtime::Get().Frame();
                                   g.cells[0]->SetActive(true);
                               }},
                      GridCase{"ChildMovedAmongItsSiblings",
                               [](Grid& g) { g.cells[4]->SetSiblingIndex(0); }},
                      GridCase{"ChildMovedOut", [](Grid& g) { g.cells[2]->SetParent(g.spare); }},
                      GridCase{"ChildMovedIn", [](Grid& g) { g.spare->SetParent(g.object); }},
                      GridCase{"ChildMovedByHand",
                               [](Grid& g) {
                                   // The grid owns this value: a position set from outside lasts
                                   // until the next pass, which puts the cell back in its slot.
                                   RectTransform::Of(g.cells[3])->SetAnchoredPosition({7, 7});
                               }},
                      GridCase{"ChildResizedByHand",
                               [](Grid& g) {
                                   RectTransform::Of(g.cells[3])->SetSizeDelta({7, 7});
                               }},
                      GridCase{"ChildReanchoredByHand",
                               [](Grid& g) {
                                   RectTransform::Of(g.cells[3])->SetAnchors({0, 0}, {1, 1});
                               }},
                      GridCase{"ChildPivotMoved",
                               [](Grid& g) {
                                   // The compared values don't include the pivot, so what is
                                   // checked is that the position is the one a fresh layout picks
                                   // for a child with this pivot.
                                   RectTransform::Of(g.cells[3])->SetPivot({0, 0});
                               }},
                      GridCase{"ChildRectangleDestroyed",
                               [](Grid& g) { Object::Destroy(RectTransform::Of(g.cells[1])); }},
                      GridCase{"PlainChildGivenARectangle",
                               [](Grid& g) {
                                   // Sibling index 0 puts it before the cells, and the frame lets
                                   // the grid settle while it has no rectangle. Gaining one then
                                   // concerns the five cells behind it as well.
                                   Object* plain = Object::Create("plain", g.object);
                                   plain->SetSiblingIndex(0);
                                   Runtime::Get().Frame();
                                   plain->AddComponent<RectTransform>();
                               }},
                      GridCase{"ColumnsChanged", [](Grid& g) { g.grid->SetColumns(2); }},
                      GridCase{"CellSizeChanged",
                               [](Grid& g) {
                                   g.grid->SetCellSize({80, 120});
                               }},
                      GridCase{"SpacingChanged",
                               [](Grid& g) {
                                   g.grid->SetSpacing({-20, 30});
                               }},
                      GridCase{"PaddingChanged",
                               [](Grid& g) {
                                   g.grid->SetPadding({15, 25});
                               }},
                      GridCase{"RowsCentred", [](Grid& g) { g.grid->SetCenterRows(true); }},
                      GridCase{"CentredRowsAndTheGridWidened",
                               [](Grid& g) {
                                   // A full row is 3 × 100 + 2 × 10 = 320 px. In the 600 px grid
                                   // it starts at (600 - 320) / 2 = 140; with the holder at 980 px
                                   // it starts at 330, although the grid's own values stay the
                                   // same.
                                   g.grid->SetCenterRows(true);
                                   Runtime::Get().Frame();
                                   RectTransform::Of(g.object->Parent())->SetSizeDelta({-100, 0});
                               }},
                      GridCase{"CentredRowsAndTheGridLostItsRectangle",
                               [](Grid& g) {
                                   g.grid->SetCenterRows(true);
                                   Runtime::Get().Frame();
                                   Object::Destroy(RectTransform::Of(g.object));
                               }},
                      GridCase{"CentredRowsAndTheGridGivenItsRectangleAgain",
                               [](Grid& g) {
                                   // The frame after the destruction makes the grid settle without
                                   // a rectangle; the new one is another component, and Stretch
                                   // gives it the holder's 600 px again.
                                   g.grid->SetCenterRows(true);
                                   Runtime::Get().Frame();
                                   Object::Destroy(RectTransform::Of(g.object));
                                   Runtime::Get().Frame();
                                   g.object->AddComponent<RectTransform>()->Stretch();
                               }},
                      GridCase{"ChangedWhileTheGridWasHidden",
                               [](Grid& g) {
                                   // One child goes and one comes, so the count is five as before
                                   // and can't reveal the change. The frames in between run with
                                   // the grid hidden, and showing it has to bring on the layout it
                                   // is due.
                                   g.object->SetActive(false);
                                   Runtime::Get().Frame();
                                   Object::Destroy(g.cells[0]);
                                   UiFactory::CreateElement("new", g.object, {900, 900});
                                   Runtime::Get().Frame();
                                   g.object->SetActive(true);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

class GridPass : public whtest::UiFixture {};

TEST_F(GridPass, AGridNothingChangedForIsLeftAlone) {
    Object* grid = UiFactory::CreateElement("grid", canvas, {}, {600, 600});
    auto* g = grid->AddComponent<GridLayout>();
    // Centred rows depend on the grid's width, so this covers a grid that has to watch its own
    // rectangle too: a move must not count, as the width stays 600.
    g->SetCenterRows(true);
    for (int i = 0; i < 4; ++i) UiFactory::CreateElement("cell", grid);
    EXPECT_TRUE(g->NeedsLayout());
    rt.Frame();
    EXPECT_FALSE(g->NeedsLayout()) << "placing the children is not a change of them";
    rt.Frame();
    EXPECT_FALSE(g->NeedsLayout());
    RectTransform::Of(grid)->SetAnchoredPosition({50, 0});  // moves the grid, not its cells
    EXPECT_FALSE(g->NeedsLayout());
}

}  // namespace
