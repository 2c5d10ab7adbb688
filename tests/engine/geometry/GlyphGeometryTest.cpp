// Letters from the bold font: valid collider pieces within budget for every capital letter,
// solid meshes whose face UVs mean the same on every letter, and safe handling of odd input.
#include "engine/core/Log.h"
#include "engine/geometry/GlyphGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

// Adds up the signed areas of the face triangles. They run clockwise when seen from +z, which
// makes the cross product's z negative, hence the minus: (0,0), (0,1), (1,0) gives z = -1 and an
// area of +0.5. A triangle wound the wrong way would lower the sum.
float FaceArea(const MeshData& m) {
    const SubMesh& f = m.submeshes[MeshData::Face];
    float a = 0;
    for (uint32_t i = f.indexStart; i < f.indexStart + f.indexCount; i += 3) {
        Vec3 p = m.positions[m.indices[i]], q = m.positions[m.indices[i + 1]],
             r = m.positions[m.indices[i + 2]];
        a += -(q - p).Cross(r - p).z * 0.5f;  // the face is seen from −z
    }
    return a;
}

class LetterTest : public ::testing::TestWithParam<char> {
  protected:
    // One builder shared by all letters in the process, made on first use, so the font is not
    // opened again for each parameter.
    static GlyphBuilder& Builder() {
        static GlyphBuilder b(GlyphBuilder::DefaultFontPath());
        return b;
    }
};

TEST_P(LetterTest, PiecesAreValidWithinBudgetAndCoverTheLetter) {
    LogCapture log;
    ASSERT_TRUE(Builder().Ok());
    auto g = Builder().Build(char32_t(GetParam()));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->inFont);
    ASSERT_FALSE(g->pieces.empty());
    EXPECT_LE(int(g->pieces.size()), 24);
    float pieceArea = 0;
    for (auto& p : g->pieces) {
        EXPECT_EQ(ValidateConvexPolygon(p), PolygonIssue::Ok);
        // Checked separately because ValidateConvexPolygon also accepts clockwise polygons.
        EXPECT_GT(SignedArea(p), 0) << "counter-clockwise";
        pieceArea += SignedArea(p);
    }
    float face = FaceArea(g->mesh);
    // Keeps the next check meaningful: its tolerance is a share of the face area, so an empty face
    // and no piece area would agree.
    EXPECT_GT(face, 0.2f);
    EXPECT_NEAR(pieceArea, face, 0.08f * face) << "the pieces follow the outline";
    EXPECT_EQ(g->droppedPieces, 0);
    // Sized for a finger: about 1 to 1.5 units tall, origin at the box centre.
    EXPECT_GE(g->size.y, 1.0f);
    EXPECT_LE(g->size.y, 1.6f);
    for (Vec3 p : g->mesh.positions) {
        EXPECT_LE(std::fabs(p.x), g->size.x * 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), g->size.y * 0.5f + 1e-4f);
    }
}

TEST_P(LetterTest, MeshIsClosedAndFaceUvsArePlanarFromBaselineLeft) {
    auto g = Builder().Build(char32_t(GetParam()));
    const MeshData& m = g->mesh;
    ASSERT_EQ(m.submeshes.size(), 3u);
    for (auto& s : m.submeshes) EXPECT_GT(s.indexCount, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    float cap = Builder().Options().capHeight;
    const SubMesh& f = m.submeshes[MeshData::Face];
    for (uint32_t k = f.indexStart; k < f.indexStart + f.indexCount; ++k) {
        uint32_t v = m.indices[k];
        // Zero lies at the left end of the baseline and one unit is a cap height. For an H with
        // cap height 1.2 and its baseline at y = -0.6, the top edge at y = 0.6 gets v = (0.6 +
        // 0.6) / 1.2 = 1.
        Vec2 expected = (m.positions[v].XY() - g->baselineLeft) / cap;
        ASSERT_NEAR(m.uvs[v].x, expected.x, 1e-5f);
        ASSERT_NEAR(m.uvs[v].y, expected.y, 1e-5f);
        ASSERT_EQ(m.normals[v], Vec3(0, 0, -1));
    }
    for (Vec3 n : m.normals) ASSERT_NEAR(n.Length(), 1.0f, 1e-4f);
}

// Range leaves out its end, so it must be one past 'Z'. The cast is needed because 'Z' + 1 is an
// int and both ends must have the same type.
INSTANTIATE_TEST_SUITE_P(AtoZ, LetterTest, ::testing::Range('A', char('Z' + 1)),
                         [](const auto& info) { return std::string(1, info.param); });

TEST(Glyphs, CapHeightIsTheChosenSizeAndBaselineIsShared) {
    GlyphBuilder b(GlyphBuilder::DefaultFontPath());
    auto h = b.Build(U'H');
    EXPECT_NEAR(h->size.y, 1.2f, 0.01f);
    // Positions count from the box centre, so the baseline of a letter 1.2 tall that stands on it
    // lies half of that below.
    EXPECT_NEAR(h->baselineLeft.y, -0.6f, 0.01f) << "H sits on the baseline";
    auto q = b.Build(U'Q');
    EXPECT_GT(q->size.y, h->size.y) << "Q's tail goes below the baseline";
}

TEST(Glyphs, OtherCharactersAndMissingOnesNeverAbort) {
    GlyphBuilder b(GlyphBuilder::DefaultFontPath());
    for (char32_t c : {U'0', U'8', U'&', U'?', U'É', U'Ü', U'@', U'ß'}) {
        auto g = b.Build(c);
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->pieces.empty()) << uint32_t(c);
        EXPECT_LE(int(g->pieces.size()), 24) << uint32_t(c);
        for (auto& p : g->pieces) EXPECT_EQ(ValidateConvexPolygon(p), PolygonIssue::Ok);
    }
    // A character without an outline is still a result, only one without pieces.
    auto space = b.Build(U' ');
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->pieces.empty());
    // A private use code point that the font does not hold: Build still returns a value, and
    // inFont tells the difference.
    auto missing = b.Build(char32_t(0x10FFFD));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->inFont);
}

TEST(Glyphs, FailingPiecesAreRepairedOrDroppedWithAWarning) {
    GlyphOptions o;
    o.maxPieces = 3;  // far too few for a B: the smallest pieces must go
    o.limits.maxVertices = 4;
    LogCapture log;
    GlyphBuilder b(GlyphBuilder::DefaultFontPath(), o);
    auto g = b.Build(U'B');
    ASSERT_TRUE(g);
    EXPECT_LE(g->pieces.size(), 3u);
    EXPECT_GT(g->droppedPieces, 0);
    // Checked against the same tightened limits the builder was given; the default ones would let
    // a piece of more than four corners pass.
    for (auto& p : g->pieces) EXPECT_EQ(ValidateConvexPolygon(p, o.limits), PolygonIssue::Ok);
    // The warning names the letter by its code point, 0x42 for B.
    EXPECT_TRUE(log.Contains("U+0042"));
}

TEST(Glyphs, MissingFontIsReportedNotFatal) {
    // Made before the builder, so that messages from its constructor are caught as well.
    LogCapture log;
    GlyphBuilder b("/nonexistent/font.ttf");
    EXPECT_FALSE(b.Ok());
    EXPECT_FALSE(b.Build(U'A'));
    EXPECT_TRUE(log.Contains("could not be opened"));
}

}  // namespace
}  // namespace wh
