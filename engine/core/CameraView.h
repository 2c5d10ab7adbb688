#pragma once
// The pure geometry of a game camera: its pose, how wide it sees, and the screen ↔ world
// conversions that go with it, for code that has no renderer (input, tests, tools). With
// no rotation the camera looks along +z with world y up and world x to the screen's right,
// so counter-clockwise on screen is counter-clockwise about +z; the usual pose is on the
// negative z side looking at the plane z = 0. Screen points are reference pixels
// (1080×1920, origin top-left, y down).
#include "engine/core/Math.h"
#include "engine/core/ScreenMapping.h"

#include <cmath>

namespace wh {

struct CameraView {
    static constexpr float ASPECT = REFERENCE_WIDTH / REFERENCE_HEIGHT;

    Vec3 position{0, 0, -10};   ///< world units
    Quat rotation;              ///< identity: looking along +z, y up
    float fieldOfView = 60.0f;  ///< vertical, degrees, in (0, 180); perspective only
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the visible height in world units (orthographic)

    /// The world point on the plane z = planeZ under a screen point: the ray from the
    /// camera through the point, cut with the plane; the camera's position when the ray
    /// runs parallel to the plane.
    Vec3 ScreenToWorldPoint(Vec2 s, float planeZ = 0) const {
        Vec3 origin = position, dir = rotation.Rotate(ViewRay(s));
        if (orthographic) {
            Vec2 n = Ndc(s);
            origin = position +
                     rotation.Rotate({n.x * orthographicSize * ASPECT, n.y * orthographicSize, 0});
            dir = rotation.Rotate({0, 0, 1});
        }
        if (std::fabs(dir.z) < 1e-6f) return position;  // (near) parallel to the plane
        return origin + dir * ((planeZ - origin.z) / dir.z);
    }
    /// A screen point whose z is a distance along the view direction, to a world point.
    /// For an unrotated camera, depth −position.z lands on the plane z = 0.
    Vec3 ScreenToWorldPointAtDepth(Vec3 s) const {
        Vec2 n = Ndc({s.x, s.y});
        float halfH =
            orthographic ? orthographicSize : s.z * std::tan(fieldOfView * 0.5f * DEG2RAD);
        return position + rotation.Rotate({n.x * halfH * ASPECT, n.y * halfH, s.z});
    }
    /// A world point to reference pixels; z of the result is its depth along the view
    /// direction (≤ 0: behind the camera, and then x and y carry no meaning).
    Vec3 WorldToScreenPoint(Vec3 w) const {
        Vec3 p = rotation.Inverse().Rotate(w - position);
        float nx, ny;
        if (orthographic) {
            nx = p.x / (orthographicSize * ASPECT);
            ny = p.y / orthographicSize;
        } else {
            float t = std::tan(fieldOfView * 0.5f * DEG2RAD);
            float z = std::fabs(p.z) < 1e-9f ? 1e-9f : p.z;
            nx = p.x / (z * t * ASPECT);
            ny = p.y / (z * t);
        }
        return {(nx + 1) * 0.5f * REFERENCE_WIDTH, (1 - ny) * 0.5f * REFERENCE_HEIGHT, p.z};
    }
    /// True when the camera sees the plane z = 0 in front of it (unrotated, on negative z).
    bool SeesPlane() const {
        bool lens = orthographic ? orthographicSize > 0 : fieldOfView > 0 && fieldOfView < 180;
        return lens && rotation.Rotate({0, 0, 1}).z * (0 - position.z) > 1e-6f;
    }

  private:
    static Vec2 Ndc(Vec2 s) {
        return {s.x / REFERENCE_WIDTH * 2 - 1, 1 - s.y / REFERENCE_HEIGHT * 2};
    }
    Vec3 ViewRay(Vec2 s) const {
        Vec2 n = Ndc(s);
        float t = std::tan(fieldOfView * 0.5f * DEG2RAD);
        return {n.x * t * ASPECT, n.y * t, 1};
    }
};

}  // namespace wh
