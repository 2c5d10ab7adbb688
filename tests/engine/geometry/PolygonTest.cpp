// Convex piece validation (what may reach the physics engine) and repair.
#include "engine/geometry/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

// Corners of a regular n-gon, counter-clockwise from (r, 0); n = 4 gives (1,0), (0,1), (-1,0),
// (0,-1).
std::vector<Vec2> Regular(int n, float r = 1) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i)
        p.push_back({r * std::cos(2 * PI * i / n), r * std::sin(2 * PI * i / n)});
    return p;
}

struct Case {
    const char* name;
    std::vector<Vec2> pts;
    PolygonIssue expected;
    // Found by gtest through the argument's type, so a failure prints the case's name instead of
    // its raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ValidateTest : public ::testing::TestWithParam<Case> {};

TEST_P(ValidateTest, Classifies) {
    EXPECT_EQ(ValidateConvexPolygon(GetParam().pts), GetParam().expected);
}

// Winding does not matter and a corner in the middle of a straight side is allowed. Corners that
// nearly coincide count as one, so four points in two close pairs have no area. The pentagram
// turns left at every corner, 144° each time, and goes round twice: looking at the turn directions
// alone would accept it. The names become test names, so they must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateTest,
    ::testing::Values(
        Case{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, PolygonIssue::Ok},
        Case{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, PolygonIssue::Ok},
        Case{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, PolygonIssue::Ok},
        Case{"Octagon", Regular(8), PolygonIssue::Ok},
        Case{"CollinearRunInside", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, PolygonIssue::Ok},
        Case{"Nonagon", Regular(9), PolygonIssue::TooManyVertices},
        Case{"TwoPoints", {{0, 0}, {1, 0}}, PolygonIssue::TooFewVertices},
        Case{"Empty", {}, PolygonIssue::TooFewVertices},
        Case{"NaN", {{0, 0}, {1, 0}, {NAN, 1}}, PolygonIssue::NotFinite},
        Case{"Infinity", {{0, 0}, {INFINITY, 0}, {0, 1}}, PolygonIssue::NotFinite},
        Case{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, PolygonIssue::ZeroArea},
        Case{"AllWelded", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, PolygonIssue::ZeroArea},
        Case{"TwoDistinctAfterWeld",
             {{0, 0}, {0.0001f, 0}, {1, 1}, {1.0001f, 1}},
             PolygonIssue::ZeroArea},
        Case{"Sliver", {{0, 0}, {1, 0}, {1, 0.000005f}}, PolygonIssue::ZeroArea},
        Case{"Arrow", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, PolygonIssue::NotConvex},
        Case{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, PolygonIssue::NotConvex},
        Case{"Pentagram",
             {{1, 0}, {-0.81f, 0.59f}, {0.31f, -0.95f}, {0.31f, 0.95f}, {-0.81f, -0.59f}},
             PolygonIssue::NotConvex}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonRepair, TooManyVerticesBecomesAValidOctagonOrLess) {
    auto p = Regular(20);
    ASSERT_TRUE(RepairConvexPolygon(p));
    EXPECT_LE(p.size(), 8u);
    EXPECT_EQ(ValidateConvexPolygon(p), PolygonIssue::Ok);
    // An octagon in the unit circle can cover up to 2.83, and the bound is about 2.51, so a repair
    // that cuts off one side of the shape fails.
    EXPECT_GT(SignedArea(p), 0.8f * PI) << "keeps most of the area";
}

TEST(PolygonRepair, NonConvexBecomesItsHullAndDegenerateCannotBeRepaired) {
    // The corner (1, 0.5) dents the shape inwards; the hull leaves it out and a square remains.
    std::vector<Vec2> arrow{{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}};
    ASSERT_TRUE(RepairConvexPolygon(arrow));
    EXPECT_EQ(ValidateConvexPolygon(arrow), PolygonIssue::Ok);
    // Even without the NaN corner, the three others lie on one line, so no hull with an area
    // exists.
    std::vector<Vec2> line{{0, 0}, {1, 0}, {2, 0}, {NAN, 3}};
    EXPECT_FALSE(RepairConvexPolygon(line));
}

TEST(PolygonHelpers, AreaHullAndContainment) {
    std::vector<Vec2> sq{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}};
    // The fifth point, (1, 1), lies inside and must not become a corner. The positive area below
    // also shows that the hull comes out counter-clockwise.
    EXPECT_EQ(ConvexHull(sq).size(), 4u);
    EXPECT_FLOAT_EQ(SignedArea(ConvexHull(sq)), 4.0f);
    std::vector<Vec2> cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_LT(SignedArea(cw), 0);
    MakeCounterClockwise(cw);
    EXPECT_GT(SignedArea(cw), 0);
    EXPECT_TRUE(PointInPolygon(cw, {0.5f, 0.5f}));
    EXPECT_FALSE(PointInPolygon(cw, {1.5f, 0.5f}));
}

}  // namespace
}  // namespace wh
