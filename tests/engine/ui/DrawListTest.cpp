/*
 * Checks the flat draw list that UiSystem::BuildDrawList makes from the live element tree, without
 * drawing anything. The tests set up canvases and elements, build the list once and read back its
 * items. An item carries values already resolved from its ancestors, such as alpha and clip
 * rectangle, while cut-out shapes lie in an array of the list that items refer to by range.
 */
#include "UiFixture.h"

#include "engine/ui/CutOut.h"
#include "engine/ui/MeshGraphic.h"

using namespace wh;

class DrawList : public whtest::UiFixture {};

TEST_F(DrawList, OrderColoursGroupsAndKinds) {
    // The overlay is created first yet expected last, so canvas sort order has to win over
    // creation order.
    Object* over = UiFactory::CreateCanvas("Overlay", Canvas::OVERLAY_SORT_ORDER);
    Box("top", over, {}, {10, 10});
    Object* panel = UiFactory::CreateElement("panel", canvas, {}, {500, 500});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* a = Box("a", panel, {}, {100, 100});
    a->SetColor({1, 0, 0, 0.8f});
    a->GetObject()->AddComponent<Gradient>()->SetColors(Color::White(), Color::Black());
    Text* t = UiFactory::CreateText("t", panel, "Hello", 40);
    auto* mesh = UiFactory::CreateElement("m", canvas)->AddComponent<MeshGraphic>();
    mesh->SetMesh({{{0, 0}}, {{10, 0}}, {{0, 10}}}, {0, 1, 2, 0, 1, 9});
    Image* hidden = Box("hidden", canvas, {}, {10, 10});
    hidden->SetColor({1, 1, 1, 0});

    UiDrawList list;
    UiSystem::BuildDrawList(list);
    std::vector<std::string> names;
    for (auto& it : list.items) names.push_back(it.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "t", "m", "top"})) << "alpha 0 is left out";

    // Alpha is the image's 0.8 times the group's 0.5, and the bounds are 100 px centred on (540,
    // 960), hence 490 and 910.
    const UiDrawItem& ia = list.items[0];
    EXPECT_NEAR(ia.color.a, 0.4f, 1e-6) << "inherits the group's alpha";
    ASSERT_TRUE(ia.gradient);
    EXPECT_EQ(ia.cornerColors[0].r, 1);
    EXPECT_EQ(ia.cornerColors[3].r, 0) << "vertical: bottom corners take the second colour";
    whtest::ExpectRect(ia.bounds, 490, 910, 100, 100);
    EXPECT_EQ(list.items[1].kind, Graphic::Kind::Text);
    EXPECT_EQ(list.items[1].layout->lines.at(0).text, "Hello");
    EXPECT_EQ(list.items[2].indices->size(), 3u) << "the out-of-range triangle was dropped";
    EXPECT_EQ(list.items[3].sortOrder, Canvas::OVERLAY_SORT_ORDER);
    (void)t;
}

TEST_F(DrawList, ClipRectsAndCutOuts) {
    Object* view = UiFactory::CreateElement("view", canvas, {}, {400, 400});
    view->AddComponent<RectMask>();
    // Centred at y 960 - 300 = 660, the box lies wholly above the viewport's top at 760, yet it
    // keeps its item: clipping is recorded here, not used to drop it.
    Box("inside", view, {0, 300}, {100, 100});
    Image* dim = Box("dim", canvas, {}, {1080, 1920});
    Object* hole = UiFactory::CreateElement("hole", canvas, {100, 0}, {50, 60});
    hole->AddComponent<Image>()->SetSprite("skins/ui/badge.svg");
    // Alpha 0 keeps the hole out of the items, but its rectangle and sprite still shape the
    // cut-out: centre 640, half width 25, so corner 0 is at x 615.
    hole->GetComponent<Image>()->SetColor({1, 1, 1, 0});
    hole->AddComponent<CutOut>()->SetOverlay(dim);

    UiDrawList list;
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].clipped);
    whtest::ExpectRect(list.items[0].clip, 340, 760, 400, 400);
    const UiDrawItem& d = list.items[1];
    ASSERT_EQ(d.cutOutCount, 1u);
    const UiCutOutShape& s = list.cutOuts[d.cutOutBegin];
    EXPECT_NEAR(s.corners[0].x, 540 + 75, 1e-3);
    EXPECT_NEAR(s.corners[0].y, 960 - 30, 1e-3);
    EXPECT_EQ(*s.sprite, "skins/ui/badge.svg");
}
