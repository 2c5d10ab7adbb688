#pragma once
// Convex decomposition: merges a triangulation into convex pieces of a bounded vertex count
// (Hertel–Mehlhorn style greedy merging across shared edges).
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace wh {

/// Merges the counter-clockwise `triangles` (indices into `points`) into convex polygons of at
/// most `maxVertices` vertices each, largest merges first. Points with equal coordinates count
/// as one vertex, so pieces also merge across hole bridges. Pieces come out counter-clockwise.
std::vector<std::vector<Vec2>> MergeIntoConvexPieces(std::span<const Vec2> points,
                                                     std::span<const uint32_t> triangles,
                                                     int maxVertices = 8);

}  // namespace wh
