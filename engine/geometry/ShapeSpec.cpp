/*
 * Expands an authored shape into convex collider pieces or into one outline ring, and extrudes
 * that ring into a mesh. Points are worked out around the local origin and then rotated and moved
 * by Place, so results are in template space. Box and polygon use the same ring for both purposes,
 * whereas an arc is cut into quads for collision but drawn as a single band.
 */
#include "engine/geometry/ShapeSpec.h"

#include "engine/geometry/Polygon.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {

// Rotates first and then moves, so the shape turns about its own position: at 90 degrees (1, 0)
// becomes position + (0, 1).
Vec2 Place(const ShapeSpec& s, Vec2 p) {
    float c = std::cos(s.rotation * DEG2RAD), n = std::sin(s.rotation * DEG2RAD);
    return s.position + Vec2{p.x * c - p.y * n, p.x * n + p.y * c};
}

Vec2 Polar(float radius, float degrees) {
    return {radius * std::cos(degrees * DEG2RAD), radius * std::sin(degrees * DEG2RAD)};
}

}  // namespace

std::vector<std::vector<Vec2>> ShapePolygons(const ShapeSpec& s) {
    std::vector<std::vector<Vec2>> out;
    switch (s.kind) {
        case ShapeKind::Box: {
            Vec2 h = s.size * 0.5f;
            out.push_back({Place(s, {-h.x, -h.y}), Place(s, {h.x, -h.y}), Place(s, {h.x, h.y}),
                           Place(s, {-h.x, h.y})});
            break;
        }
        case ShapeKind::Polygon: {
            std::vector<Vec2> p;
            for (Vec2 v : s.vertices) p.push_back(Place(s, v));
            out.push_back(std::move(p));
            break;
        }
        case ShapeKind::Arc: {
            float r0 = s.radius - s.thickness * 0.5f, r1 = s.radius + s.thickness * 0.5f;
            int n = std::max(1, s.segments);
            for (int i = 0; i < n; ++i) {
                // Both ends use the same formula, so neighbouring quads share an edge. A span of 0
                // to 180 with 8 segments gives steps of 22.5 degrees.
                float a0 = s.startAngle + (s.endAngle - s.startAngle) * float(i) / float(n);
                float a1 = s.startAngle + (s.endAngle - s.startAngle) * float(i + 1) / float(n);
                out.push_back({Place(s, Polar(r0, a0)), Place(s, Polar(r1, a0)),
                               Place(s, Polar(r1, a1)), Place(s, Polar(r0, a1))});
            }
            break;
        }
        case ShapeKind::Circle:
        case ShapeKind::Star:
            break;
    }
    // Mirrored input, such as clockwise vertices or an arc whose end angle is below its start, is
    // turned round here.
    for (auto& p : out) MakeCounterClockwise(p);
    return out;
}

RingGroup ShapeOutline(const ShapeSpec& s) {
    RingGroup g;
    switch (s.kind) {
        case ShapeKind::Box:
        case ShapeKind::Polygon:
            // Both kinds give exactly one polygon, so front() has an element, though it is an
            // empty ring when a polygon has no vertices.
            g.outer = ShapePolygons(s).front();
            break;
        case ShapeKind::Circle: {
            int n = std::max(12, 4 * s.segments);
            for (int i = 0; i < n; ++i)
                g.outer.push_back(Place(s, Polar(s.radius, 360.0f * float(i) / float(n))));
            break;
        }
        case ShapeKind::Arc: {
            float r0 = s.radius - s.thickness * 0.5f, r1 = s.radius + s.thickness * 0.5f;
            // Twice the collider's steps, for a rounder look: 8 segments give 16 steps and 17
            // points on each rim. The outer rim runs forwards and the inner one back, which closes
            // the band into one ring.
            int n = std::max(1, s.segments) * 2;
            for (int i = 0; i <= n; ++i)
                g.outer.push_back(Place(s, Polar(r1, s.startAngle + (s.endAngle - s.startAngle) *
                                                                        float(i) / float(n))));
            for (int i = n; i >= 0; --i)
                g.outer.push_back(Place(s, Polar(r0, s.startAngle + (s.endAngle - s.startAngle) *
                                                                        float(i) / float(n))));
            break;
        }
        case ShapeKind::Star: {
            int n = std::max(3, s.points);
            // Tips fall on even i and inner corners on odd i, starting straight up at 90 degrees;
            // five tips put a corner every 36 degrees.
            for (int i = 0; i < 2 * n; ++i)
                g.outer.push_back(Place(s, Polar(i % 2 ? s.innerRadius : s.radius,
                                                 90.0f + 180.0f * float(i) / float(n))));
            break;
        }
    }
    // The extrusion derives its outward side normals from this winding.
    MakeCounterClockwise(g.outer);
    return g;
}

MeshData ShapeMesh(const ShapeSpec& s) {
    RingGroup g = ShapeOutline(s);
    ExtrudeOptions o;
    o.depth = s.depth;
    o.zCenter = s.z;
    return ExtrudeRegions(std::span<const RingGroup>(&g, 1), o);
}

}  // namespace wh
