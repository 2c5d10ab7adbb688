/*
 * Checks how CameraView carries points between the screen and a plane in the world, and how
 * ScreenMapping fits a window to the reference screen. Screen points are in reference pixels, 1080
 * by 1920 with y down, while world y goes up. The tests set the camera's fields directly and
 * compare with values worked out by hand or with a trip there and back. A camera that cannot see
 * the plane has to say so through SeesPlane.
 */
#include "engine/core/CameraView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraView, ScreenPointsLandOnThePlaneUnderTheFinger) {
    CameraView cam;
    cam.position = {2, 3, -10};
    cam.fieldOfView = 60;
    // The field of view is vertical: 10 units from the plane, 60° show 10 * tan 30° = 5.77 above
    // and below the centre, and the 1080 to 1920 shape makes that 3.25 to each side.
    float halfH = 10 * std::tan(30 * DEG2RAD), halfW = halfH * 1080.0f / 1920.0f;
    struct Case {
        Vec2 screen;
        Vec3 world;
    };
    for (const Case& c : {Case{{540, 960}, {2, 3, 0}},                    // under the camera
                          Case{{0, 0}, {2 - halfW, 3 + halfH, 0}},        // top-left: world y up
                          Case{{1080, 1920}, {2 + halfW, 3 - halfH, 0}},  // bottom-right
                          Case{{810, 960}, {2 + halfW / 2, 3, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
        // The same point as "depth minus the camera's z", the way the play field asks for it.
        ExpectNear(cam.ScreenToWorldPointAtDepth({c.screen.x, c.screen.y, -cam.position.z}),
                   c.world);
    }
    EXPECT_TRUE(cam.SeesPlane());
}

TEST(CameraView, WorldToScreenUndoesScreenToWorld) {
    CameraView cam;
    cam.position = {-1, 4, -7.5f};
    cam.rotation = Quat::FromZ(20);  // a rolled camera keeps the two directions consistent
    cam.fieldOfView = 45;
    for (Vec2 s : {Vec2{100, 1700}, Vec2{1080, 0}, Vec2{540, 960}}) {
        for (float planeZ : {0.0f, 3.0f}) {
            Vec3 w = cam.ScreenToWorldPoint(s, planeZ);
            EXPECT_NEAR(w.z, planeZ, 1e-4);
            Vec3 back = cam.WorldToScreenPoint(w);
            EXPECT_NEAR(back.x, s.x, 1e-2);
            EXPECT_NEAR(back.y, s.y, 1e-2);
            // The third value is the depth from the camera, not a world z: for the plane at 3 it
            // is 3 + 7.5 = 10.5.
            EXPECT_NEAR(back.z, planeZ - cam.position.z, 1e-3);
        }
    }
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0);  // behind the camera
}

TEST(CameraView, OrthographicIgnoresDepth) {
    CameraView cam;
    cam.orthographic = true;
    cam.orthographicSize = 8;
    ExpectNear(cam.ScreenToWorldPoint({540, 0}), {0, 8, 0});
    // orthographicSize is half the height, so the top row lies at y = 8 at every depth. The camera
    // starts at z = -10, which makes depth 50 a world z of 40.
    ExpectNear(cam.ScreenToWorldPointAtDepth({540, 0, 50}), {0, 8, 40});
    ExpectNear(cam.WorldToScreenPoint({0, -8, 0}), {540, 1920, 10});
}

TEST(CameraView, CamerasThatCannotSeeThePlaneSaySo) {
    CameraView behind;
    // The camera looks towards +z, so from z = 5 the plane at 0 is at its back.
    behind.position = {0, 0, 5};
    CameraView flat;
    // Half of 180° has no finite tangent, so no view size follows from it.
    flat.fieldOfView = 180;
    CameraView sideways;
    sideways.rotation = {std::sin(45 * DEG2RAD), 0, 0, std::cos(45 * DEG2RAD)};  // 90° about x
    EXPECT_FALSE(behind.SeesPlane());
    EXPECT_FALSE(flat.SeesPlane());
    EXPECT_FALSE(sideways.SeesPlane());
    // A ray along the plane never meets it; the camera's own position comes back instead of an
    // infinite or NaN point.
    ExpectNear(sideways.ScreenToWorldPoint({540, 960}), sideways.position);  // parallel ray
}

TEST(ScreenMapping, FitsTheReferenceScreenCentred) {
    struct Case {
        float w, h, scale;
        Vec2 offset;
    };
    // The smaller of the two ratios wins and the rest is split evenly. For 1920 by 960 that is 960
    // / 1920 = 0.5, so the screen takes 540 of the width and (1920 - 540) / 2 = 690 stays on each
    // side. A width of zero or NaN falls back to scale 1 without offset, which keeps the way back
    // free of a division by zero.
    for (const Case& c : {Case{540, 960, 0.5f, {0, 0}}, Case{1920, 960, 0.5f, {690, 0}},
                          Case{1080, 3840, 1.0f, {0, 960}}, Case{0, 960, 1.0f, {0, 0}},
                          Case{NAN, 960, 1.0f, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ScreenMapping m = ScreenMapping::ForWindow(c.w, c.h);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.offset.x, c.offset.x, 1e-3);
        EXPECT_NEAR(m.offset.y, c.offset.y, 1e-3);
        Vec2 back = m.ReferenceToWindow(m.WindowToReference({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

}  // namespace
}  // namespace wh
