/*
 * Checks the conversions between screen pixels and world points for perspective and orthographic
 * cameras, and the fit of the reference screen into a window. Expected values are worked out by
 * hand for a 1080 by 1920 screen with y down, against a world with y up and the plane at z 0.
 * Round trips then check that each conversion undoes its opposite.
 */
#include "engine/core/CameraView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(CameraView, ScreenPointsLandOnThePlaneUnderTheFinger) {
    CameraView cam;
    cam.position = {2, 3, -10};
    cam.fieldOfView = 60;
    // Half the visible height at distance 10 is 10 * tan(30°), about 5.77, and the aspect ratio of
    // 0.5625 makes the half width about 3.25.
    float halfH = 10 * std::tan(30 * DEG2RAD), halfW = halfH * 1080.0f / 1920.0f;
    struct Case {
        Vec2 screen, world;
    };
    for (const Case& c : {Case{{540, 960}, {2, 3}},              // centre: under the camera
                          Case{{0, 0}, {2 - halfW, 3 + halfH}},  // top-left: y up in the world
                          Case{{1080, 1920}, {2 + halfW, 3 - halfH}},  // bottom-right
                          Case{{810, 960}, {2 + halfW / 2, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(cam.ScreenToPlane(c.screen), c.world);
    }
    EXPECT_TRUE(cam.SeesPlane());
}

TEST(CameraView, WorldToScreenUndoesScreenToWorld) {
    CameraView cam;
    cam.position = {-1, 4, -7.5f};
    cam.fieldOfView = 45;
    // The z of a screen point is its depth in front of the camera. With the camera at z -7.5, a
    // depth of 7.5 lies on the plane, while 3 and 20 lie before and beyond it.
    for (Vec3 s : {Vec3{100, 1700, 7.5f}, Vec3{1080, 0, 3}, Vec3{540, 960, 20}}) {
        Vec3 w = cam.ScreenToWorldPoint(s);
        Vec3 back = cam.WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-2);
        EXPECT_NEAR(back.y, s.y, 1e-2);
        EXPECT_NEAR(back.z, s.z, 1e-4);
    }
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0);  // behind the camera
}

TEST(CameraView, OrthographicIgnoresDepth) {
    CameraView cam;
    cam.orthographic = true;
    cam.orthographicSize = 8;
    cam.position = {0, 0, -10};
    // The orthographic size is half the visible height, so the top edge is at y 8 whatever the
    // depth.
    ExpectNear(cam.ScreenToPlane({540, 0}), {0, 8});
    ExpectNear(cam.ScreenToWorldPoint({540, 0, 50}).XY(), {0, 8});
}

TEST(CameraView, CameraThatCannotSeeThePlaneSaysSo) {
    // The camera looks towards positive z, so from z 5 the plane is behind it. The other camera
    // fails by its angle: half of 180 degrees has no finite tangent.
    CameraView behind;
    behind.position = {0, 0, 5};
    CameraView flat;
    flat.fieldOfView = 180;
    EXPECT_FALSE(behind.SeesPlane());
    EXPECT_FALSE(flat.SeesPlane());
}

TEST(Letterbox, FitsTheReferenceScreenCentred) {
    struct Case {
        float w, h, scale;
        Vec2 offset;
    };
    // The smaller ratio wins: 1920 by 960 gives min(1.78, 0.5) = 0.5, a picture 540 wide and bars
    // of (1920 - 540) / 2 = 690. A zero or NaN width falls back to scale 1 with no offset, which
    // keeps the round trip below from dividing by zero.
    for (const Case& c : {Case{540, 960, 0.5f, {0, 0}}, Case{1920, 960, 0.5f, {690, 0}},
                          Case{1080, 3840, 1.0f, {0, 960}}, Case{0, 960, 1.0f, {0, 0}},
                          Case{NAN, 960, 1.0f, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Letterbox l = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(l.scale, c.scale);
        ExpectNear(l.offset, c.offset);
        ExpectNear(l.ReferenceToWindow(l.WindowToReference({123, 456})), {123, 456});
    }
}

}  // namespace
}  // namespace wh
