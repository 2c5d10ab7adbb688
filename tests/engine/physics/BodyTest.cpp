// Bodies: stepping and pose sync, the mass traps, invalid input, the kinematic move, bullets,
// material changes on touching contacts, sleep, child colliders and polygon validation.
#include "tests/engine/physics/PhysicsTestUtil.h"

#include "engine/core/Log.h"

#include <cmath>
#include <functional>

namespace wh::test {
namespace {

using BodyTest = PhysicsFixture;

// Gravity must be applied to the velocity before the position moves. The drop is then 9.81 / 3600
// * 1830 = 4.987, so the box ends near y = 5.013. The continuous formula would give 5.095, far
// outside the tolerance, so this pins both the step length and the order of integration.
TEST_F(BodyTest, FallsAtOneSixtiethStepsAndDrivesTheTransform) {
    Rigidbody2D* b = Box("box", {0, 10});
    Frames(60);
    // Semi-implicit Euler over 60 steps: y drops g·dt²·n(n+1)/2.
    float expected = 10 - 9.81f / 3600.0f * 60 * 61 / 2;
    EXPECT_NEAR(b->Position().y, expected, 1e-3f);
    EXPECT_NEAR(b->GetObject()->WorldPosition().y, b->Position().y, 1e-6f);
    EXPECT_EQ(b->GetObject()->WorldPosition().z, 0.0f);
}

TEST_F(BodyTest, RotationSyncsToTheObjectInDegrees) {
    Rigidbody2D* b = Box("box", {0, 0}, {1, 1}, BodyDef{.gravityScale = 0});
    b->SetAngularVelocity(90);
    Frames(60);
    EXPECT_NEAR(b->Rotation(), 87.8f, 0.3f);  // 90°/s for 1 s, slowed by angular damping 0.05
    EXPECT_NEAR(b->GetObject()->WorldRotation().ZDegrees(), b->Rotation(), 1e-3f);
}

// Each of these Box2D calls recomputes the mass from the shapes; the set mass must survive.
struct MassCase {
    const char* name;
    std::function<void(PhysicsFixture&, Rigidbody2D*)> op;
    // GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
    // failure messages; without it the raw bytes of the struct would be printed.
    friend void PrintTo(const MassCase& c, std::ostream* os) { *os << c.name; }
};

class MassTrapTest : public PhysicsFixture, public ::testing::WithParamInterface<MassCase> {};

// Both boxes have the same shape, and ref keeps the default mass of 1, so the inertia of b must be
// 2.5 times that of ref. The operation under test runs between creation and the checks, and
// whatever it left frozen or non-dynamic is undone first.
TEST_P(MassTrapTest, SetMassSurvivesAndInertiaScales) {
    Rigidbody2D* ref = Box("ref", {5, 0}, {1, 2}, BodyDef{.gravityScale = 0});
    Rigidbody2D* b = Box("b", {0, 0}, {1, 2}, BodyDef{.mass = 2.5f, .gravityScale = 0});
    GetParam().op(*this, b);
    // These two lines form the second half of most cases. A body that is not dynamic has no mass
    // in Box2D, and one with fixed rotation has no inertia, so the values can only be compared
    // once the body is dynamic and free to turn again. Each change back is itself a moment at
    // which the mass could be recomputed.
    if (b->FreezeRotation()) b->SetFreezeRotation(false);
    if (b->Type() != BodyType::Dynamic) b->SetType(BodyType::Dynamic);
    EXPECT_NEAR(b->SimulatedMass(), 2.5f, 1e-5f);
    // With a further collider attached, the body's shape no longer matches that of ref and the
    // factor of 2.5 does not hold, so only the mass is checked then.
    if (b->AttachedColliders().size() == ref->AttachedColliders().size()) {
        EXPECT_NEAR(b->SimulatedInertia(), 2.5f * ref->SimulatedInertia(), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traps, MassTrapTest,
    ::testing::Values(
        MassCase{"FreezeRotation",
                 [](PhysicsFixture&, Rigidbody2D* b) { b->SetFreezeRotation(true); }},
        MassCase{"FreezeThenFree",
                 [](PhysicsFixture&, Rigidbody2D* b) {
                     b->SetFreezeRotation(true);
                     // Checks the mass while rotation is still frozen; the test body then frees it
                     // and checks again, so both directions of the switch are covered.
                     EXPECT_NEAR(b->SimulatedMass(), 2.5f, 1e-5f);
                 }},
        MassCase{"TypeKinematicAndBack",
                 [](PhysicsFixture&, Rigidbody2D* b) { b->SetType(BodyType::Kinematic); }},
        MassCase{"TypeStaticAndBack",
                 [](PhysicsFixture&, Rigidbody2D* b) { b->SetType(BodyType::Static); }},
        MassCase{"AnotherCollider",
                 [](PhysicsFixture&, Rigidbody2D* b) {
                     b->GetObject()->AddComponent<Collider2D>(
                         ColliderDef{{Shape2D::Circle(0.3f, {2, 0})}});
                 }},
        MassCase{"ColliderRemoved",
                 [](PhysicsFixture&, Rigidbody2D* b) {
                     b->GetObject()->AddComponent<Collider2D>(
                         ColliderDef{{Shape2D::Circle(0.3f, {2, 0})}});
                     // The collider added just above is the last one attached, so back() picks it
                     // and leaves the box that came with the body in place.
                     b->AttachedColliders().back()->SetEnabled(false);
                 }},
        MassCase{"MassChangedLater",
                 [](PhysicsFixture&, Rigidbody2D* b) {
                     // The detour through 7 makes a setter that ignores later changes, or scales
                     // from an outdated mass, show up in the final comparison with 2.5.
                     b->SetMass(7);
                     b->SetMass(2.5f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero is accepted as input but raised to MIN_MASS, both through the BodyDef and through SetMass.
// Inertia must stay above zero as well, because Box2D treats zero inertia as a body that cannot
// rotate.
TEST_F(BodyTest, MassZeroBecomesTheSmallestStableMass) {
    Rigidbody2D* b = Box("held", {0, 0}, {1, 1}, BodyDef{.mass = 0});
    EXPECT_FLOAT_EQ(b->Mass(), Rigidbody2D::MIN_MASS);
    EXPECT_NEAR(b->SimulatedMass(), Rigidbody2D::MIN_MASS, 1e-9f);
    b->SetMass(0);
    EXPECT_NEAR(b->SimulatedMass(), Rigidbody2D::MIN_MASS, 1e-9f);
    EXPECT_GT(b->SimulatedInertia(), 0.0f);
}

// The held box is driven at 0.05 units per frame, or 3 units per second, toward x = 2.95, beyond
// the resting box at x = 0. Both are 1 wide, so they meet when the held centre reaches x = -1,
// around i = 40, and the remaining frames push. The resting box may be shoved along but not shot
// away, hence the speed limit of 5.
TEST_F(BodyTest, TinyMassPushedIntoAPileStaysFiniteAndGentle) {
    Ground();
    Rigidbody2D* rest = Box("rest", {0, 0.5f});
    Rigidbody2D* held = Box("held", {-3, 0.5f}, {1, 1},
                            BodyDef{.mass = 0,
                                    .gravityScale = 0,
                                    .freezeRotation = true,
                                    .collisionDetection = CollisionDetection::Continuous});
    Frames(30);
    for (int i = 0; i < 120; ++i) {
        held->MovePosition({-3 + i * 0.05f, 0.5f});
        Frames(1);
        // Asserts inside the loop so that the test stops at the first frame with a broken position
        // instead of stepping on with it.
        ASSERT_TRUE(IsFinite(held->Position()));
    }
    EXPECT_TRUE(IsFinite(rest->Position()));
    EXPECT_LT(rest->Velocity().Length(), 5.0f);
    EXPECT_LT(held->Position().x, rest->Position().x);  // never passed through it
}

// Every setter must refuse the bad value and keep the old one. No frame is run, so the pose and
// velocity can be compared exactly, and the starting values are mostly non-zero so that a reset to
// zero would be noticed too.
TEST_F(BodyTest, InvalidInputLeavesTheBodyUnchanged) {
    Rigidbody2D* b = Box("b", {1, 2}, {1, 1}, BodyDef{.mass = 3, .gravityScale = 0});
    b->SetVelocity({1, 0});
    LogCapture log;
    const float nan = std::nanf(""), inf = INFINITY;
    for (float bad : {nan, inf, -inf}) {
        b->SetPosition({bad, 0});
        b->SetRotation(bad);
        b->SetVelocity({0, bad});
        b->SetAngularVelocity(bad);
        b->SetMass(bad);
        b->SetGravityScale(bad);
        b->MovePosition({bad, bad});
    }
    b->SetMass(-1);
    b->SetMaterial({-1, 0});
    EXPECT_EQ(b->Position(), Vec2(1, 2));
    EXPECT_EQ(b->Rotation(), 0.0f);
    EXPECT_EQ(b->Velocity(), Vec2(1, 0));
    EXPECT_EQ(b->Mass(), 3.0f);
    EXPECT_EQ(b->GravityScale(), 0.0f);
    EXPECT_FALSE(b->HasPendingMove());
    EXPECT_EQ(b->Material(), PhysicsMaterial2D::Default());
    // The loop makes 7 bad calls for each of 3 values and two more follow, 23 in all; the check
    // asks for at least 20 warnings.
    EXPECT_GE(log.Count(LogLevel::Warning), 20);
}

// A component that zeroes its body's velocities every frame, as a held piece does.
struct Zeroer : Component {
    // Must be set before the first frame runs, since Update uses it without a null check.
    Rigidbody2D* body = nullptr;
    void Update() override {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
};

TEST_F(BodyTest, MoveArrivesInTheNextStepDespiteAFrameStepZeroingVelocity) {
    Rigidbody2D* b = Box("held", {0, 0}, {1, 1}, BodyDef{.gravityScale = 0});
    b->GetObject()->AddComponent<Zeroer>()->body = b;
    // MovePosition stores a target that the next step carries out, rather than moving the body at
    // once, which is why HasPendingMove can be asked about it. The distance, about 1.52, is short
    // enough to be covered in a single step.
    b->MovePosition({1.5f, 0.25f});
    Frames(1);
    EXPECT_NEAR(b->Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(b->Position().y, 0.25f, 1e-4f);
    EXPECT_EQ(b->Velocity(), Vec2(0, 0));
    EXPECT_FALSE(b->HasPendingMove());
    Frames(3);
    EXPECT_NEAR(b->Position().x, 1.5f, 1e-4f);  // nothing left over
}

// A single step carries a body at most 2 units here, so a target 5 units away is reached in three
// steps: x = 2, then 4, then 5. The move has to stay pending between them, without a new call to
// MovePosition.
TEST_F(BodyTest, MoveBeyondTheStepLimitStaysPendingUntilItArrives) {
    Rigidbody2D* b = Box("held", {0, 0}, {1, 1}, BodyDef{.gravityScale = 0});
    b->MovePosition({5, 0});
    Frames(1);
    EXPECT_NEAR(b->Position().x, 2.0f, 0.01f);
    EXPECT_TRUE(b->HasPendingMove());
    Frames(2);
    EXPECT_NEAR(b->Position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(b->HasPendingMove());
}

// The target is again too far for one step, so after one frame the body is near x = 2 with 3 units
// still to go, which gives CancelMove something to drop. The unchanged x three frames later also
// shows that no speed from the interrupted move is left in the body.
TEST_F(BodyTest, CancelledMoveLeavesTheBodyWhereItIs) {
    Rigidbody2D* b = Box("held", {0, 0}, {1, 1}, BodyDef{.gravityScale = 0});
    b->MovePosition({5, 0});
    Frames(1);
    const float x = b->Position().x;
    ASSERT_TRUE(b->HasPendingMove());
    b->CancelMove();
    EXPECT_FALSE(b->HasPendingMove());
    Frames(3);
    EXPECT_NEAR(b->Position().x, x, 1e-4f) << "the rest of the way is forgotten";
    b->MovePosition({x + 1, 0});
    Frames(1);
    EXPECT_NEAR(b->Position().x, x + 1, 1e-4f) << "a later move works as before";
}

TEST_F(BodyTest, MoveCollidesOnTheWay) {
    Object* wall = Object::Create("wall");
    wall->SetLocalPosition({2, 0, 0});
    wall->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({0.2f, 4})}});
    Rigidbody2D* b = Box("held", {0, 0}, {1, 1}, BodyDef{.gravityScale = 0});
    b->MovePosition({3, 0});
    // Two frames are enough for the full 3 units at 2 per step, so a body that ignored the wall
    // would be at x = 3 by now. With a half-width of 0.5 it should rest near x = 1.4, and the
    // limit of 1.52 leaves room for a slight overlap.
    Frames(2);
    EXPECT_LT(b->Position().x, 1.5f + 0.02f);  // stopped by the wall's face at x = 1.9
}

// The same move is made in both modes so that the discrete run proves the setup really can tunnel;
// without it, the continuous run could pass for the wrong reason. The plank is a dynamic body, and
// Box2D checks fast motion against other dynamic bodies only for bullets.
TEST_F(BodyTest, HeldPieceIsABulletAndCannotTunnelThroughAnotherPiece) {
    for (auto mode : {CollisionDetection::Discrete, CollisionDetection::Continuous}) {
        Rigidbody2D* plank = Box("plank", {0, 0}, {3, 0.1f}, BodyDef{.gravityScale = 0});
        Rigidbody2D* held = Box(
            "held", {0, 1}, {0.2f, 0.2f},
            BodyDef{
                .mass = 0, .gravityScale = 0, .freezeRotation = true, .collisionDetection = mode});
        // The path of 1.9 units stays under the limit of 2 per step, so the whole crossing happens
        // in one step. The plank is 0.1 thick and the held box 0.2 high, so neither the start nor
        // the end position touches it; contact would begin at y = 0.15.
        held->MovePosition({0, -0.9f});
        Frames(1);
        if (mode == CollisionDetection::Discrete)
            EXPECT_LT(held->Position().y, -0.5f) << "without continuous detection it tunnels";
        else
            EXPECT_GT(held->Position().y, 0.0f) << "a bullet stops at the plank";
        Object::Destroy(plank->GetObject());
        Object::Destroy(held->GetObject());
        // Destroyed objects leave during a frame, so this one clears the first pair before the
        // next mode places its own in the same spot.
        Frames(1);
    }
}

TEST_F(BodyTest, MaterialChangeReachesContactsThatAlreadyTouch) {
    // A 30° ramp; a box with friction 1 sticks, then turns slippery while resting on it.
    Object* ramp = Object::Create("ramp");
    ramp->SetLocalRotation(Quat::FromZ(30));
    ramp->AddComponent<Collider2D>(
        ColliderDef{{Shape2D::Box({20, 1})}, false, 0, PhysicsMaterial2D{1, 0}});
    // The ramp's surface normal, about (-0.5, 0.87). The ramp and the box each have a half-height
    // of 0.5, so placing the box 1.0 along it makes their faces just touch, and turning the box by
    // 30° lays it flat.
    Vec2 up{-std::sin(30 * DEG2RAD), std::cos(30 * DEG2RAD)};
    Rigidbody2D* b = Box("box", up * 1.0f, {1, 1}, BodyDef{.material = PhysicsMaterial2D{1, 0}});
    b->SetRotation(30);
    // Lets the box settle before its place is recorded. Friction 1 is more than tan 30° = 0.577,
    // so it should hold on the slope.
    Frames(60);
    Vec2 rest = b->Position();
    Frames(30);
    EXPECT_LT((b->Position() - rest).Length(), 0.01f) << "sticks with friction 1";
    // The box never leaves the ramp, so no new contact is created that would pick up the friction
    // by itself; the existing one has to be updated, and a box that has come to rest must start
    // moving again. Without friction it accelerates at 9.81 * sin 30° = 4.9 and covers about 0.6
    // units in the 30 frames, twice the required 0.3.
    b->SetMaterial({0, 0});
    Frames(30);
    EXPECT_GT((b->Position() - rest).Length(), 0.3f) << "slides once the contact takes friction 0";
    EXPECT_EQ(PhysicsMaterial2D::Default().friction, 0.4f);
    EXPECT_EQ(PhysicsMaterial2D::Default().bounciness, 0.0f);
}

TEST_F(BodyTest, ClearedMaterialFallsBackToTheDefault) {
    Rigidbody2D* b = Box("b", {0, 0}, {1, 1}, BodyDef{.material = PhysicsMaterial2D{0.9f, 0.5f}});
    EXPECT_TRUE(b->HasMaterial());
    b->ClearMaterial();
    EXPECT_FALSE(b->HasMaterial());
    EXPECT_EQ(b->Material(), PhysicsMaterial2D::Default());
}

// Gravity is on and nothing supports the box, so an exactly unchanged position after 10 frames
// shows that sleep really suspends it. MovePosition has to wake the body by itself, as no WakeUp
// call is made.
TEST_F(BodyTest, SleepHoldsUntilMoved) {
    Rigidbody2D* b = Box("b", {0, 3});
    b->Sleep();
    Frames(10);
    EXPECT_TRUE(b->IsSleeping());
    EXPECT_EQ(b->Position(), Vec2(0, 3));
    b->MovePosition({1, 3});
    Frames(1);
    EXPECT_TRUE(b->IsAwake());
    EXPECT_NEAR(b->Position().x, 1.0f, 1e-3f);
}

TEST_F(BodyTest, RestingBodyFallsAsleep) {
    Ground();
    Rigidbody2D* b = Box("b", {0, 0.5f});
    Frames(120);
    EXPECT_TRUE(b->IsSleeping());
}

// The collider sits on a child without a body of its own, so it attaches to the body on the
// parent, and the parent is also the object that gets its notices.
TEST_F(BodyTest, ChildCollidersFollowTheBodyWithScale) {
    Object* root = Object::Create("piece");
    root->SetLocalPosition({1, 1, 0});
    root->SetLocalRotation(Quat::FromZ(90));
    auto* b = root->AddComponent<Rigidbody2D>(BodyDef{.gravityScale = 0});
    Object* child = Object::Create("part", root);
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalScale({2, 2, 1});
    auto* c = child->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({0.5f, 0.5f})}});
    EXPECT_EQ(c->AttachedRigidbody(), b);
    EXPECT_EQ(c->NoticeObject(), root);
    // Rotated 90°: the child sits at (1, 2); scaled ×2 its half-size is 0.5.
    EXPECT_TRUE(c->OverlapPoint({1, 2}));
    // Inside only if the scale is applied: unscaled, the half-size would be 0.25 and the shape
    // would end at x = 1.25. The next point, at x = 1.6, is past the scaled edge at 1.5.
    EXPECT_TRUE(c->OverlapPoint({1.45f, 2.45f}));
    EXPECT_FALSE(c->OverlapPoint({1.6f, 2}));
    // No frame is run after this, so both the collider's shape and the child's transform must
    // follow the body at once. The child's offset, turned by 90°, is (0, 1).
    b->SetPosition({0, 0});
    EXPECT_TRUE(c->OverlapPoint({0, 1}));
    EXPECT_NEAR(child->WorldPosition().y, 1.0f, 1e-5f);
}

// Components may be added in either order. A collider without a body reports null; adding the body
// later must adopt the existing collider and still end up with the default mass of 1.
TEST_F(BodyTest, ColliderAddedBeforeItsBodyMovesOntoIt) {
    Object* o = Object::Create("o");
    auto* c = o->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1})}});
    EXPECT_EQ(c->AttachedRigidbody(), nullptr);
    auto* b = o->AddComponent<Rigidbody2D>();
    EXPECT_EQ(c->AttachedRigidbody(), b);
    EXPECT_EQ(b->AttachedColliders().size(), 1u);
    EXPECT_NEAR(b->SimulatedMass(), 1.0f, 1e-6f);
}

struct BadPolygon {
    const char* name;
    std::vector<Vec2> points;
    // Text that the logged warning must contain, so a polygon refused for a different reason fails
    // the test.
    const char* reason;
    friend void PrintTo(const BadPolygon& c, std::ostream* os) { *os << c.name; }
};

class PolygonGuardTest : public PhysicsFixture, public ::testing::WithParamInterface<BadPolygon> {};

// The bad polygon is passed together with a usable box and a circle of radius 0. Each shape is
// judged by itself: the two bad ones are dropped with a warning and the collider is still built
// from the box. The frames at the end step the world with what remains.
TEST_P(PolygonGuardTest, RefusedWithAWarningBeforeBox2DSeesIt) {
    LogCapture log;
    Object* o = Object::Create("o");
    o->AddComponent<Rigidbody2D>();
    auto* c = o->AddComponent<Collider2D>(ColliderDef{
        {Shape2D::Polygon(GetParam().points), Shape2D::Box({1, 1}), Shape2D::Circle(0)}});
    EXPECT_EQ(c->ShapeCount(), 1) << "only the box is usable";
    EXPECT_TRUE(log.Contains(GetParam().reason));
    EXPECT_TRUE(log.Contains("circle radius 0 refused"));
    Frames(2);
}

// Each case breaks one rule. In NonConvex the point (1, 0.2) dents the right side; NineVertices is
// convex and fails only by its count; Welded has distinct points so close together that they count
// as one, leaving no area.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonGuardTest,
    ::testing::Values(
        BadPolygon{"NonConvex", {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}}, "non-convex"},
        BadPolygon{"NineVertices",
                   {{1, 0},
                    {0.77f, 0.64f},
                    {0.17f, 0.98f},
                    {-0.5f, 0.87f},
                    {-0.94f, 0.34f},
                    {-0.94f, -0.34f},
                    {-0.5f, -0.87f},
                    {0.17f, -0.98f},
                    {0.77f, -0.64f}},
                   "more than 8 vertices"},
        BadPolygon{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, "zero area"},
        BadPolygon{"Welded", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, "zero area"},
        BadPolygon{"NaN", {{0, 0}, {1, 0}, {NAN, 1}}, "NaN"},
        BadPolygon{"TwoPoints", {{0, 0}, {1, 0}}, "fewer than 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule is set as (0, 3) and read back as (3, 0), so it must be symmetric, and layer 3 must
// still collide with itself. The solid box is the control: it lands on the same ground, with its
// centre near y = 0.5, while the ghost falls through.
TEST_F(BodyTest, LayersThatDoNotCollidePassThrough) {
    world->SetLayerCollision(0, 3, false);
    Ground();
    Rigidbody2D* b = Box("ghost", {0, 1}, {1, 1}, {}, ColliderDef{.layer = 3});
    Rigidbody2D* s = Box("solid", {3, 1});
    Frames(60);
    EXPECT_LT(b->Position().y, -1.0f);
    EXPECT_GT(s->Position().y, 0.4f);
    EXPECT_FALSE(world->LayersCollide(3, 0));
    EXPECT_TRUE(world->LayersCollide(3, 3));
}

TEST_F(BodyTest, TimeScaleZeroPausesTheWorld) {
    Rigidbody2D* b = Box("b", {0, 5});
    rt.SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(b->Position(), Vec2(0, 5));
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

using TransformSyncTest = PhysicsFixture;

// SyncTransforms must carry poses set on the objects over to the physics side without a step. Both
// start at the origin, so an overlap found near (3, 4) means that the piece and the fixed collider
// have each moved.
TEST_F(TransformSyncTest, ObjectsPlacedAfterTheyWereBuiltTakeTheirBodiesAlong) {
    // A copy is built at its template's pose, then put where it belongs.
    Rigidbody2D* b = Box("piece", {0, 0}, {1, 1}, BodyDef{.gravityScale = 0});
    Object* hook = Ground({0, 0}, {1, 1});
    b->GetObject()->SetLocalPosition({3, 4, 0});
    b->GetObject()->SetLocalRotation(Quat::FromZ(45));
    hook->SetLocalPosition({3, 4.2f, 0});
    world->SyncTransforms();
    EXPECT_EQ(b->Position(), Vec2(3, 4));
    EXPECT_NEAR(b->Rotation(), 45, 1e-4f);
    std::vector<Collider2D*> found;
    EXPECT_EQ(b->Overlap({}, found), 1) << "the fixed collider moved too";
    // The step must not bring back the old pose. Only x is checked, because the two still overlap
    // with their centres 0.2 apart in y, and the step may push the piece that way.
    Frames(1);
    EXPECT_NEAR(b->GetObject()->WorldPosition().x, 3, 1e-5f);
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

// A sleeping body is left alone while nothing moves it; each of these moves it, and the body
// and its object must agree afterwards, at the place the move put them.
struct SleeperMove {
    const char* name;
    // `holder` is the body's parent; `other` another object, both placed before it slept.
    std::function<void(Rigidbody2D* body, Object* holder, Object* other)> move;
    Vec2 expected;  // where the body's object is a frame later
    friend void PrintTo(const SleeperMove& c, std::ostream* os) { *os << c.name; }
};

class SleepingBodyTest : public PhysicsFixture,
                         public ::testing::WithParamInterface<SleeperMove> {};

// The sleeper has local position (0, 3) under a holder at (1, 0), so it rests at world (1, 3), and
// each expected value follows from that. Gravity is off, so nothing but the move itself can change
// the pose.
TEST_P(SleepingBodyTest, FollowsWhatMovesIt) {
    Object* holder = Object::Create("holder");
    holder->SetLocalPosition({1, 0, 0});
    Object* other = Object::Create("other");
    other->SetLocalPosition({4, 4, 0});
    Object* o = Object::Create("sleeper", holder);
    o->SetLocalPosition({0, 3, 0});
    auto* b = o->AddComponent<Rigidbody2D>(BodyDef{.gravityScale = 0});
    o->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1})}});
    Frames(2);
    b->Sleep();
    // Gives the sleeping body a few frames in which it is left alone, so the move has to be
    // noticed from that state and not in the frame in which it fell asleep.
    Frames(3);
    ASSERT_TRUE(b->IsSleeping());
    GetParam().move(b, holder, other);
    Frames(1);
    Vec3 p = o->WorldPosition();
    EXPECT_NEAR(p.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(p.y, GetParam().expected.y, 1e-4f);
    EXPECT_NEAR(b->Position().x, p.x, 1e-5f) << "the body is where its object is";
    EXPECT_NEAR(b->Position().y, p.y, 1e-5f);
    EXPECT_NEAR(b->Rotation(), o->WorldRotation().ZDegrees(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SleepingBodyTest,
    ::testing::Values(SleeperMove{"ObjectMovedByHand",
                                  [](Rigidbody2D* b, Object*, Object*) {
                                      // The position is local to the holder at (1, 0), which gives
                                      // world (3, 5).
                                      b->GetObject()->SetLocalPosition({2, 5, 0});
                                  },
                                  {3, 5}},
                      SleeperMove{"ObjectTurnedByHand",
                                  [](Rigidbody2D* b, Object*, Object*) {
                                      // The place stays the same, so the comparison of the two
                                      // rotations is what decides this case.
                                      b->GetObject()->SetLocalRotation(Quat::FromZ(30));
                                  },
                                  {1, 3}},
                      SleeperMove{"ParentMovedByHand",
                                  [](Rigidbody2D*, Object* holder, Object*) {
                                      // The sleeper's own local transform is untouched here; only
                                      // its world pose changes, to (-2, 1) + (0, 3) = (-2, 4).
                                      holder->SetLocalPosition({-2, 1, 0});
                                  },
                                  {-2, 4}},
                      SleeperMove{"MovedToAnotherParent",
                                  [](Rigidbody2D* b, Object*, Object* other) {
                                      // SetParent keeps the local position, so the sleeper jumps
                                      // to (4, 4) + (0, 3) = (4, 7) instead of staying where it
                                      // was.
                                      b->GetObject()->SetParent(other);
                                  },
                                  {4, 7}},
                      SleeperMove{"BodyTeleported",
                                  [](Rigidbody2D* b, Object*, Object*) {
                                      // Set on the body in world space, so the holder's offset is
                                      // not added; here the object has to follow the body.
                                      b->SetPosition({-3, 2});
                                  },
                                  {-3, 2}},
                      // Woken with a speed: 60 units per second for one step.
                      SleeperMove{"WokenAndPushed",
                                  [](Rigidbody2D* b, Object*, Object*) {
                                      b->WakeUp();
                                      b->SetVelocity({60, 0});
                                  },
                                  {2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares exact bits rather than using a tolerance. Writing the pose back and forth between body
// and object in every frame could change the last digits through rounding, which a near comparison
// would not notice.
TEST_F(BodyTest, SleepingBodyAndItsObjectKeepTheirPoseBitForBit) {
    Ground();
    Rigidbody2D* b = Box("b", {0, 0.5f});
    b->GetObject()->SetLocalRotation(Quat::FromZ(0.5f));
    Frames(120);
    ASSERT_TRUE(b->IsSleeping());
    Vec3 before = b->GetObject()->LocalPosition();
    Quat turn = b->GetObject()->LocalRotation();
    Vec2 body = b->Position();
    Frames(30);
    EXPECT_TRUE(SameBits(before, b->GetObject()->LocalPosition()));
    EXPECT_TRUE(SameBits(turn, b->GetObject()->LocalRotation()));
    EXPECT_TRUE(SameBits(body, b->Position()));
}

// The same demand for a collider without a body: after the first frames its shape is in place, and
// one frame after the object moves, the old spot must be empty and the new one filled.
TEST_F(BodyTest, AFixedColliderMovedByHandTakesItsShapeAlong) {
    Object* ground = Ground({0, 0}, {2, 2});
    Collider2D* c = ground->GetComponent<Collider2D>();
    Frames(3);
    EXPECT_TRUE(c->OverlapPoint({0, 0}));
    ground->SetLocalPosition({5, 0, 0});
    Frames(1);
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    EXPECT_TRUE(c->OverlapPoint({5, 0}));
}

}  // namespace
}  // namespace wh::test
