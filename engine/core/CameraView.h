#pragma once
// The pure geometry of a game camera: where it stands, how wide it sees, and the screen ↔
// world conversions that go with it. The camera sits on the negative z side looking along
// +z with world y up and world x to the screen's right, so counter-clockwise on screen is
// counter-clockwise about +z. Screen points are reference pixels (1080×1920, origin
// top-left, y down) with z = distance in front of the camera in world units.
#include "engine/core/Letterbox.h"
#include "engine/core/Math.h"

#include <cmath>

namespace wh {

struct CameraView {
    Vec3 position{0, 0, -10};   ///< world units; z < 0 to see the plane z = 0
    float fieldOfView = 60.0f;  ///< vertical, degrees, in (0, 180); perspective only
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the visible height in world units (orthographic)
    Vec2 screenSize{REFERENCE_WIDTH, REFERENCE_HEIGHT};  ///< reference pixels

    /// Half the visible height in world units at `depth` units in front of the camera.
    float HalfHeightAt(float depth) const {
        if (orthographic) return orthographicSize;
        return depth * std::tan(fieldOfView * 0.5f * DEG2RAD);
    }
    /// Screen width over height.
    float Aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }

    /// Screen point (x, y in reference pixels, z = depth in world units) to world point.
    Vec3 ScreenToWorldPoint(Vec3 s) const {
        float halfH = HalfHeightAt(s.z), halfW = halfH * Aspect();
        float nx = s.x / screenSize.x * 2.0f - 1.0f;
        float ny = 1.0f - s.y / screenSize.y * 2.0f;
        return {position.x + nx * halfW, position.y + ny * halfH, position.z + s.z};
    }
    /// World point to screen point; z is its depth in front of the camera (≤ 0: behind it,
    /// and then x and y carry no meaning).
    Vec3 WorldToScreenPoint(Vec3 w) const {
        float depth = w.z - position.z;
        float d = std::fabs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
        float halfH = HalfHeightAt(d), halfW = halfH * Aspect();
        float nx = (w.x - position.x) / halfW, ny = (w.y - position.y) / halfH;
        return {(nx + 1.0f) * 0.5f * screenSize.x, (1.0f - ny) * 0.5f * screenSize.y, depth};
    }
    /// The world point on the plane z = 0 under a screen point (reference pixels): the
    /// screen point with depth minus the camera's z. Needs the camera at z < 0.
    Vec2 ScreenToPlane(Vec2 s) const { return ScreenToWorldPoint({s.x, s.y, -position.z}).XY(); }
    /// True when the camera stands where it can see the plane z = 0.
    bool SeesPlane() const {
        return position.z < 0 &&
               (orthographic ? orthographicSize > 0 : fieldOfView > 0 && fieldOfView < 180);
    }
};

}  // namespace wh
