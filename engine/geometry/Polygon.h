#pragma once
// Plain 2D polygon helpers: area, convexity, hulls, simplification, and the validation every
// convex piece passes before it may become a physics shape.
#include "engine/core/Math.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace wh {

/// Why a convex piece was refused; Ok when it is usable.
enum class PolygonIssue { Ok, TooFewVertices, TooManyVertices, NotFinite, ZeroArea, NotConvex };

/// A short lower-case reason for error messages ("zero area", "non-convex", ...).
std::string_view PolygonIssueText(PolygonIssue issue);

/// Limits a convex piece must meet. The defaults are the physics engine's: at most 8
/// vertices, points closer than 0.0025 units count as one, area above 1e-5 square units.
struct PolygonLimits {
    int maxVertices = 8;
    float weldDistance = 0.0025f;
    float minArea = 1e-5f;
};

/// Signed area in square units: positive for counter-clockwise order (y up).
float SignedArea(std::span<const Vec2> pts);
/// True when `p` lies inside the closed polygon (even-odd rule; boundary undefined).
bool PointInPolygon(std::span<const Vec2> poly, Vec2 p);
/// True when the polygon is convex in either winding, allowing collinear runs within `tol`.
bool IsConvex(std::span<const Vec2> pts, float tol = 1e-6f);
/// Checks a convex piece against the limits without changing it.
PolygonIssue ValidateConvexPolygon(std::span<const Vec2> pts, const PolygonLimits& limits = {});
/// Counter-clockwise convex hull (collinear points dropped); fewer than 3 points when degenerate.
std::vector<Vec2> ConvexHull(std::span<const Vec2> pts);
/// Drops points closer than `weld` to their predecessor and points on a straight run.
void RemoveDuplicatesAndCollinear(std::vector<Vec2>& pts, float weld, float collinearTol);
/// Removes, one at a time, the vertex whose removal loses the least area, until at most
/// `maxVertices` remain. Keeps a convex polygon convex.
void SimplifyToMaxVertices(std::vector<Vec2>& pts, int maxVertices);
/// Makes `pts` counter-clockwise.
void MakeCounterClockwise(std::vector<Vec2>& pts);
/// Tries to turn a failing piece into a valid one (hull, weld, simplify); false when it
/// cannot, and then the piece should be dropped.
bool RepairConvexPolygon(std::vector<Vec2>& pts, const PolygonLimits& limits = {});

}  // namespace wh
