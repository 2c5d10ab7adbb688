// Overlap queries: one collider or a whole body, through the contact filter, into a list the
// caller owns; destroyed colliders leave at once.
#include "tests/engine/physics/PhysicsTestUtil.h"

#include <algorithm>

namespace wh::test {
namespace {

using QueryTest = PhysicsFixture;

// Both boxes of the piece reach the hook: they span y 0.1 to 1.1 and the hook ends at 0.5. They
// also reach the compound, whose shapes begin at 1.3 - 0.25 = 1.05. Several shape pairs therefore
// meet, yet the list must hold two colliders.
TEST_F(QueryTest, BodyQueryExcludesItsOwnCollidersAndReportsEachOnce) {
    Object* hook = Ground({0, 0}, {4, 1});
    // Two colliders of one body, overlapping each other, the hook and a compound neighbour.
    Object* piece = Object::Create("piece");
    // Without gravity the poses stay exactly as placed. The query runs with no frame stepped, so
    // it must see new colliders right after they are added.
    auto* body = piece->AddComponent<Rigidbody2D>(BodyDef{.gravityScale = 0});
    piece->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1}, {-0.3f, 0.6f})}});
    piece->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1}, {0.3f, 0.6f})}});
    Object* other = Object::Create("other");
    other->SetLocalPosition({0, 1.3f, 0});
    other->AddComponent<Rigidbody2D>(BodyDef{.gravityScale = 0});
    auto* compound = other->AddComponent<Collider2D>(ColliderDef{
        {Shape2D::Box({0.5f, 0.5f}, {-0.4f, 0}), Shape2D::Box({0.5f, 0.5f}, {0.4f, 0})}});

    std::vector<Collider2D*> found;
    ASSERT_EQ(body->Overlap({}, found), 2);
    EXPECT_EQ(std::count(found.begin(), found.end(), hook->GetComponent<Collider2D>()), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), compound), 1);
    for (Collider2D* c : found) EXPECT_NE(c->AttachedRigidbody(), body);

    // One collider: its sibling on the same body is not reported either.
    ASSERT_EQ(body->AttachedColliders()[0]->Overlap({}, found), 2);
}

// The world box around a collider's shapes follows the object's pose and scale.
TEST_F(QueryTest, WorldBoundsHoldEveryShapeAtTheObjectsPose) {
    // Scale applies before position: a local x of -1 becomes 1 + 2 * -1 = -1. The circle's centre
    // goes to x = 3 and its radius to 1, so the right edge is 4.
    Object* o = Object::Create("o");
    o->SetLocalPosition({1, 2, 0});
    o->SetLocalScale({2, 2, 1});
    auto* c = o->AddComponent<Collider2D>(
        ColliderDef{{Shape2D::Box({1, 0.5f}, {0, 0}, 90), Shape2D::Circle(0.5f, {1, 0}),
                     Shape2D::Polygon({{-1, 0}, {-0.5f, 0}, {-0.5f, -1.5f}})}});
    Bounds2D b = c->WorldBounds();
    EXPECT_NEAR(b.min.x, 1 - 2, 1e-5) << "the polygon's left end";
    EXPECT_NEAR(b.max.x, 1 + 2 + 1, 1e-5) << "the circle, its radius scaled too";
    EXPECT_NEAR(b.min.y, 2 - 3, 1e-5) << "the polygon's foot";
    EXPECT_NEAR(b.max.y, 2 + 1, 1e-5) << "the upright box and the circle's top";

    // A collider without shapes has no extent, so its box reads as invalid instead of as a point
    // at the object's position.
    Object* empty = Object::Create("empty");
    EXPECT_FALSE(empty->AddComponent<Collider2D>()->WorldBounds().Valid());
}

// In ColliderDef the second value marks a trigger and the third is the layer. The default filter
// leaves triggers out, so it finds the layer 5 box alone, while NoFilter finds both.
TEST_F(QueryTest, FilterSelectsTriggersAndLayers) {
    Object* q = Object::Create("q");
    auto* probe = q->AddComponent<Collider2D>(ColliderDef{{Shape2D::Circle(1)}});
    Object* t = Object::Create("trigger");
    auto* trig = t->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1})}, true});
    Object* l = Object::Create("layer5");
    auto* l5 = l->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1})}, false, 5});
    std::vector<Collider2D*> found;
    EXPECT_EQ(probe->Overlap({}, found), 1);
    EXPECT_EQ(found[0], l5);
    EXPECT_EQ(probe->Overlap(ContactFilter2D::NoFilter(), found), 2);
    ContactFilter2D onlyLayer0;
    onlyLayer0.SetLayerMask(1u << 0);
    // The mask does not bring triggers in by itself. With the flag set, the trigger on layer 0
    // passes and the solid box on layer 5 is masked out.
    onlyLayer0.useTriggers = true;
    EXPECT_EQ(probe->Overlap(onlyLayer0, found), 1);
    EXPECT_EQ(found[0], trig);
}

