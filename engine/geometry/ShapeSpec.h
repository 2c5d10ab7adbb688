#pragma once
// Authored 2D shapes (boxes, circles, convex polygons, arcs, stars): the convex pieces a
// collider is made of and the solid meshes drawn from them.
#include "engine/core/Math.h"
#include "engine/geometry/MeshData.h"
#include "engine/geometry/Tessellation.h"

#include <string>
#include <vector>

namespace wh {

enum class ShapeKind { Box, Circle, Polygon, Arc, Star };

/// One authored shape in its template's units; angles in degrees, counter-clockwise.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::Box;
    Vec2 position;             ///< centre (box, circle, arc, star) or origin of `vertices`
    float rotation = 0;        ///< about `position`
    Vec2 size{1, 1};           ///< box: full width and height
    float radius = 0.5f;       ///< circle radius; arc centre-line radius; star outer radius
    float innerRadius = 0.2f;  ///< star: radius of the inner corners
    float thickness = 0.2f;    ///< arc: width of the band
    float startAngle = 0, endAngle = 180;  ///< arc: span, counter-clockwise from +x
    int segments = 8;  ///< arc: convex pieces along the band; circle mesh: 4 × this sides
    int points = 5;    ///< star: number of tips
    std::vector<Vec2> vertices;  ///< polygon: convex, at most 8
    bool trigger = false;        ///< a collider that reports overlaps but does not push
    float depth = 0.4f;          ///< mesh: slab thickness
    float z = 0;                 ///< mesh: z of the slab's centre
};

/// Convex pieces (counter-clockwise) that make up a collider shape; a circle gives none (it is
/// a circle shape of its own) and a star, which is mesh-only, gives none.
std::vector<std::vector<Vec2>> ShapePolygons(const ShapeSpec& s);
/// The filled outline of a shape for its mesh (circles as polygons of 4 × segments sides).
RingGroup ShapeOutline(const ShapeSpec& s);
/// The extruded mesh of a shape (submeshes Face, Sides, Back; UVs in template units).
MeshData ShapeMesh(const ShapeSpec& s);

}  // namespace wh
