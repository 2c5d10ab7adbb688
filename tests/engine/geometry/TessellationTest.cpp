// Triangulation with holes, ring grouping and convex merging.
#include "engine/geometry/ConvexDecomposition.h"
#include "engine/geometry/MeshData.h"
#include "engine/geometry/Polygon.h"
#include "engine/geometry/Tessellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace wh {
namespace {

// Counter-clockwise if x0 < x1 and y0 < y1. The tests use it for outlines and holes alike, so
// GroupRings has to tell them apart by nesting and not by winding.
std::vector<Vec2> Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Sums signed areas, so a flipped triangle lowers the total instead of hiding in it. allCcw also
// turns false for a triangle without area. An empty list gives 0 and true, so the flag means
// something only together with the area.
float TriangleArea(const std::vector<Vec2>& p, const std::vector<uint32_t>& idx, bool* allCcw) {
    float a = 0;
    *allCcw = true;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        float t = (p[idx[i + 1]] - p[idx[i]]).Cross(p[idx[i + 2]] - p[idx[i]]) * 0.5f;
        if (t <= 0) *allCcw = false;
        a += t;
    }
    return a;
}

// The second hole's nearest vertex is the first hole's bridge end, which the loop then holds
// twice: only one of the two copies faces the second hole. Mirrored top to bottom, the other
// copy is the right one, so one case of the two fails whichever copy a tie picks first.
struct SharedBridgeEnd {
    const char* name;
    float flip;  // 1: the second hole above the first one's bridge, -1: below it
};

// Lets gtest print the case by name; it must stay in the namespace of the type to be found.
void PrintTo(const SharedBridgeEnd& c, std::ostream* os) {
    *os << c.name;
}

class BridgeToABridgeEnd : public ::testing::TestWithParam<SharedBridgeEnd> {};

TEST_P(BridgeToABridgeEnd, GoesInFromTheSideThatFacesTheHole) {
    float f = GetParam().flip;
    // Mirrors about the line y = 5 when f is -1: y = 6 becomes 4, and points at y = 5 stay.
    // Mirroring also reverses the winding of all the contours, which is why the areas below are
    // taken without their sign.
    auto at = [f](float x, float y) { return Vec2{x, 5 + f * (y - 5)}; };
    // The extra corner (10, 5) on the right side gives the sliver's tip at (8, 5) a corner
    // straight across to bridge to.
    std::vector<Vec2> outer{at(0, 0), at(10, 0), at(10, 5), at(10, 10), at(0, 10)};
    std::vector<Vec2> sliver{at(3, 4.8f), at(8, 5), at(3, 5.2f)};        // its bridge: (8,5)-(10,5)
    std::vector<Vec2> second{at(6.5f, 6.2f), at(7.9f, 6), at(6.5f, 7)};  // nearest: (8,5)
    std::vector<std::vector<Vec2>> contours{outer, sliver, second};
    auto groups = GroupRings(contours);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].holes.size(), 2u);
    std::vector<Vec2> pts;
    std::vector<uint32_t> idx;
    TriangulateRegion(groups[0], pts, idx);
    bool ccw;
    // The sliver covers 0.4 * 5 / 2 = 1 and the second hole 0.8 * 1.4 / 2 = 0.56, so 98.44
    // remains. A bridge from the wrong side would cross the other one and spoil the area or the
    // winding.
    float want = 100 - std::fabs(SignedArea(sliver)) - std::fabs(SignedArea(second));
    EXPECT_NEAR(TriangleArea(pts, idx, &ccw), want, 1e-3f);
    EXPECT_TRUE(ccw);
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeToABridgeEnd,
                         ::testing::Values(SharedBridgeEnd{"above", 1},
                                           SharedBridgeEnd{"below", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tessellation, RegionWithTwoHolesIsCoveredExactly) {
    std::vector<std::vector<Vec2>> contours{Rect(0, 0, 10, 4), Rect(1, 1, 3, 3), Rect(6, 1, 9, 3)};
    auto groups = GroupRings(contours);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].holes.size(), 2u);
    std::vector<Vec2> pts;
    std::vector<uint32_t> idx;
    EXPECT_TRUE(TriangulateRegion(groups[0], pts, idx));
    bool ccw;
    // The outline covers 10 * 4, the holes 2 * 2 and 3 * 2, so 30 is left.
    EXPECT_NEAR(TriangleArea(pts, idx, &ccw), 40 - 4 - 6, 1e-4f);
    EXPECT_TRUE(ccw);
}

