/*
 * Pins down the arithmetic that turns anchors, pivots, sizes, scale and rotation into places on a
 * 1080 × 1920 screen. Anchored positions count y upwards while screen rectangles count it down
 * from the top left, so an offset of -30 appears as 30 px further down. The tests place elements,
 * run the grid where there is one, and compare with worked-out numbers. A grid moves its cells
 * when ForceLayout or a frame runs its pass, not when a setter is called.
 */
#include "UiFixture.h"

#include "engine/ui/GridLayout.h"

using namespace wh;
using whtest::ExpectRect;

class Layout : public whtest::UiFixture {};

TEST_F(Layout, AnchorsPivotAndOffsets) {
    struct Case {
        const char* what;
        UiAnchors anchors;
        // Where the two anchors coincide, the size delta is the size itself; where they are apart
        // it is added to the span between them, so -40 over 1080 gives 1040. The position then
        // moves the pivot, as with the bottom-left label: its corner is at y 1920 - 40 = 1880, its
        // top at 1780.
        Vec2 pos, sizeDelta;
        Rect screen;
    };
    const Case cases[] = {
        {"centred", UiAnchors::Center(), {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"moved up-right", UiAnchors::Center(), {100, 50}, {200, 100}, {540, 860, 200, 100}},
        {"top-left corner", UiAnchors::TopLeft(), {20, -30}, {200, 100}, {20, 30, 200, 100}},
        {"top edge", UiAnchors::Top(), {0, -10}, {200, 100}, {440, 10, 200, 100}},
        {"right edge", UiAnchors::Right(), {-10, 0}, {200, 100}, {870, 910, 200, 100}},
        {"label bottom-left", UiAnchors::BottomLeft(), {30, 40}, {200, 100}, {30, 1780, 200, 100}},
        {"bottom-right pivot", UiAnchors::BottomRight(), {0, 0}, {200, 100}, {880, 1820, 200, 100}},
        {"stretched with margins", UiAnchors::Stretch(), {0, 0}, {-40, -80}, {20, 40, 1040, 1840}},
        {"header across the top", UiAnchors::StretchTop(), {0, 0}, {0, 150}, {0, 0, 1080, 150}},
        {"footer inset", UiAnchors::StretchBottom(), {0, 20}, {-100, 150}, {50, 1750, 980, 150}},
        {"band across the middle",
         UiAnchors::StretchMiddle(),
         {0, 0},
         {0, 300},
         {0, 810, 1080, 300}},
        {"explicit anchors",
         {{0.25f, 0}, {0.75f, 0.5f}, {0, 0}},
         {0, 0},
         {0, 0},
         {270, 960, 540, 960}},
    };
    for (const Case& c : cases) {
        Object* o = UiFactory::Create({c.what, canvas, c.anchors, c.pos, c.sizeDelta});
        Rect r = RectTransform::Of(o)->ScreenRect();
        ExpectRect(r, c.screen.x, c.screen.y, c.screen.w, c.screen.h, c.what);
    }
}

TEST_F(Layout, NestedScaleAndRotation) {
    Object* parent = UiFactory::CreateElement("parent", canvas, {100, 0}, {400, 400});
    // The child's offset is scaled along with its size: the parent's centre at x 640 plus 50 × 2
    // gives 740, and 10 px become 20, so the left edge is at 730. After the turn those 100 px
    // point up, to y 860.
    parent->SetLocalScale({2, 2, 1});
    Object* child = UiFactory::CreateElement("child", parent, {50, 0}, {10, 10});
    ExpectRect(RectTransform::Of(child)->ScreenRect(), 730, 950, 20, 20, "scaled");
    parent->SetLocalRotation(Quat::FromZ(90));  // counter-clockwise: +x goes up the screen
    Vec2 c = RectTransform::Of(child)->ScreenCenter();
    EXPECT_NEAR(c.x, 640, 1e-3);
    EXPECT_NEAR(c.y, 860, 1e-3);
}

TEST_F(Layout, ReparentKeepsScreenPlace) {
    Object* a = UiFactory::CreateElement("a", canvas, {-200, 300}, {500, 500});
    Object* b = UiFactory::CreateElement("b", canvas, {250, -400}, {300, 300});
    // Stretched and shrunk to 380 × 420, and scaled by half below, so the new parent differs from
    // the old in anchors, size and scale. The item's own scale has to become 1 / 0.5 = 2.
    RectTransform::Of(b)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(b)->SetSizeDelta({-700, -1500});
    b->SetLocalScale({0.5f, 0.5f, 1});
    Object* item = UiFactory::CreateElement("item", a, {40, -60}, {120, 80});
    Rect before = RectTransform::Of(item)->ScreenRect();
    RectTransform::Of(item)->SetParentKeepScreen(b);
    EXPECT_EQ(item->Parent(), b);
    Rect after = RectTransform::Of(item)->ScreenRect();
    ExpectRect(after, before.x, before.y, before.w, before.h, "same place on screen");
    EXPECT_NEAR(item->LocalScale().x, 2, 1e-5) << "scale compensates the new parent's";
}

TEST_F(Layout, GridWithNegativeSpacingAndForcedPass) {
    Object* grid = UiFactory::CreateElement("grid", canvas, {}, {600, 600});
    RectTransform::Of(grid)->SetPivot({0, 1});
    auto* g = grid->AddComponent<GridLayout>();
    g->SetColumns(3);
    g->SetCellSize({100, 100});
    g->SetSpacing({-30, -20});
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(UiFactory::CreateElement("cell", grid));
    UiSystem::ForceLayout();
    // Grid's top-left on screen: pivot (0, 1) at the canvas centre.
    ExpectRect(RectTransform::Of(cells[0])->ScreenRect(), 540, 960, 100, 100, "cell 0");
    // Columns are 100 - 30 = 70 px apart and rows 80. Cell 4 is in column 1 of row 1, counted from
    // 0, and three columns take 3 × 100 - 2 × 30 = 240 px.
    ExpectRect(RectTransform::Of(cells[2])->ScreenRect(), 540 + 2 * 70, 960, 100, 100, "cell 2");
    ExpectRect(RectTransform::Of(cells[4])->ScreenRect(), 540 + 70, 960 + 80, 100, 100, "cell 4");
    EXPECT_NEAR(g->PreferredSize().x, 240, 1e-3);
    // Clamping keeps the step between columns from going below 0, so they can't run backwards.
    g->SetSpacing({-500, -500});
    EXPECT_EQ(g->Spacing().x, -100) << "clamped to minus the cell size";
    cells[0]->SetActive(false);  // inactive children are skipped
    rt.Frame();                  // the frame's layout pass
    ExpectRect(RectTransform::Of(cells[1])->ScreenRect(), 540, 960, 100, 100, "moved up");
}

TEST_F(Layout, CentredRowsSitInTheMiddleOfTheWidthAndAShortLastRowToo) {
    Object* grid = UiFactory::CreateElement("grid", canvas, {}, {600, 600});
    RectTransform::Of(grid)->SetPivot({0, 1});
    auto* g = grid->AddComponent<GridLayout>();
    g->SetColumns(3);
    g->SetCellSize({100, 100});
    g->SetSpacing({50, 0});
    g->SetPadding({999, 10});  // horizontal padding has no say in centred rows
    g->SetCenterRows(true);
    std::vector<Object*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(UiFactory::CreateElement("cell", grid));
    UiSystem::ForceLayout();
    // A full row spans 400 of 600 px: it starts 100 px in; the lone cell of row 2 250 px in.
    ExpectRect(RectTransform::Of(cells[0])->ScreenRect(), 540 + 100, 970, 100, 100, "row 1");
    ExpectRect(RectTransform::Of(cells[2])->ScreenRect(), 540 + 400, 970, 100, 100, "row 1 end");
    ExpectRect(RectTransform::Of(cells[3])->ScreenRect(), 540 + 250, 1070, 100, 100, "row 2");
    // Cells 0 and 2 remain and make a 250 px row, which starts at (600 - 250) / 2 = 175; cell 2
    // follows 150 px on, at 325.
    cells[3]->SetActive(false);
    cells[1]->SetActive(false);  // two cells left, one row
    UiSystem::ForceLayout();
    ExpectRect(RectTransform::Of(cells[2])->ScreenRect(), 540 + 325, 970, 100, 100, "pair");
}

TEST_F(Layout, BadValuesAreIgnored) {
    Object* o = UiFactory::CreateElement("o", canvas, {10, 20}, {30, 40});
    // One bad component rejects the whole vector: the valid 1 isn't stored either. This local `rt`
    // hides the one whose Frame() other tests call.
    auto* rt = RectTransform::Of(o);
    rt->SetAnchoredPosition({NAN, 1});
    rt->SetSizeDelta({INFINITY, 1});
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(10, 20));
    EXPECT_EQ(rt->SizeDelta(), Vec2(30, 40));
}

TEST_F(Layout, ScreenWorldThroughTheCanvasPlane) {
    auto* c = canvas->GetComponent<Canvas>();
    c->SetPlaneOrigin({1, 2, 0});
    // One world unit is 100 px here: 100 px right of the centre adds 1 to the origin's x, 50 px up
    // adds 0.5 to its y.
    Vec3 w = c->ScreenToWorld({540 + 100, 960 - 50});
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 2.5f, 1e-5);
    Vec2 s = c->WorldToScreen(w);
    EXPECT_NEAR(s.x, 640, 1e-3);
    EXPECT_NEAR(s.y, 910, 1e-3);
    Object* e = UiFactory::CreateElement("e", canvas, {100, 50});
    EXPECT_NEAR(RectTransform::Of(e)->WorldPosition().x, 2, 1e-5);
}
