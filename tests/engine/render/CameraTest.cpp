/*
 * Checks the arithmetic that links screen pixels, world points and clip space, then the viewport
 * fitted into a window. The camera cases take their cameras from the shared fixture and assume a
 * 1080 by 1920 screen with y growing downwards. The letterbox cases need no scene and run through
 * a table of window sizes.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

using CameraMath = test::RenderFixture;

TEST_F(CameraMath, ScreenCentreMapsToThePointInFrontOnZZero) {
    Camera* c = MakeCamera();
    c->GetObject()->SetLocalPosition({2, 3, -10});
    Vec3 p = c->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.y, 3, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
}

TEST_F(CameraMath, ScreenTopRightIsUpAndRightInTheWorld) {
    Camera* c = MakeCamera();
    c->SetFieldOfView(90);  // tan 45° = 1: the top edge is 10 units up at distance 10
    Vec3 top = c->ScreenToWorldPoint({540, 0});
    EXPECT_NEAR(top.y, 10, 1e-3f);
    Vec3 right = c->ScreenToWorldPoint({1080, 960});
    // The field of view is vertical, so the half width follows from the aspect: 10 × 1080 / 1920 =
    // 5.625 units.
    EXPECT_NEAR(right.x, 10 * 1080.0f / 1920.0f, 1e-3f);
}

TEST_F(CameraMath, WorldToScreenInvertsScreenToWorld) {
    Camera* c = MakeCamera();
    c->GetObject()->SetLocalRotation(Quat::FromZ(10));
    const Vec2 points[] = {{0, 0}, {1080, 1920}, {123, 1500}, {900, 40}};
    for (Vec2 s : points) {
        Vec3 w = c->ScreenToWorldPoint(s);
        Vec3 back = c->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.y, s.y, 0.05f);
        // z comes back as the distance along the view, which a roll about z leaves at 10.
        EXPECT_NEAR(back.z, 10, 1e-3f);
    }
}

TEST_F(CameraMath, ProjectionPutsTheCentreOfZZeroInTheMiddleOfClipSpace) {
    Camera* c = MakeCamera();
    Mat4 vp = c->ProjectionMatrix() * c->ViewMatrix();
    // Homogeneous transform of the origin.
    float x = vp.m[12], y = vp.m[13], w = vp.m[15];
    EXPECT_NEAR(x / w, 0, 1e-5f);
    EXPECT_NEAR(y / w, 0, 1e-5f);
    Vec3 right = vp.TransformPoint({1, 0, 0});
    // w of the transformed (1, 0, 0), read from the matrix's last row; its sign decides which side
    // x lands on.
    float wr = vp.m[3] * 1 + vp.m[15];
    EXPECT_GT(right.x / wr, 0);  // world +x is screen right
}

TEST_F(CameraMath, MainIsTheLowestDepthCamera) {
    Camera* a = MakeCamera(3);
    Camera* b = MakeCamera(-1);
    EXPECT_EQ(Camera::Main(), b);
    // A disabled camera no longer counts, so the one at depth 3 takes over.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
}

struct LetterboxCase {
    int w, h;
    Viewport want;
};

TEST(Letterbox, FitsTheReferenceAspectCentred) {
    // At 1000x960 the height limits: 960 × 9 / 16 = 540 wide, leaving (1000 − 540) / 2 = 230 on
    // either side.
    const LetterboxCase cases[] = {
        {540, 960, {0, 0, 540, 960}},     // exact
        {1000, 960, {230, 0, 540, 960}},  // wide window: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // tall window: bars top and bottom
        {0, 960, {0, 0, 0, 0}},           // minimised
        {-5, -5, {0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        Viewport v = Letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace wh
