// The UI toolkit's elements as the renderer draws them: batching of a full screen, and
// offscreen pixels of images, text, fading groups, gradients and cut-outs.
#include "tests/engine/render/RenderFixture.h"

#include "engine/assets/ArtCache.h"
#include "engine/platform/Window.h"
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

#include <algorithm>
#include <initializer_list>

namespace wh {
namespace {

// Builds small canvases through UiFactory, has UiSystem::BuildDrawList flatten them into a list of
// items, and checks what DrawUiItems or the GL renderer makes of them. The tests on UiDraw stop at
// the 2D list and look at its batches, textures and vertex colours. Those on UiGl also open a GL
// target and read its pixels back with Draw and At. Layout positions count from the centre of the
// canvas with y going up, while pixel rows count from the top, so an element at a positive y lands
// in a low row.
class UiDraw : public test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Sprites are named by paths relative to this folder, such as art/ui/panel.svg, so the
        // folder and the art cache must be set before a test draws its first image.
        Assets::SetContentDir(std::string(WORDHOOK_SOURCE_DIR) + "/content");
        ArtCache::Configure({ArtCache::BuildCacheDir()}, "");
    }
};

TEST_F(UiDraw, AScreenOfTwoHundredElementsCostsAHandfulOfDrawCalls) {
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    for (int i = 0; i < 200; ++i) {
        // Ten columns 100 apart and twenty rows 90 apart: element 0 sits at (-450, -900) and
        // element 199 at (450, 810). The rectangles, at most 100 by 80, do not overlap.
        Vec2 p{float(i % 10) * 100 - 450, float(i / 10) * 90 - 900};
        // Label, sliced panel and star take turns, so consecutive elements always differ in kind.
        // A renderer that started a batch at each change of texture would need close to 200.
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
    EXPECT_LE(out.Batches().size(), 2u);
    // One quad per element would come to exactly 800 vertices. More than that shows that labels
    // and sliced panels are really built from several quads and did not shrink to one each.
    EXPECT_GT(out.Vertices().size(), 200u * 4);
}

// The texture of the one image drawn, as the 2D list received it.
const Texture* DrawnTexture() {
    // Each call collects and draws the live UI again, so two calls in a row act as two frames. The
    // result is null when nothing was drawn, and with several images it would tell only about the
    // first texture of the first batch.
    UiDrawList items;
    UiSystem::BuildDrawList(items);
    DrawList2D out;
    DrawUiItems(items, out);
    return out.Batches().empty() ? nullptr : out.Batches()[0].textures[0];
}

// An image keeps the sprite it was drawn with from frame to frame, but never past a change of
// its own sprite or a reload of the loaded sprites.
TEST_F(UiDraw, AnImagesKeptSpriteFollowsItsSpriteAndReloads) {
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    Image* img = UiFactory::CreateImage("img", canvas, "art/ui/panel.svg");
    std::string error;
    // The checks compare addresses, so they rely on LoadTexture giving the same texture for the
    // same path as the image's own lookup gets.
    const Texture* panel = Assets::LoadTexture("art/ui/panel.svg", error).get();
    ASSERT_NE(panel, nullptr) << error;
    EXPECT_EQ(DrawnTexture(), panel);
    EXPECT_EQ(DrawnTexture(), panel) << "kept";

    img->SetSprite("art/icons/star.svg");
    EXPECT_EQ(DrawnTexture(), Assets::LoadTexture("art/icons/star.svg", error).get());

    Assets::Clear();  // a content reload: the old sprites are gone
    // Loaded after the clear, this is the texture the next draw has to use; an image that held on
    // to its earlier sprite would still hand over the old one.
    auto reloaded = Assets::LoadTexture("art/icons/star.svg", error);
    EXPECT_EQ(DrawnTexture(), reloaded.get());
}

// Red sits in the lowest byte and alpha in the highest: 0xFF0000FF gives r = 1, g = 0, b = 0, a =
// 1.
Color Unpack(uint32_t rgba) {
    auto ch = [rgba](int i) { return float((rgba >> (8 * i)) & 0xFF) / 255.0f; };
    return {ch(0), ch(1), ch(2), ch(3)};
}

TEST_F(UiDraw, AGradientOnTextBlendsAlongItsAxisLikeOnAnImage) {
    // The two colours differ in red and blue only, which is why the comparisons below leave green
    // out.
    const Color first{1, 0, 0, 1}, second{0, 0, 1, 1};
    for (auto dir : {Gradient::Direction::Vertical, Gradient::Direction::Horizontal}) {
        const char* name = dir == Gradient::Direction::Vertical ? "vertical" : "horizontal";
        Object* canvas = UiFactory::CreateCanvas("Canvas");
        // The same rectangle twice: an image, then a label over it.
        Image* img =
            UiFactory::CreateImage("image", canvas, {}, Color::White(), {0, 0}, {800, 300});
        Text* label = UiFactory::CreateText("label", canvas, "HHHH", 200, {0, 0}, {800, 300});
        // The list type is spelled out because an Image* and a Text* in plain braces have no
        // common type to deduce.
        for (Graphic* g : std::initializer_list<Graphic*>{img, label}) {
            auto* gr = g->GetObject()->AddComponent<Gradient>();
            gr->SetDirection(dir);
            gr->SetColors(first, second);
        }
        UiDrawList items;
        UiSystem::BuildDrawList(items);
        ASSERT_EQ(items.items.size(), 2u);
        DrawList2D out;
        DrawUiItems(items, out);
        const auto& v = out.Vertices();
        // The image was created first, so it owns vertices 0 to 3 and the four letters own 4 to
        // 19. The loop below depends on this order.
        ASSERT_EQ(v.size(), 4u + 4 * 4) << name << ": the image's quad and a quad per glyph";
        // The image's corners (top-left, top-right, bottom-right, bottom-left) set the blend.
        const float x0 = v[0].x, y0 = v[0].y, x1 = v[2].x, y1 = v[2].y;
        Color corner[4];
        for (int i = 0; i < 4; ++i) corner[i] = Unpack(v[size_t(i)].rgba);
        float lo = 1, hi = 0;
        for (size_t i = 4; i < v.size(); ++i) {
            // The vertex's place within the image, from 0 at the left or top to 1 at the right or
            // bottom. With red top corners and blue bottom ones, fy = 0.25 asks for r = 0.75 and b
            // = 0.25.
            float fx = (v[i].x - x0) / (x1 - x0), fy = (v[i].y - y0) / (y1 - y0);
            Color want = Color::Lerp(Color::Lerp(corner[0], corner[1], fx),
                                     Color::Lerp(corner[3], corner[2], fx), fy);
            Color got = Unpack(v[i].rgba);
            // Vertex colours are stored in steps of 1/255, so rounding alone can part the two
            // values; one and a half steps leaves room for that.
            EXPECT_NEAR(got.r, want.r, 1.5f / 255) << name << " vertex " << i;
            EXPECT_NEAR(got.b, want.b, 1.5f / 255) << name << " vertex " << i;
            lo = std::min(lo, got.b);
            hi = std::max(hi, got.b);
        }
        EXPECT_GT(hi - lo, 0.3f) << name << ": the glyphs span a good part of the blend";
        // The old canvas has to be gone before the next direction is tried, or the next list would
        // hold four items where two are expected.
        Object::Destroy(canvas);
        rt_->Frame();
    }
}

class UiGl : public UiDraw {
  protected:
    // The tests lay out for 1080 by 1920 units, so one pixel covers 12 units each way.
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
    // Centred at 720 and 480 high, the group spans 480 to 960, which is pixel rows 0 to 39. Row H
    // / 8 = 20 is its middle and lies above the red image, which starts at row 40.
    Object* group = UiFactory::CreateElement("group", canvas, {0, 720}, {1080, 480});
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
    // The gradient fills rows 120 to 159. Rows 122 and 158 lie just inside its two ends, clear of
    // the edges.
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
            // The rectangle is 300 units high, or 25 pixels, centred on row 80, which gives rows
            // 68 to 92. Only rows are tested, since the rectangle is as wide as the screen.
            bool in = y > H / 2 - 13 && y < H / 2 + 13;
            int v = At(px, x, y)[0];
            // Pixels at half brightness or less count on neither side, so faint glyph edges cannot
            // decide the test.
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
    // The hole belongs to the scene's canvas and reaches the overlay only through SetOverlay. Its
    // 300 units are 25 pixels around the centre, so the centre pixel falls inside and pixel (5, 5)
    // well outside.
    Object* hole = UiFactory::CreateElement("hole", canvas, {0, 0}, {300, 300});
    hole->AddComponent<CutOut>()->SetOverlay(dim);
    auto px = Draw();
    EXPECT_GT(At(px, W / 2, H / 2)[0], 250);  // the hole shows the scene
    EXPECT_LT(At(px, 5, 5)[0], 5);            // the rest is dimmed
}

}  // namespace
}  // namespace wh
