/*
 * Drives the 2D draw list without a renderer and reads back the vertices, indices, batches and
 * layers it recorded. State set on the list (layer, mask, transform, clip, alpha) shapes the items
 * drawn after it, so the order of calls in a case is part of what it tests. The append cases draw
 * one sequence twice, straight into a list and through a separate list that is appended, and
 * demand equal results. The last cases cover colour packing, nine-slice blending and the font
 * atlas that supplies text.
 */
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace wh {
namespace {

// The returned vector owns the textures. The draw calls below take raw pointers, so a test holds
// on to it for as long as it uses the list.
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
        // Every fourth element is text, so tex[3] is never drawn and the atlas takes the fourth
        // texture slot of the batch.
        if (i % 4 == 3)
            d.Text(*font, 40, "Stage", {float(i), 100}, Color::Black());
        else
            d.Quad({float(i), 0, 10, 10}, tex[size_t(i % 4)].get(), Color::White());
    }
    // 50 texts of the five letters in "Stage" give 250 items, and the 150 quads bring the total to
    // 400.
    EXPECT_EQ(d.ItemCount(), 50u * 5 + 150);  // each glyph is one item
    EXPECT_EQ(d.Batches().size(), 1u);
    EXPECT_EQ(d.Batches()[0].textureCount, 4);  // three sprites and the glyph atlas
}

TEST(DrawList2D, BatchesBreakPastEightTexturesAndOnMaskChanges) {
    DrawList2D d;
    auto tex = Textures(10);
    // Ten different textures against a limit of eight: the first batch fills up and the last two
    // textures open a second.
    for (auto& t : tex) d.Quad({0, 0, 1, 1}, t.get(), Color::White());
    EXPECT_EQ(d.Batches().size(), 2u);
    EXPECT_EQ(d.Batches()[0].textureCount, Batch2D::MAX_TEXTURES);
    // The texture was already used above, so it is the mask, part of a batch's state, that forces
    // the third batch here and the fourth below.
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
    // The same quad with the same state would have joined the first batch; the new layer alone
    // makes it start batch 1, so a layer's batches can be drawn apart from another's.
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
    // Rectangles are x, y, width, height, while a vertex stores its clip as edges: 0..100 and
    // 50..150 intersect to 50..100, so clip[0] is 50 and clip[2] is 100.
    d.PushClip({50, 50, 100, 100});
    d.PushAlpha(0.5f);
    d.PushAlpha(0.5f);
    d.Quad({0, 0, 10, 10}, nullptr, {1, 1, 1, 1});
    // Refers into the list's vertex storage, so it is read before the next Quad, which may move
    // that storage.
    const Vertex2D& v = d.Vertices()[0];
    EXPECT_EQ(v.clip[0], 50);
    EXPECT_EQ(v.clip[2], 100);
    EXPECT_EQ(v.rgba >> 24, 64u);  // 0.25 × 255, rounded
    d.PopAlpha();
    d.PopAlpha();
    d.PopClip();
    d.PopClip();
    d.Quad({0, 0, 10, 10}, nullptr, {1, 1, 1, 1});
    // A quad has four vertices, so index 4 is the first corner of the second quad. With the stacks
    // empty again its alpha is full and its clip reaches far beyond the screen.
    EXPECT_EQ(d.Vertices()[4].rgba >> 24, 255u);
    EXPECT_LT(d.Vertices()[4].clip[0], -1000);
}

TEST(DrawList2D, FullyFadedItemsCostNothingButMasksStillWrite) {
    DrawList2D d;
    d.PushAlpha(0);
    d.Quad({0, 0, 10, 10}, nullptr, Color::White());
    EXPECT_EQ(d.ItemCount(), 0u);
    // A mask is made by the shape of an item, not by its colour, so dropping it at alpha 0 would
    // change what later masked items show.
    d.SetMask(Mask2D::WriteMask);
    d.Quad({0, 0, 10, 10}, nullptr, Color::White());
    EXPECT_EQ(d.ItemCount(), 1u);
}

