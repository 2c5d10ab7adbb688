/*
 * Records 2D quads, text, nine-slices and raw triangles into a draw list and inspects the
 * vertices, indices, batches and layers that come out, with no renderer involved. State set on the
 * list (layer, mask, clip, alpha) applies to the items added after it, so the order of calls
 * decides which batch and which vertex values an item gets. The last test checks the font atlas
 * and its UTF-8 decoder directly.
 */
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace wh {
namespace {

// The vector owns the textures while the draw list is given raw pointers, so a test keeps it alive
// as long as the list.
std::vector<std::shared_ptr<Texture>> Textures(int n) {
    std::vector<std::shared_ptr<Texture>> v;
    for (int i = 0; i < n; ++i) v.push_back(Texture::FromPixels(2, 2));
    return v;
}

TEST(DrawList2D, TwoHundredElementsOverAFewTexturesShareOneBatch) {
    DrawList2D d;
    auto tex = Textures(4);
    FontAtlas* font = FontAtlas::Default();
    ASSERT_NE(font, nullptr);
    for (int i = 0; i < 200; ++i) {
        if (i % 4 == 3)
            d.Text(*font, 40, "Stage", {float(i), 100}, Color::Black());
        else
            d.Quad({float(i), 0, 10, 10}, tex[size_t(i % 4)].get(), Color::White());
    }
    // One element in four is the five-letter text, so 50 × 5 glyphs and 150 quads make 400 items.
    EXPECT_EQ(d.ItemCount(), 50u * 5 + 150);  // each glyph is one item
    EXPECT_EQ(d.Batches().size(), 1u);
    EXPECT_EQ(d.Batches()[0].textureCount, 4);  // three sprites and the glyph atlas
}

TEST(DrawList2D, BatchesBreakPastEightTexturesAndOnMaskChanges) {
    DrawList2D d;
    auto tex = Textures(10);
    for (auto& t : tex) d.Quad({0, 0, 1, 1}, t.get(), Color::White());
    // Ten different textures fill one batch with eight and leave two for the next.
    EXPECT_EQ(d.Batches().size(), 2u);
    EXPECT_EQ(d.Batches()[0].textureCount, Batch2D::MAX_TEXTURES);
    d.SetMask(Mask2D::WriteMask);
    d.Quad({0, 0, 1, 1}, tex[0].get(), Color::White());
    d.SetMask(Mask2D::OutsideMask);
    d.Quad({0, 0, 1, 1}, nullptr, {0, 0, 0, 0.5f});
    ASSERT_EQ(d.Batches().size(), 4u);
    EXPECT_EQ(d.Batches()[2].mask, Mask2D::WriteMask);
    EXPECT_EQ(d.Batches()[3].mask, Mask2D::OutsideMask);
}

TEST(DrawList2D, LayersKeepTheirOrderAndStartFreshBatches) {
    DrawList2D d;
    d.SetLayer(5);
    d.Quad({0, 0, 1, 1}, nullptr, Color::White());
    d.SetLayer(1000);
    d.Quad({0, 0, 1, 1}, nullptr, Color::White());
    ASSERT_EQ(d.Layers().size(), 2u);
    EXPECT_EQ(d.Layers()[0].order, 5);
    EXPECT_EQ(d.Layers()[1].order, 1000);
    EXPECT_EQ(d.Layers()[1].firstBatch, 1u);
    d.Clear();
    EXPECT_TRUE(d.Batches().empty());
    EXPECT_TRUE(d.Vertices().empty());
}

TEST(DrawList2D, ClipsNestByIntersectionAndAlphaMultiplies) {
    DrawList2D d;
    d.PushClip({0, 0, 100, 100});
    d.PushClip({50, 50, 100, 100});
    d.PushAlpha(0.5f);
    d.PushAlpha(0.5f);
    d.Quad({0, 0, 10, 10}, nullptr, {1, 1, 1, 1});
    const Vertex2D& v = d.Vertices()[0];
    // Clips are stored as edges: x runs from 50 to 100, where the second rectangle alone would
    // reach 150.
    EXPECT_EQ(v.clip[0], 50);
    EXPECT_EQ(v.clip[2], 100);
    EXPECT_EQ(v.rgba >> 24, 64u);  // 0.25 × 255, rounded
    d.PopAlpha();
    d.PopAlpha();
    d.PopClip();
    d.PopClip();
    d.Quad({0, 0, 10, 10}, nullptr, {1, 1, 1, 1});
    EXPECT_EQ(d.Vertices()[4].rgba >> 24, 255u);
    EXPECT_LT(d.Vertices()[4].clip[0], -1000);
}

TEST(DrawList2D, FullyFadedItemsCostNothingButMasksStillWrite) {
    DrawList2D d;
    d.PushAlpha(0);
    d.Quad({0, 0, 10, 10}, nullptr, Color::White());
    EXPECT_EQ(d.ItemCount(), 0u);
    // The alpha of 0 is still pushed here. The mask quad is kept because it marks an area rather
    // than showing a colour.
    d.SetMask(Mask2D::WriteMask);
    d.Quad({0, 0, 10, 10}, nullptr, Color::White());
    EXPECT_EQ(d.ItemCount(), 1u);
}

TEST(DrawList2D, NineSliceKeepsBordersAndShrinksThemWhenTooSmall) {
    // The border order is left 20, bottom 10, right 30, top 40, which puts the inner lines at x 20
    // and 300 - 30 = 270, and at y 40 and 200 - 10 = 190.
    Sprite s{Texture::FromPixels(100, 100), "panel", 100, 100, {20, 10, 30, 40}, 100};
    DrawList2D d;
    d.NineSlice({0, 0, 300, 200}, s, Color::White());
    ASSERT_EQ(d.Vertices().size(), 16u);
    EXPECT_EQ(d.Indices().size(), 54u);
    // Row 0 (top) x positions: left edge, left border, right border, right edge.
    EXPECT_EQ(d.Vertices()[1].x, 20);
    EXPECT_EQ(d.Vertices()[2].x, 270);
    EXPECT_EQ(d.Vertices()[4].y, 40);   // top border
    EXPECT_EQ(d.Vertices()[8].y, 190);  // bottom border
    EXPECT_FLOAT_EQ(d.Vertices()[1].u, 0.2f);
    EXPECT_FLOAT_EQ(d.Vertices()[4].v, 0.4f);
    d.Clear();
    d.NineSlice({0, 0, 25, 200}, s, Color::White());  // narrower than left + right borders
    // Left and right need 50 but have 25, so they halve to 10 and 15 and the middle column has no
    // width.
    EXPECT_FLOAT_EQ(d.Vertices()[1].x, 10);
    EXPECT_FLOAT_EQ(d.Vertices()[2].x, 10);
}

TEST(DrawList2D, GradientCornersBecomeVertexColours) {
    DrawList2D d;
    const Color c[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    d.QuadColors({0, 0, 1080, 1920}, nullptr, c);
    EXPECT_EQ(d.Vertices()[0].rgba, PackColor({1, 0, 0, 1}));
    EXPECT_EQ(d.Vertices()[3].rgba, PackColor({0, 0, 1, 1}));
}

TEST(DrawList2D, CustomMeshWithABadIndexIsDroppedWithAnError) {
    DrawList2D d;
    const MeshVertex2D v[3] = {{{0, 0}, {0, 0}}, {{1, 0}, {0, 0}}, {{0, 1}, {0, 0}}};
    const uint32_t good[3] = {0, 1, 2}, bad[3] = {0, 1, 7};
    d.Triangles(v, 3, good, 3, nullptr);
    LogCapture log;
    d.Triangles(v, 3, bad, 3, nullptr);
    EXPECT_TRUE(log.Contains("out of range"));
    // Index 7 with 3 vertices rejects the whole second call, so the lists hold the good mesh
    // alone.
    EXPECT_EQ(d.Vertices().size(), 3u);
    EXPECT_EQ(d.Indices().size(), 3u);
    EXPECT_EQ(d.Batches()[0].indexCount, 3u);
}

TEST(FontAtlas, MeasuresTextAndDecodesUtf8) {
    FontAtlas* font = FontAtlas::Default();
    ASSERT_NE(font, nullptr);
    float w = font->MeasureWidth("WORD", 64);
    EXPECT_GT(w, 100);
    EXPECT_NEAR(font->MeasureWidth("WORD", 32), w / 2, w * 0.05f);
    EXPECT_GT(font->Ascender(64), 40);
    size_t i = 0;
    // The literal is split because \xFFA would be read as one hex escape. The bad byte 0xFF uses
    // up one byte and gives U+FFFD, so decoding goes on with the A.
    std::string s =
        "\xC3\xA9\xFF"
        "A";
    EXPECT_EQ(DecodeUtf8(s, i), 0xE9u);
    EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
    EXPECT_EQ(DecodeUtf8(s, i), uint32_t('A'));
    EXPECT_EQ(i, s.size());
}

}  // namespace
}  // namespace wh
