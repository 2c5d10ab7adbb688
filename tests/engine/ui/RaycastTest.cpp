/*
 * Asks which elements lie under a screen point and in what order, the topmost first. The tests
 * compare the names UiSystem::Raycast returns after setting up overlap, canvas groups, sort
 * orders, cut-outs or clipping. Visibility and catching input are separate here: alpha 0 doesn't
 * remove a hit, while the raycast settings, masks and holes do.
 */
#include "UiFixture.h"

#include "engine/ui/CutOut.h"

using namespace wh;

class Raycast : public whtest::UiFixture {
  protected:
    std::vector<std::string> Names(Vec2 p) {
        std::vector<RaycastHit> hits;
        UiSystem::Raycast(p, hits);
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.object->Name());
        return out;
    }
};

TEST_F(Raycast, EveryElementUnderThePointTopmostFirstAlsoAtAlphaZero) {
    Box("back", canvas, {}, {600, 600});
    Image* ghost = Box("ghost", canvas, {}, {200, 200});
    ghost->SetColor({1, 1, 1, 0});
    Image* off = Box("decor", canvas, {}, {200, 200});
    off->SetRaycastTarget(false);
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"ghost", "back"}));
    // x 790 is inside `back`, which ends at 840, but past `ghost`, which ends at 640.
    EXPECT_EQ(Names({540 + 250, 960}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(Names({10, 10}).empty());
}

TEST_F(Raycast, NestedGroupsThatStopCatchingInput) {
    Object* outer = UiFactory::CreateElement("outer", canvas, {}, {800, 800});
    auto* og = outer->AddComponent<CanvasGroup>();
    Object* inner = UiFactory::CreateElement("inner", outer, {}, {600, 600});
    auto* ig = inner->AddComponent<CanvasGroup>();
    Box("leaf", inner, {}, {100, 100});
    Box("sibling", outer, {}, {300, 300});
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"sibling", "leaf"}));
    ig->SetBlocksRaycasts(false);
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"sibling"}));
    // The inner group blocks again, but that can't bring its leaf back: an ancestor that lets
    // input through decides for everything below it.
    ig->SetBlocksRaycasts(true);
    og->SetBlocksRaycasts(false);
    EXPECT_TRUE(Names({540, 960}).empty()) << "the outer group hides the whole subtree";
    og->SetBlocksRaycasts(true);
    og->SetAlpha(0);
    EXPECT_EQ(Names({540, 960}).size(), 2u) << "alpha alone does not stop input";
    inner->SetActive(false);
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"sibling"}));
}

TEST_F(Raycast, HigherSortOrderCanvasIsOnTop) {
    Object* over = UiFactory::CreateCanvas("Overlay", Canvas::OVERLAY_SORT_ORDER);
    Box("cover", over, {}, {100, 100});
    Object* ad = UiFactory::CreateCanvas("Ad", Canvas::AD_SORT_ORDER);
    Box("banner", ad, {}, {100, 100});
    // Created last but on the lowest canvas, so it comes last: sort order outranks creation order.
    Box("scene", canvas, {}, {100, 100});
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"banner", "cover", "scene"}));
}

TEST_F(Raycast, CutOutLetsInputThroughTheHole) {
    Box("button", canvas, {0, 0}, {100, 100});
    Image* dim = Box("dim", canvas, {}, {1080, 1920});
    dim->SetColor({0, 0, 0, 0.6f});
    Object* hole = UiFactory::CreateElement("hole", canvas, {0, 0}, {120, 120});
    // The hole spans x 480 to 600 and y 900 to 1020. It has no graphic of its own, so it catches
    // nothing and the button below gets the point.
    hole->AddComponent<CutOut>()->SetOverlay(dim);
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"button"}));
    EXPECT_EQ(Names({540, 700}), (std::vector<std::string>{"dim"}));
    hole->GetComponent<CutOut>()->SetEnabled(false);
    EXPECT_EQ(Names({540, 960}).front(), "dim");
}

TEST_F(Raycast, ClippedByTheViewport) {
    Object* view = UiFactory::CreateElement("view", canvas, {}, {400, 400});
    view->AddComponent<RectMask>();
    Box("inside", view, {0, 0}, {100, 100});
    // Its centre is at y 560, 200 px above the viewport's top at 760.
    Box("outside", view, {0, 400}, {100, 100});
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"inside"}));
    EXPECT_TRUE(Names({540, 960 - 400}).empty()) << "content past the viewport catches nothing";
}