TEST(DrawList2D, NineSliceKeepsBordersAndShrinksThemWhenTooSmall) {
    // The borders are given as left 20, bottom 10, right 30, top 40; the positions checked below
    // depend on that order.
    Sprite s{Texture::FromPixels(100, 100), "panel", 100, 100, {20, 10, 30, 40}, 100};
    DrawList2D d;
    d.NineSlice({0, 0, 300, 200}, s, Color::White());
    // A grid of 4 by 4 vertices is shared by nine cells, and each cell takes two triangles: 9 × 6
    // = 54 indices.
    ASSERT_EQ(d.Vertices().size(), 16u);
    EXPECT_EQ(d.Indices().size(), 54u);
    // Row 0 (top) x positions: left edge, left border, right border, right edge.
    EXPECT_EQ(d.Vertices()[1].x, 20);
    EXPECT_EQ(d.Vertices()[2].x, 270);
    EXPECT_EQ(d.Vertices()[4].y, 40);   // top border
    EXPECT_EQ(d.Vertices()[8].y, 190);  // bottom border
    // Texture coordinates come from the border over the sprite's size, not from the drawn size: 20
    // / 100 across and 40 / 100 down.
    EXPECT_FLOAT_EQ(d.Vertices()[1].u, 0.2f);
    EXPECT_FLOAT_EQ(d.Vertices()[4].v, 0.4f);
    d.Clear();
    // The borders need 20 + 30 = 50 but only 25 is there, so both are halved to 10 and 15. The
    // inner edges then meet at x = 10 and the middle column has no width.
    d.NineSlice({0, 0, 25, 200}, s, Color::White());  // narrower than left + right borders
    EXPECT_FLOAT_EQ(d.Vertices()[1].x, 10);
    EXPECT_FLOAT_EQ(d.Vertices()[2].x, 10);
}

