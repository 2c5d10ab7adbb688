#pragma once
// Triangulation of simple polygons with holes (ear clipping with hole bridges) and the
// grouping of a shape's contours into outer rings and their holes.
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace wh {

/// One filled region: an outer ring and the holes cut out of it.
struct RingGroup {
    std::vector<Vec2> outer;
    std::vector<std::vector<Vec2>> holes;
};

/// Groups closed contours by nesting depth (even depth: outer ring, odd: hole of the ring
/// that immediately contains it). Windings are normalised: outer counter-clockwise, holes
/// clockwise. Contours with fewer than 3 points or no area are dropped.
std::vector<RingGroup> GroupRings(std::span<const std::vector<Vec2>> contours);

/// Triangulates one region. `points` receives the outer ring's points followed by each hole's
/// (as given); `indices` receives counter-clockwise triangles into `points`. Returns false when
/// ear clipping had to force a cut (a self-touching outline); the triangles are still usable.
bool TriangulateRegion(const RingGroup& region, std::vector<Vec2>& points,
                       std::vector<uint32_t>& indices);

}  // namespace wh
