// The UI toolkit's elements as the renderer draws them: batching of a full screen, and
// offscreen pixels of images, text, fading groups, gradients and cut-outs.
#include "tests/render/RenderFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

// Builds small canvases through UiFactory and checks what the renderer makes of them, either as
// batch and vertex counts or as pixels read back. The plain fixture adds the content folder and
// the art cache, which is enough for the batching test, as that one only fills a DrawList2D. The
// derived fixture also opens a small GL target, and its tests build their elements first, then
// call Draw and probe single pixels. Layout positions start at the canvas centre with y upwards,
// whereas pixel rows count down from the top.
class UiDraw : public test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Assets::SetContentDir(std::string(WORDHOOK_SOURCE_DIR) + "/content");
        ArtCache::Configure({ArtCache::BuildCacheDir()}, "");
    }
};

TEST_F(UiDraw, AScreenOfTwoHundredElementsCostsAHandfulOfDrawCalls) {
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    for (int i = 0; i < 200; ++i) {
        // i / 10 is an integer division, giving twenty rows of ten: i = 57 lands in column 7 of
        // row 5, at (250, -450).
        Vec2 p{float(i % 10) * 100 - 450, float(i / 10) * 90 - 900};
        if (i % 3 == 0) {
            UiFactory::CreateText("label", canvas, "Stage " + std::to_string(i), 30, p, {100, 40});
        } else {
            Image* img = UiFactory::CreateImage(
                "panel", canvas, i % 3 == 1 ? "art/ui/panel.svg" : "art/icons/star.svg",
                Color::White(), p, {90, 80});
            if (i % 3 == 1) img->SetType(Image::Type::Sliced);
        }
    }
    UiDrawList items;
    UiSystem::BuildDrawList(items);
    ASSERT_EQ(items.items.size(), 200u);
    DrawList2D out;
    DrawUiItems(items, out);
    // Labels, panels and stars alternate in creation order, so a new batch at each change of kind
    // would give 200 of them.
    EXPECT_LE(out.Batches().size(), 2u);
    // One plain quad per element would make exactly 800 vertices; labels of several glyphs and
    // sliced panels have to exceed that.
    EXPECT_GT(out.Vertices().size(), 200u * 4);
}

class UiGl : public UiDraw {
  protected:
    // The same 9:16 shape as a 1080x1920 layout, so one pixel stands for 12 layout units both
    // ways.
    static constexpr int W = 90, H = 160;
    void SetUp() override {
        UiDraw::SetUp();
        OpenGl(W, H, true, true);
    }
};

TEST_F(UiGl, ImagesFadingGroupsAndGradientsLandWhereLayoutPutThem) {
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    UiFactory::CreateImage("red", canvas, {}, {1, 0, 0, 1}, {0, 0},
                           {540, 960});  // the centre quarter
    Object* group = UiFactory::CreateElement("group", canvas, {0, 720}, {1080, 480});
    // Only the parent is faded. Its child is opaque white, so the grey probed below (0.5 * 255,
    // about 128) shows that the group's alpha reaches its children.
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    UiFactory::CreateImage("white", group, {}, Color::White(), {0, 0},
                           {1080, 480});  // top quarter, half faded
    Image* grad =
        UiFactory::CreateImage("gradient", canvas, {}, Color::White(), {0, -720}, {1080, 480});
    auto* g = grad->GetObject()->AddComponent<Gradient>();
    g->SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
    auto px = Draw();
    EXPECT_GT(At(px, W / 2, H / 2)[0], 250);
    EXPECT_LT(At(px, W / 2, H / 2)[2], 5);
    EXPECT_LT(At(px, 2, H / 2)[0], 5);             // outside every element: black
    EXPECT_NEAR(At(px, W / 2, H / 8)[1], 128, 4);  // white at alpha 0.5 over black
    // The gradient fills pixel rows 120 to 159; the probes at rows 122 and 158 stay just inside
    // its two ends.
    const uint8_t* top = At(px, W / 2, H - H / 4 + 2);
    const uint8_t* bottom = At(px, W / 2, H - 2);
    EXPECT_GT(top[0], bottom[0]);  // the gradient runs from red at the top to blue at the bottom
    EXPECT_LT(top[2], bottom[2]);
}

TEST_F(UiGl, TextDrawsInsideItsRectangle) {
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    UiFactory::CreateText("title", canvas, "WWWW", 160, {0, 0}, {1080, 300})
        ->SetColor(Color::White());
    auto px = Draw();
    int lit = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The rectangle is 300 units high, or 25 pixels: rows 68 to 92. It spans the full
            // width, so glyphs can only stray above or below.
            bool in = y > H / 2 - 13 && y < H / 2 + 13;
            int v = At(px, x, y)[0];
            if (v > 128) (in ? lit : outside)++;
        }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiGl, ACutOutLeavesAHoleInTheOverlay) {
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    UiFactory::CreateImage("scene", canvas, {}, Color::White(), {0, 0}, {1080, 1920});
    Object* overlayCanvas = UiFactory::CreateCanvas("Overlay", 1000);
    Image* dim =
        UiFactory::CreateImage("dim", overlayCanvas, {}, {0, 0, 0, 1}, {0, 0}, {1080, 1920});
    Object* hole = UiFactory::CreateElement("hole", canvas, {0, 0}, {300, 300});
    // The hole is laid out in the scene's canvas but cuts an image of another canvas, so its
    // 25-pixel square has to carry over between the two.
    hole->AddComponent<CutOut>()->SetOverlay(dim);
    auto px = Draw();
    EXPECT_GT(At(px, W / 2, H / 2)[0], 250);  // the hole shows the scene
    EXPECT_LT(At(px, 5, 5)[0], 5);            // the rest is dimmed
}

}  // namespace
}  // namespace wh