TEST_F(QueryTest, RestingContactIsReported) {
    Object* g = Ground();
    Rigidbody2D* b = Box("b", {0, 2});
    // The box falls from centre height 2 and comes to rest near 0.5. A query must still find the
    // contact after the body has gone to sleep.
    Frames(120);
    ASSERT_TRUE(b->IsSleeping());
    std::vector<Collider2D*> found;
    ASSERT_EQ(b->Overlap({}, found), 1);
    EXPECT_EQ(found[0], g->GetComponent<Collider2D>());
}

TEST_F(QueryTest, DestroyedObjectsLeaveEveryQueryAtOnce) {
    Object* g = Ground();
    // The box's bottom is at 0.4 - 0.5 = -0.1, below the ground's top at 0, so the two overlap
    // without a step.
    Rigidbody2D* b = Box("b", {0, 0.4f});
    std::vector<Collider2D*> found;
    ASSERT_EQ(g->GetComponent<Collider2D>()->Overlap({}, found), 1);
    Object::Destroy(b->GetObject());
    EXPECT_EQ(g->GetComponent<Collider2D>()->Overlap({}, found), 0);
    // The pointer is still used between Destroy and the next frame, where the query answers with
    // nothing. After that frame the test does not touch it again.
    EXPECT_EQ(b->Overlap({}, found), 0);
    Frames(1);
    EXPECT_EQ(world->BodyCount(), 1);
}

TEST_F(QueryTest, InactiveObjectsLeaveQueriesAndReturn) {
    Object* g = Ground();
    Rigidbody2D* b = Box("b", {0, 0.4f}, {1, 1}, BodyDef{.gravityScale = 0});
    std::vector<Collider2D*> found;
    // No frame runs between the switches and the queries, so leaving and returning must both take
    // effect immediately.
    b->GetObject()->SetActive(false);
    EXPECT_EQ(g->GetComponent<Collider2D>()->Overlap({}, found), 0);
    b->GetObject()->SetActive(true);
    EXPECT_EQ(g->GetComponent<Collider2D>()->Overlap({}, found), 1);
}

TEST_F(QueryTest, TheCallersListIsReusedWithoutReallocation) {
    Ground();
    for (int i = 0; i < 4; ++i)
        Box("b", {float(i) * 0.9f - 1.5f, 0.4f}, {1, 1}, BodyDef{.gravityScale = 0});
    Object* probe = Object::Create("probe");
    auto* c = probe->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({8, 2})}});
    std::vector<Collider2D*> found;
    // Room for 16 exceeds the five hits, which are the ground and four boxes. The address can then
    // change only if Overlap swaps or reallocates the buffer. The count staying 5 over ten calls
    // also shows that old results are cleared, not appended to.
    found.reserve(16);
    const Collider2D* const* data = found.data();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c->Overlap({}, found), 5);
        EXPECT_EQ(found.data(), data);
    }
}

TEST_F(QueryTest, ZeroLengthNudgeDirectionLeavesThePoseFinite) {
    // A piece whose origin coincides with the overlapped collider's origin: the direction
    // between them has no length and the nudge must be zero, not NaN.
    Object* peg = Object::Create("peg");
    peg->SetLocalPosition({1, 1, 0});
    peg->AddComponent<Collider2D>(ColliderDef{{Shape2D::Circle(0.3f)}});
    Rigidbody2D* piece = Box("piece", {1, 1}, {1, 1}, BodyDef{.gravityScale = 0});
    std::vector<Collider2D*> found;
    ASSERT_EQ(piece->Overlap({}, found), 1);
    for (Collider2D* c : found) {
        // Both origins are (1, 1), so the difference is zero. Normalized must return zero for it,
        // as dividing by its length would spread NaN into the pose.
        Vec3 dir =
            (piece->GetObject()->WorldPosition() - c->GetObject()->WorldPosition()).Normalized();
        piece->SetPosition(piece->Position() + dir.XY() / 1000.0f);
    }
    // An exact comparison holds here because adding a zero nudge changes no bits of the position.
    EXPECT_EQ(piece->Position(), Vec2(1, 1));
    EXPECT_TRUE(IsFinite(piece->GetObject()->WorldPosition()));
}

TEST_F(QueryTest, CollidersHaveIdsThatAreNeverReused) {
    Object* a = Ground();
    uint64_t first = a->GetComponent<Collider2D>()->Id();
    Object::Destroy(a);
    // The frame lets the destroyed collider really go before the next is made, so a scheme that
    // recycled ids would show. The new id must be greater, not merely different.
    Frames(1);
    Object* b = Ground();
    EXPECT_GT(b->GetComponent<Collider2D>()->Id(), first);
}

}  // namespace
}  // namespace wh::test
