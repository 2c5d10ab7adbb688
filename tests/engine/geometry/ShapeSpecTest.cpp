// Authored shapes as convex collider pieces.
#include "engine/geometry/Polygon.h"
#include "engine/geometry/ShapeSpec.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

// A full turn in 12 segments gives one piece per 30°, with the last one closing the ring, so no
// piece is added or lost where the ends meet.
TEST(Shapes, ArcPiecesAreValidQuads) {
    ShapeSpec arc;
    arc.kind = ShapeKind::Arc;
    arc.radius = 1;
    arc.thickness = 0.2f;
    arc.startAngle = 0;
    arc.endAngle = 360;
    arc.segments = 12;
    auto pieces = ShapePolygons(arc);
    ASSERT_EQ(pieces.size(), 12u);
    for (auto& p : pieces) EXPECT_EQ(ValidateConvexPolygon(p), PolygonIssue::Ok);
}

}  // namespace
}  // namespace wh
