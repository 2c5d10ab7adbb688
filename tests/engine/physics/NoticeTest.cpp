// Collision notices: after the step, to the body object's components, once per collider pair,
// and the end notices that body destruction and disabling produce, queued and delivered only
// to live components.
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace wh::test {
namespace {

struct Counter : Component {
    int enters = 0, exits = 0;
    // Tests copy this pointer before destroying the object, so they can still read the count when
    // the component is gone.
    std::shared_ptr<int> calls = std::make_shared<int>(0);  // outlives the component
    std::vector<Collision2D> log;
    std::function<void(const Collision2D&)> onEnter;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++enters, ++*calls;
        log.push_back(c);
        // Runs after the counts and the log are updated, so a handler that destroys objects cannot
        // lose the notice being recorded.
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        ++exits, ++*calls;
        log.push_back(c);
    }
};

class NoticeTest : public PhysicsFixture {
  protected:
    Counter* groundCounter = nullptr;
    Object* ground = nullptr;
    void SetUp() override {
        ground = Ground();
        // The ground has a collider but no Rigidbody2D, and its components still receive notices,
        // so each test can watch the contact from both sides.
        groundCounter = ground->AddComponent<Counter>();
    }
};

// The collider sits on a child, so the notice has to climb to the object that holds the body. The
// box starts 0.5 above the ground and lands after about 19 steps, well within the 40 frames.
TEST_F(NoticeTest, BeginAndEndReachTheBodyObjectAfterTheStep) {
    Object* piece = Object::Create("piece");
    piece->SetLocalPosition({0, 1, 0});
    auto* body = piece->AddComponent<Rigidbody2D>();
    auto* counter = piece->AddComponent<Counter>();
    Object* part = Object::Create("part", piece);
    auto* c = part->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1})}});
    auto* partCounter = part->AddComponent<Counter>();
    Frames(40);
    ASSERT_EQ(counter->enters, 1);
    EXPECT_EQ(partCounter->enters, 0) << "notices go to the body's object";
    // A notice is written from the receiver's point of view: otherCollider and otherRigidbody are
    // its own side, while collider, rigidbody and gameObject describe what it hit.
    EXPECT_EQ(counter->log[0].otherCollider, c);
    EXPECT_EQ(counter->log[0].collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(counter->log[0].otherRigidbody, body);
    EXPECT_EQ(counter->log[0].rigidbody, nullptr);
    EXPECT_EQ(counter->log[0].gameObject, ground);
    EXPECT_LT(counter->log[0].normal.y, -0.9f) << "from the piece toward the ground";
    EXPECT_EQ(groundCounter->enters, 1);
    // Lifts the box clear of the ground. The contact ends only in the next step, so a frame is
    // needed before the exit counts change.
    body->SetPosition({0, 5});
    Frames(1);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(groundCounter->exits, 1);
}

// Three boxes side by side belong to one collider and can touch or leave the ground separately
// while landing. Only the first touch may count as an enter, and there is no exit as long as one
// of them still touches.
TEST_F(NoticeTest, SeveralTouchingShapesGiveOneNoticePerColliderPair) {
    Object* piece = Object::Create("piece");
    piece->SetLocalPosition({0, 1, 0});
    piece->AddComponent<Rigidbody2D>();
    piece->AddComponent<Collider2D>(
        ColliderDef{{Shape2D::Box({0.5f, 0.5f}, {-1, 0}), Shape2D::Box({0.5f, 0.5f}, {1, 0}),
                     Shape2D::Box({0.5f, 0.5f})}});
    auto* counter = piece->AddComponent<Counter>();
    Frames(60);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 0);
}

