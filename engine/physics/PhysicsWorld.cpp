/*
 * Runs a Box2D world in fixed steps and answers overlap queries against it. Contact callbacks
 * raised inside Box2D only count touching pairs and queue notices, because bodies cannot be
 * created or destroyed while the world is stepping; handlers run from the queue afterwards. A step
 * therefore has a strict order: drop dead components, pull transforms, prepare bodies, simulate,
 * write results back, deliver. Queries run outside that path and read body poses as they stand, so
 * objects moved since the last step need SyncTransforms first.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>

namespace wh {
namespace {
// Points at the live world however it was made; g_installed below owns only the one made through
// Install.
PhysicsWorld* g_world = nullptr;
std::unique_ptr<PhysicsWorld> g_installed;
constexpr size_t NOTICE_ROOM = 256;

// Null when the fixture carries no collider, so callers test the result before using it.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
}  // namespace

// Box2D calls this inside the step (and inside body and fixture destruction): it only queues.
class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.OnContact(c, true); }
    void EndContact(b2Contact* c) override { w_.OnContact(c, false); }

  private:
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Vec2 gravity) {
    WH_ASSERT(!g_world, "only one PhysicsWorld may exist at a time");
    g_world = this;
    world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    listener_ = std::make_unique<Listener>(*this);
    world_->SetContactListener(listener_.get());
    // All 16 bits set: every layer starts out colliding with every layer, itself included.
    for (auto& row : matrix_) row = 0xFFFF;
    // Room for a busy step's notices up front, so a pile does not grow these while it plays.
    pending_.reserve(NOTICE_ROOM);
    delivering_.reserve(NOTICE_ROOM);
    if (Runtime::Exists()) {
        Runtime& rt = Runtime::Get();
        runtime_ = &rt;
        // Both hooks capture this, so the ids are kept for the destructor to remove them before
        // the world goes.
        stepHook_ = rt.AddPhaseHook(FramePhase::FixedStep, [this](double dt) { Step(float(dt)); });
        noticeHook_ = rt.AddPhaseHook(FramePhase::Tween, [this](double) { DeliverNotices(); });
    }
}

PhysicsWorld::~PhysicsWorld() {
    // The address check keeps these hook ids from being removed from a different Runtime that has
    // replaced the one they came from.
    if (runtime_ && Runtime::Exists() && &Runtime::Get() == runtime_) {
        Runtime::Get().RemovePhaseHook(stepHook_);
        Runtime::Get().RemovePhaseHook(noticeHook_);
    }
    // Components may outlive the world: cut their ties so their hooks do nothing.
    world_->SetContactListener(nullptr);
    // These loops walk the live lists, so Forget must not add or remove entries in them.
    for (Collider2D* c : colliders_) c->Forget();
    for (Rigidbody2D* b : bodies_) b->Forget();
    world_.reset();
    g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::Install(Vec2 gravity) {
    // The old world must go first: assigning directly would construct the new one while g_world is
    // still set and trip the constructor's assert.
    g_installed.reset();
    WH_ASSERT(!g_world, "PhysicsWorld::Install while another world exists");
    g_installed = std::make_unique<PhysicsWorld>(gravity);
    return *g_installed;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_world;
}

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!IsFinite(g)) return Log::Warning("gravity ({}, {}) ignored", g.x, g.y);
    world_->SetGravity({g.x, g.y});
}

void PhysicsWorld::SetAllowSleep(bool on) {
    world_->SetAllowSleeping(on);
}

// ---------------------------------------------------------------- layers

uint16_t PhysicsWorld::MaskBits(int layer) const {
    // Out-of-range layers use the nearest row: -1 reads row 0 and 20 reads row 15.
    return matrix_[std::clamp(layer, 0, MAX_LAYERS - 1)];
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= MAX_LAYERS || b >= MAX_LAYERS)
        return Log::Warning("layer pair ({}, {}) out of range 0–{}", a, b, MAX_LAYERS - 1);
    // Called for both orders to keep the matrix symmetric. Turning off (1, 3) in a full matrix
    // clears bit 3 of row 1 (0xFFF7) and bit 1 of row 3 (0xFFFD).
    auto set = [&](int r, int c) {
        matrix_[r] = uint16_t(collide ? (matrix_[r] | (1u << c)) : (matrix_[r] & ~(1u << c)));
    };
    set(a, b);
    set(b, a);
    Refilter();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= MAX_LAYERS || b >= MAX_LAYERS) return false;
    return (matrix_[a] >> b) & 1u;
}

void PhysicsWorld::Refilter() {
    for (Collider2D* c : colliders_) c->ApplyFilterAndMaterial();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SweepDead() {
    // A destroyed object's colliders leave at once; its memory goes at the end of the frame,
    // but a step may come first (several steps per frame, notices destroying things).
    for (size_t i = colliders_.size(); i-- > 0;)
        if (i < colliders_.size() && !colliders_[i]->Live()) colliders_[i]->Detach();
    // Walks from the back and rechecks the size, since DestroyBody may shrink the list by more
    // than the current entry.
    for (size_t i = bodies_.size(); i-- > 0;)
        if (i < bodies_.size() && !bodies_[i]->Live()) bodies_[i]->DestroyBody();
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    SweepDead();
    SyncTransforms();
    for (Rigidbody2D* b : bodies_) b->BeforeStep(dt);
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    for (Rigidbody2D* b : bodies_) b->AfterStep();
    // Comes after the loops over bodies_, so a handler that destroys a body cannot disturb them.
    DeliverNotices();
}

void PhysicsWorld::SyncTransforms() {
    for (Rigidbody2D* b : bodies_) b->PullTransform();
    for (Collider2D* c : colliders_) c->PullTransform();
}

// ---------------------------------------------------------------- notices

void PhysicsWorld::OnContact(b2Contact* contact, bool begin) {
    b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;  // triggers report overlaps, not collisions
    Collider2D *ca = ColliderOf(fa), *cb = ColliderOf(fb);
    // Two shapes of one collider touching each other is no collision.
    if (!ca || !cb || ca == cb) return;
    uint64_t lo = std::min(ca->Id(), cb->Id()), hi = std::max(ca->Id(), cb->Id());
    // Ordering the ids gives the pair one key whichever fixture Box2D lists first: ids 7 and 3
    // give 0x0000000300000007 both ways.
    uint64_t key = lo << 32 | (hi & 0xFFFFFFFFu);
    // A collider pair may touch through several shape pairs: one notice when the first
    // begins, one when the last ends.
    if (begin ? touching_.Increment(key) > 0 : touching_.Decrement(key) != 0) return;
    // With two shape pairs, Increment returns 0 then 1 and Decrement 1 then 0, so only the first
    // begin and last end get here. An end for a pair not in the table returns -1 and is dropped
    // too.
    Notice n;
    // Handles rather than pointers, since either collider may be destroyed before delivery.
    n.a = ca->HandleAs<Collider2D>();
    n.b = cb->HandleAs<Collider2D>();
    n.begin = begin;
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    n.relativeVelocity = {vb.x - va.x, vb.y - va.y};
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    n.contactCount = begin ? contact->GetManifold()->pointCount : 0;
    n.normal = {wm.normal.x, wm.normal.y};
    // An end notice has a count of 0, so its point reads (0, 0).
    n.point = n.contactCount > 0 ? Vec2{wm.points[0].x, wm.points[0].y} : Vec2{};
    pending_.push_back(std::move(n));
}

void PhysicsWorld::DeliverNotices() {
    // Swapping the vectors here would change the one the outer loop is iterating.
    if (!delivering_.empty()) return;  // a handler caused this call: the outer loop goes on
    // Handlers may queue more (destroying a touching body ends its contacts); deliver those too.
    for (int round = 0; round < 8 && !pending_.empty(); ++round) {
        // New notices land in pending_ while this batch is walked. The round limit stops handlers
        // that keep causing contacts from looping forever; what is left waits for the next call.
        delivering_.swap(pending_);
        for (const Notice& n : delivering_) {
            DeliverOne(n.a, n.b, n);
            DeliverOne(n.b, n.a, n);
        }
        // Also reopens the guard at the top, which takes a non-empty list to mean delivery is
        // under way.
        delivering_.clear();
    }
}

void PhysicsWorld::DeliverOne(const Handle<Collider2D>& self, const Handle<Collider2D>& other,
                              const Notice& n) {
    Collider2D* me = self.Get();
    if (!me) return;
    Object* target = me->NoticeObject();
    if (!target || !target->Live()) return;
    Collision2D c;
    c.otherCollider = me;
    c.otherRigidbody = me->AttachedRigidbody();
    c.collider = other.Get();
    c.rigidbody = c.collider ? c.collider->AttachedRigidbody() : nullptr;
    c.gameObject = c.collider ? c.collider->NoticeObject() : nullptr;
    // Compares addresses, so callers must pass n.a and n.b themselves, not copies. With a moving
    // at (1, 0) and b at (3, 0) the notice stores (2, 0); a's side receives that and b's side (-2,
    // 0).
    bool meIsA = &self == &n.a;
    c.relativeVelocity = meIsA ? n.relativeVelocity : -n.relativeVelocity;
    c.normal = meIsA ? n.normal : -n.normal;
    c.point = n.point;
    c.contactCount = n.contactCount;
    const auto& comps = target->Components();
    // Indexing with a fresh size each time tolerates handlers that add components, which could
    // invalidate an iterator.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (!comp->IsActiveAndEnabled()) continue;
        if (n.begin)
            comp->OnCollisionEnter2D(c);
        else
            comp->OnCollisionExit2D(c);
        // Checked through the handle because me may dangle once a handler has run; without its
        // collider this side gets no further calls.
        if (!self.Live()) return;
    }
}

// ---------------------------------------------------------------- queries

struct PhysicsWorld::OverlapCallback : b2QueryCallback {
    const b2Fixture* source;
    const Collider2D* sourceCollider;
    const void* excludeBody;
    const ContactFilter2D* filter;
    uint32_t stamp;
    std::vector<Collider2D*>* results;
    bool ReportFixture(b2Fixture* f) override;
};

int PhysicsWorld::Query(const Collider2D* const* sources, size_t count, const void* excludeBody,
                        const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    uint32_t stamp = ++queryStamp_;
    // On wrap-around 0 is skipped: colliders start with stamp 0 and would pass for already
    // reported.
    if (stamp == 0) stamp = ++queryStamp_;
    for (size_t s = 0; s < count; ++s) {
        const Collider2D* src = sources[s];
        if (!src->Simulated()) continue;
        for (b2Fixture* f : src->fixtures_) {
            b2AABB box;
            // Uses the body's current transform, so the search box is exact even though the tree's
            // boxes are not.
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
            OverlapCallback cb;
            cb.source = f;
            cb.sourceCollider = src;
            cb.excludeBody = excludeBody;
            cb.filter = &filter;
            cb.stamp = stamp;
            cb.results = &results;
            world_->QueryAABB(&cb, box);
        }
    }
    return int(results.size());
}

bool PhysicsWorld::OverlapCallback::ReportFixture(b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    // Returning true tells Box2D to continue, so each rejection skips just this fixture. The stamp
    // is shared by all sources of a query, which lists a collider once even if several shapes hit
    // it.
    if (!c || c == sourceCollider || c->queryStamp_ == stamp) return true;
    if (excludeBody && f->GetBody() == excludeBody) return true;
    if (!c->Live() || !c->IsActiveAndEnabled())
        return true;  // destroyed: gone from queries at once
    if (Rigidbody2D* b = c->AttachedRigidbody(); b && !b->Live()) return true;
    if (!filter->Accepts(c->Layer(), c->IsTrigger())) return true;
    // The tree's boxes are padded; a tight box test first spares most exact tests.
    b2AABB mine, theirs;
    source->GetShape()->ComputeAABB(&mine, source->GetBody()->GetTransform(), 0);
    f->GetShape()->ComputeAABB(&theirs, f->GetBody()->GetTransform(), 0);
    if (!b2TestOverlap(mine, theirs)) return true;
    if (!b2TestOverlap(source->GetShape(), 0, f->GetShape(), 0, source->GetBody()->GetTransform(),
                       f->GetBody()->GetTransform()))
        return true;
    // Stamped only after the exact test passes, so a collider missed by one shape pair can still
    // be found through another.
    c->queryStamp_ = stamp;
    results->push_back(c);
    return true;
}

int PhysicsWorld::OverlapCollider(const Collider2D& c, const ContactFilter2D& filter,
                                  std::vector<Collider2D*>& results) {
    const Collider2D* one = &c;
    // A single collider is passed as an array of one; leaving out its body's fixtures also leaves
    // out sibling colliders on that body.
    return Query(&one, 1, c.NativeBody(), filter, results);
}

int PhysicsWorld::OverlapBody(const Rigidbody2D& b, const ContactFilter2D& filter,
                              std::vector<Collider2D*>& results) {
    if (!b.Simulated()) {
        // Query, which normally clears the results, is not reached here, so stale entries must be
        // dropped.
        results.clear();
        return 0;
    }
    return Query(b.colliders_.data(), b.colliders_.size(), b.body_, filter, results);
}

// ---------------------------------------------------------------- inspection

int PhysicsWorld::BodyCount() const {
    return world_->GetBodyCount();
}

uint64_t PhysicsWorld::StateHash() const {
    uint64_t h = 1469598103934665603ull;
    // Hashes the exact bits, one byte at a time from the lowest, so 0 and -0 differ. Xor followed
    // by multiply makes the order of values count, and thus the order of bodies_.
    auto mix = [&](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (const Rigidbody2D* r : bodies_) {
        if (!r->body_) continue;
        const b2Body* b = r->body_;
        mix(b->GetPosition().x), mix(b->GetPosition().y), mix(b->GetAngle());
        mix(b->GetLinearVelocity().x), mix(b->GetLinearVelocity().y), mix(b->GetAngularVelocity());
    }
    return h;
}

// The body belongs to the Box2D world. CreateBody copies what it needs from the definition, so a
// local one is enough.
b2Body* PhysicsWorld::CreateFixedBody(Vec2 position, float angleRadians) {
    b2BodyDef d;
    d.type = b2_staticBody;
    d.position.Set(position.x, position.y);
    d.angle = angleRadians;
    return world_->CreateBody(&d);
}

}  // namespace wh