TEST(DrawList2D, GradientCornersBecomeVertexColours) {
    DrawList2D d;
    const Color c[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    // Colours are given per corner in vertex order, so c[0] must reach vertex 0 and c[3] vertex 3.
    d.QuadColors({0, 0, 1080, 1920}, nullptr, c);
    EXPECT_EQ(d.Vertices()[0].rgba, PackColor({1, 0, 0, 1}));
    EXPECT_EQ(d.Vertices()[3].rgba, PackColor({0, 0, 1, 1}));
}

TEST(DrawList2D, CustomMeshWithABadIndexIsDroppedWithAnError) {
    DrawList2D d;
    const MeshVertex2D v[3] = {{{0, 0}, {0, 0}}, {{1, 0}, {0, 0}}, {{0, 1}, {0, 0}}};
    const uint32_t good[3] = {0, 1, 2}, bad[3] = {0, 1, 7};
    d.Triangles(v, 3, good, 3, nullptr);
    // Starts capturing after the good mesh, so the message found below can only come from the bad
    // one.
    LogCapture log;
    d.Triangles(v, 3, bad, 3, nullptr);
    EXPECT_TRUE(log.Contains("out of range"));
    // Index 7 has no vertex among the three. The whole mesh is refused before anything is stored,
    // so the counts are still those of the good mesh and its batch is unchanged.
    EXPECT_EQ(d.Vertices().size(), 3u);
    EXPECT_EQ(d.Indices().size(), 3u);
    EXPECT_EQ(d.Batches()[0].indexCount, 3u);
}

// Appending a list drawn on its own gives what drawing its items here would, and what is drawn
// after it goes on from where it left off; where it cannot (the layer goes on, something is
// still pushed or about to start) CanAppend says so.
struct AppendCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(DrawList2D&)> before;  // what this list holds first
    // When false, the case ends once CanAppend has refused, and Append is not called.
    bool canAppend;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

class Append : public ::testing::TestWithParam<AppendCase> {};

TEST_P(Append, GivesTheListDrawingItHereWouldOrSaysItCannot) {
    auto tex = Textures(3);
    // The appended part: two layers, a transform left set, masks, and a mask about to start.
    auto part = [&](DrawList2D& d) {
        d.SetLayer(5);
        d.Quad({0, 0, 10, 10}, tex[0].get(), Color::White());
        d.SetMask(Mask2D::WriteMask);
        d.Quad({2, 2, 4, 4}, nullptr, Color::White());
        d.SetMask(Mask2D::OutsideMask);
        d.Quad({0, 0, 20, 20}, tex[1].get(), {0, 0, 0, 0.5f});
        d.SetLayer(9);
        // Scales by 2 and moves by 100, and is never reset here: the first quad of the later
        // drawing must still land at 102 in the appended list too.
        d.SetTransform({2, 0, 0, 2, 100, 100});
        d.Quad({0, 0, 5, 5}, tex[2].get(), Color::White());
        // No quad follows in this part, so the mask is still waiting for its batch. Append has to
        // carry that waiting state over for the next quad to start it.
        d.SetMask(Mask2D::WriteMask);
    };
    // What comes after it: more in its last layer, then another layer.
    auto after = [&](DrawList2D& d) {
        d.Quad({1, 1, 3, 3}, tex[0].get(), Color::White());
        d.SetMask(Mask2D::None);
        d.Quad({7, 7, 3, 3}, tex[1].get(), Color::White());
        d.SetLayer(20);
        d.Quad({0, 0, 1, 1}, nullptr, Color::White());
    };
    // direct gets everything drawn into it in turn and is the reference; appended gets the same
    // start and ending, but its middle comes from alone.
    DrawList2D direct, appended, alone;
    GetParam().before(direct);
    part(direct);
    after(direct);
    GetParam().before(appended);
    part(alone);
    ASSERT_EQ(appended.CanAppend(alone), GetParam().canAppend);
    if (!GetParam().canAppend) return;
    appended.Append(alone);
    after(appended);
    ASSERT_EQ(appended.Vertices().size(), direct.Vertices().size());
    // Compares bytes, so a tiny difference in a position, colour or clip fails. The size check
    // above must stop the test first, or this could read past the shorter array.
    EXPECT_EQ(std::memcmp(appended.Vertices().data(), direct.Vertices().data(),
                          direct.Vertices().size() * sizeof(Vertex2D)),
              0);
    EXPECT_EQ(appended.Indices(), direct.Indices());
    ASSERT_EQ(appended.Batches().size(), direct.Batches().size());
    for (size_t i = 0; i < direct.Batches().size(); ++i) {
        const Batch2D &a = appended.Batches()[i], &b = direct.Batches()[i];
        // Appended batches must be shifted past what the list already holds: after one earlier
        // quad with its six indices, the first of them starts at index 6.
        EXPECT_EQ(a.firstIndex, b.firstIndex) << "batch " << i;
        EXPECT_EQ(a.indexCount, b.indexCount) << "batch " << i;
        EXPECT_EQ(a.textureCount, b.textureCount) << "batch " << i;
        EXPECT_EQ(a.mask, b.mask) << "batch " << i;
        EXPECT_EQ(a.clearMask, b.clearMask) << "batch " << i;
        for (int t = 0; t < a.textureCount; ++t) EXPECT_EQ(a.textures[t], b.textures[t]);
    }
    ASSERT_EQ(appended.Layers().size(), direct.Layers().size());
    for (size_t i = 0; i < direct.Layers().size(); ++i) {
        EXPECT_EQ(appended.Layers()[i].order, direct.Layers()[i].order) << "layer " << i;
        EXPECT_EQ(appended.Layers()[i].firstBatch, direct.Layers()[i].firstBatch) << "layer " << i;
        EXPECT_EQ(appended.Layers()[i].batchCount, direct.Layers()[i].batchCount) << "layer " << i;
    }
    EXPECT_EQ(appended.ItemCount(), direct.ItemCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Append,
    ::testing::Values(AppendCase{"IntoAnEmptyList", [](DrawList2D&) {}, true},
                      AppendCase{"AfterAnotherLayer",
                                 [](DrawList2D& d) {
                                     d.SetLayer(1);
                                     d.SetTransform({1, 0, 0, 1, 50, 0});
                                     d.Quad({0, 0, 8, 8}, nullptr, {1, 0, 0, 1});
                                     // Back to identity, which is what the separate list started
                                     // from; leaving the transform set is the refused case that
                                     // follows.
                                     d.ResetTransform();
                                 },
                                 true},
                      AppendCase{"WithATransformLeftSet",
                                 [](DrawList2D& d) {
                                     d.SetLayer(1);
                                     // Drawn directly, the first quads of the part would move 50
                                     // to the right, but the separate list recorded them unmoved.
                                     d.SetTransform({1, 0, 0, 1, 50, 0});
                                 },
                                 false},
                      AppendCase{"AfterAMaskInAnotherLayer",
                                 [](DrawList2D& d) {
                                     d.SetLayer(1);
                                     // Allowed although the mask is still set, because the part
                                     // opens with another layer and has to begin there unmasked in
                                     // both lists.
                                     d.SetMask(Mask2D::OutsideMask);
                                     d.Quad({0, 0, 8, 8}, nullptr, Color::White());
                                 },
                                 true},
                      AppendCase{"IntoTheLayerItBegins",
                                 [](DrawList2D& d) {
                                     // The part also begins with layer 5, so drawing directly
                                     // would go on with this layer, whereas the separate list
                                     // recorded a new one.
                                     d.SetLayer(5);
                                     d.Quad({0, 0, 8, 8}, nullptr, Color::White());
                                 },
                                 false},
                      AppendCase{"UnderAClip",
                                 [](DrawList2D& d) {
                                     d.SetLayer(1);
                                     // Clips are stored in the vertices as they are drawn, so the
                                     // separate list's vertices lack this one.
                                     d.PushClip({0, 0, 50, 50});
                                 },
                                 false},
                      AppendCase{"UnderAnAlpha",
                                 [](DrawList2D& d) {
                                     d.SetLayer(1);
                                     // Alpha is multiplied into the vertex colours at drawing
                                     // time, so the separate list's colours would be twice as
                                     // opaque as direct drawing gives.
                                     d.PushAlpha(0.5f);
                                 },
                                 false},
                      AppendCase{"WithAMaskAboutToStart",
                                 [](DrawList2D& d) {
                                     d.SetLayer(1);
                                     d.Quad({0, 0, 8, 8}, nullptr, Color::White());
                                     // Unlike the mask case above, no quad has used this mask yet,
                                     // so its start is still pending.
                                     d.SetMask(Mask2D::WriteMask);
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawList2D, AppendingAnEmptyListChangesNothing) {
    DrawList2D d, empty;
    d.SetLayer(3);
    d.Quad({0, 0, 8, 8}, nullptr, Color::White());
    ASSERT_TRUE(d.CanAppend(empty));
    d.Append(empty);
    // Matches the first quad's state, so it joins that batch only if the empty append left the
    // layer and the open batch alone.
    d.Quad({8, 0, 8, 8}, nullptr, Color::White());
    EXPECT_EQ(d.Batches().size(), 1u) << "the batch goes on";
    EXPECT_EQ(d.Layers().size(), 1u);
}

// A channel packs to lround of its 0..255 value, at every float around each step and half step.
TEST(DrawList2D, PackedChannelsRoundHalfAwayFromZero) {
    // 510 is 2 × 255, so even k hit whole channel values and odd k the halves between them: k = 1
    // gives 0.5, which must round up to 1.
    for (int k = 0; k <= 510; ++k) {
        float v = float(k) / 510.0f;
        for (int step = -3; step <= 3; ++step) {
            float x = v;
            // The targets lie outside 0..1 so that the steps at both ends leave the range and test
            // the clamping as well: just above 1 still packs to 255.
            for (int i = 0; i < std::abs(step); ++i) x = std::nextafter(x, step < 0 ? -1.0f : 2.0f);
            long want = std::lround(Clamp01(x) * 255.0f);
            EXPECT_EQ(PackColor({x, 0, 0, 0}) & 0xFFu, uint32_t(want)) << "x = " << x;
        }
    }
}

// A nine-slice of one colour everywhere packs every vertex as blending the corners would.
TEST(DrawList2D, AFlatNineSliceIsTheBlendedOne) {
    auto tex = Textures(1);
    const Color c{0.3f, 0.61f, 0.2f, 0.77f};
    const Color flat[4] = {c, c, c, c};
    Color nearly[4] = {c, c, c, c};
    // One float step is too small to change a packed byte here, yet it makes the corners unequal,
    // so both ways of colouring can be compared.
    nearly[2].r = std::nextafter(c.r, 1.0f);  // not flat: blended, and a hair apart
    // The second rectangle is smaller than its borders, 17 by 9 against 12 + 12, and lies at
    // fractional and negative coordinates, so shrunken borders are covered too.
    for (Rect2D r : {Rect2D{10, 20, 300, 80}, Rect2D{-5.5f, 3.25f, 17, 9}}) {
        DrawList2D a, b;
        a.NineSliceColors(r, tex[0].get(), {64, 64}, {12, 12, 12, 12}, flat);
        b.NineSliceColors(r, tex[0].get(), {64, 64}, {12, 12, 12, 12}, nearly);
        ASSERT_EQ(a.Vertices().size(), 16u);
        for (size_t i = 0; i < 16; ++i) {
            const Vertex2D& v = a.Vertices()[i];
            Color blended = CornerBlend(flat, r, v.x, v.y);
            EXPECT_EQ(v.rgba, PackColor(blended)) << "vertex " << i;
            EXPECT_EQ(v.rgba, b.Vertices()[i].rgba) << "vertex " << i;
        }
    }
}

TEST(FontAtlas, MeasuresTextAndDecodesUtf8) {
    FontAtlas* font = FontAtlas::Default();
    ASSERT_NE(font, nullptr);
    float w = font->MeasureWidth("WORD", 64);
    EXPECT_GT(w, 100);
    // Half the size gives about half the width; 5% of slack is allowed instead of exact scaling.
    EXPECT_NEAR(font->MeasureWidth("WORD", 32), w / 2, w * 0.05f);
    EXPECT_GT(font->Ascender(64), 40);
    size_t i = 0;
    // C3 A9 is é in two bytes, and FF can never occur in UTF-8, so it yields the replacement
    // character and uses up one byte. The A is a literal of its own because it is a hex digit and
    // would otherwise extend the \xFF escape.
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