TEST_F(NoticeTest, DestroyingABodyEndsItsContactsForTheLiveSideOnly) {
    Rigidbody2D* b = Box("b", {0, 0.5f});
    // Keeps the shared count, not the component, because the Counter no longer exists when the
    // last check reads it.
    std::shared_ptr<int> destroyedSideCalls = b->GetObject()->AddComponent<Counter>()->calls;
    Frames(10);
    ASSERT_EQ(groundCounter->enters, 1);
    ASSERT_EQ(*destroyedSideCalls, 1);
    Object::Destroy(b->GetObject());
    EXPECT_EQ(groundCounter->exits, 0) << "nothing is delivered inside Destroy";
    Frames(2);  // its colliders leave before the next step; the end notice follows that step
    EXPECT_EQ(groundCounter->exits, 1);
    EXPECT_EQ(groundCounter->log.back().collider, nullptr) << "the destroyed side reads null";
    EXPECT_EQ(*destroyedSideCalls, 1) << "the destroyed side hears nothing more";
    EXPECT_EQ(world->PendingNotices(), 0u);
}

TEST_F(NoticeTest, DisablingABodyEndsItsContacts) {
    Rigidbody2D* b = Box("b", {0, 0.5f});
    auto* counter = b->GetObject()->AddComponent<Counter>();
    Frames(10);
    // The object stays in memory, unlike in the destroy test, and its contact still has to end for
    // the ground, here within a single frame.
    b->GetObject()->SetActive(false);
    EXPECT_EQ(groundCounter->exits, 0) << "queued, not delivered inside SetActive";
    Frames(1);
    EXPECT_EQ(groundCounter->exits, 1);
    EXPECT_EQ(counter->exits, 0) << "an inactive object's components hear nothing";
}

// Each box is destroyed from inside the delivery of its own enter notice. Whether the box hears
// that enter depends on which side is told first, so its count may be 0 or 1, but never 2.
TEST_F(NoticeTest, AHandlerDestroyingTheOtherSideIsSafe) {
    Rigidbody2D* a = Box("a", {-2, 0.6f});
    Rigidbody2D* b = Box("b", {2, 0.6f});
    auto callsA = a->GetObject()->AddComponent<Counter>()->calls;
    auto callsB = b->GetObject()->AddComponent<Counter>()->calls;
    groundCounter->onEnter = [](const Collision2D& c) {
        // The object may already be gone when a notice is delivered and then reads null, so
        // handlers have to check before using it.
        if (c.gameObject) Object::Destroy(c.gameObject);
    };
    Frames(30);
    EXPECT_EQ(groundCounter->enters, 2);
    EXPECT_LE(*callsA, 1) << "no end notice reaches the destroyed side";
    EXPECT_LE(*callsB, 1);
    Frames(2);
    // Both boxes are gone after the extra frames; the one body left is on the ground's side.
    EXPECT_EQ(world->BodyCount(), 1);
}

TEST_F(NoticeTest, TriggersGiveNoCollisionNotices) {
    Rigidbody2D* b =
        Box("b", {0, 0.4f}, {1, 1}, BodyDef{.gravityScale = 0}, ColliderDef{.isTrigger = true});
    auto* counter = b->GetObject()->AddComponent<Counter>();
    Frames(10);
    EXPECT_EQ(counter->enters, 0);
    EXPECT_EQ(groundCounter->enters, 0);
}

// The handler and the Watcher's Update each note the frame number. They are equal only if the
// notice comes first within the frame; delivered after Update, it would be seen one frame later.
TEST_F(NoticeTest, NoticesArriveBeforeTheFrameStepOfComponents) {
    struct Watcher : Component {
        int seenAtUpdate = -1;
        Counter* c = nullptr;
        void Update() override {
            if (c->enters && seenAtUpdate < 0) seenAtUpdate = int(Runtime::Get().FrameCount());
        }
    };
    Rigidbody2D* b = Box("b", {0, 0.5f});
    auto* counter = b->GetObject()->AddComponent<Counter>();
    auto* w = b->GetObject()->AddComponent<Watcher>();
    w->c = counter;
    int enteredAt = -1;
    counter->onEnter = [&](const Collision2D&) { enteredAt = int(Runtime::Get().FrameCount()); };
    Frames(5);
    // Makes sure a notice came at all; otherwise both values would still be -1 and the comparison
    // would pass without testing anything.
    ASSERT_GT(enteredAt, 0);
    EXPECT_EQ(w->seenAtUpdate, enteredAt);
}

}  // namespace
}  // namespace wh::test