TEST(Tessellation, IslandInsideAHoleIsItsOwnRegion) {
    std::vector<std::vector<Vec2>> contours{Rect(0, 0, 10, 10), Rect(2, 2, 8, 8), Rect(4, 4, 6, 6)};
    auto groups = GroupRings(contours);
    ASSERT_EQ(groups.size(), 2u);
    // The middle ring is the only hole. Adding up both groups keeps the check free of the order in
    // which they come.
    EXPECT_EQ(groups[0].holes.size() + groups[1].holes.size(), 1u);
    for (auto& g : groups) EXPECT_GT(SignedArea(g.outer), 0);
}

TEST(Tessellation, ConcaveOutlineMergesIntoFewValidPieces) {
    // A "U": three convex parts at best.
    std::vector<std::vector<Vec2>> contours{
        {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}};
    auto groups = GroupRings(contours);
    std::vector<Vec2> pts;
    std::vector<uint32_t> idx;
    TriangulateRegion(groups[0], pts, idx);
    auto pieces = MergeIntoConvexPieces(pts, idx, 8);
    EXPECT_LE(pieces.size(), 3u);
    float area = 0;
    for (auto& p : pieces) {
        EXPECT_EQ(ValidateConvexPolygon(p), PolygonIssue::Ok);
        area += SignedArea(p);
    }
    // The 3 by 3 square less the 1 by 2 notch. Three pieces can do it: a 3 by 1 bar and two 1 by 2
    // arms, 3 + 2 + 2. The sum shows that merging neither fills the notch nor loses a part.
    EXPECT_NEAR(area, 7.0f, 1e-4f);
}

TEST(Tessellation, MergingRespectsTheVertexBudget) {
    std::vector<Vec2> circle;
    for (int i = 0; i < 24; ++i)
        circle.push_back({std::cos(2 * PI * i / 24), std::sin(2 * PI * i / 24)});
    // Built by hand without GroupRings, which works because the circle already runs
    // counter-clockwise.
    RingGroup g{circle, {}};
    std::vector<Vec2> pts;
    std::vector<uint32_t> idx;
    TriangulateRegion(g, pts, idx);
    // With a budget of 3 nothing may be merged, since two neighbouring triangles of a circle
    // already make a shape of four corners.
    for (int budget : {3, 4, 8}) {
        auto pieces = MergeIntoConvexPieces(pts, idx, budget);
        for (auto& p : pieces) EXPECT_LE(int(p.size()), budget);
    }
}

TEST(Extrusion, SlabHasOutwardWindingAndThreeSubmeshes) {
    std::vector<std::vector<Vec2>> contours{Rect(0, 0, 2, 1), Rect(0.5f, 0.25f, 1.5f, 0.75f)};
    auto groups = GroupRings(contours);
    ExtrudeOptions o;
    o.depth = 0.5f;
    MeshData m = ExtrudeRegions(groups, o);
    ASSERT_EQ(m.submeshes.size(), 3u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // Four outer edges and four around the hole give eight walls, each of two triangles, so 48
    // indices.
    EXPECT_EQ(m.submeshes[MeshData::Sides].indexCount, 8u * 6u);
    for (size_t s = 0; s < 3; ++s) {
        const SubMesh& sm = m.submeshes[s];
        for (uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 c = m.positions[m.indices[i + 2]];
            Vec3 n = (b - a).Cross(c - a);
            // The normal that follows from the winding must point the same way as the stored one.
            // Being strictly above 0 also rules out triangles without area.
            EXPECT_GT(n.Dot(m.normals[m.indices[i]]), 0) << "submesh " << s;
        }
    }
    // The slab is centred on z = 0, so a depth of 0.5 puts the face, seen from −z, at -0.25 and
    // the back at 0.25.
    EXPECT_EQ(m.positions[m.indices[m.submeshes[MeshData::Face].indexStart]].z, -0.25f);
    EXPECT_EQ(m.positions[m.indices[m.submeshes[MeshData::Back].indexStart]].z, 0.25f);
    MeshData twice = m;
    twice.Append(m);
    // Append must join each submesh with its counterpart: the face range of the result covers the
    // faces of both meshes.
    EXPECT_EQ(twice.submeshes[MeshData::Face].indexCount,
              2 * m.submeshes[MeshData::Face].indexCount);
    EXPECT_EQ(twice.VertexCount(), 2 * m.VertexCount());
}

}  // namespace
}  // namespace wh
