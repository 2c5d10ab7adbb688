#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which is treated as dynamic.
    return b2_dynamicBody;
}

// Callers have already rejected negative and non-finite masses, so zero is the only case left to
// replace.
float SafeMass(float m) {
    return m == 0 ? Rigidbody2D::MIN_MASS : m;
}

}  // namespace

Rigidbody2D::Rigidbody2D(BodyDef def) : def_(std::move(def)) {
    if (!std::isfinite(def_.mass) || def_.mass < 0) {
        Log::Warning("body mass {} replaced by 1", def_.mass);
        def_.mass = 1;
    }
    // def_.mass keeps the 0 that was asked for, while mass_ holds the value ApplyMass works with.
    mass_ = SafeMass(def_.mass);
}

Rigidbody2D::~Rigidbody2D() {
    // Does nothing when OnDestroy or Forget has already let go of the body.
    DestroyBody();
}

void Rigidbody2D::EnsureBody() {
    if (body_) return;
    world_ = PhysicsWorld::Current();
    WH_ASSERT(world_, "create a wh::PhysicsWorld before enabling physics components");
    Object* o = GetObject();
    b2BodyDef d;
    d.type = ToB2(def_.type);
    Vec3 p = o->WorldPosition();
    d.position.Set(p.x, p.y);
    d.angle = o->WorldRotation().ZDegrees() * DEG2RAD;
    d.gravityScale = def_.gravityScale;
    d.fixedRotation = def_.freezeRotation;
    d.bullet = def_.collisionDetection == CollisionDetection::Continuous;
    d.linearDamping = def_.linearDamping;
    d.angularDamping = def_.angularDamping;
    d.allowSleep = def_.allowSleep;
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world_->CreateBody(&d);
    world_->bodies_.push_back(this);
    syncedPosition_ = p.XY();
    syncedAngle_ = o->WorldRotation().ZDegrees();
    syncedStamp_ = matchedStamp_ = 0;  // the first sync and pull always run
    bodySynced_ = false;
    ApplyMass();
}

void Rigidbody2D::DestroyBody() {
    if (!body_ || !world_) return;
    // Colliders lose their shapes with the body; the world's listener queues the end notices
    // that Box2D reports from inside DestroyBody.
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->body_ = nullptr;
    }
    colliders_.clear();
    world_->world_->DestroyBody(body_);
    body_ = nullptr;
    std::erase(world_->bodies_, this);
    world_ = nullptr;
    // AfterStep uses body_ whenever moving_ is set, so the flag goes together with the body.
    // Dropping hasMove_ keeps a later body from chasing an old target.
    hasMove_ = moving_ = false;
}

// Only drops pointers and makes no Box2D call, because the world that owned the body is gone. A
// later EnsureBody can then build a new body in the current world.
void Rigidbody2D::Forget() {
    body_ = nullptr;
    world_ = nullptr;
    colliders_.clear();
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
    body_->SetEnabled(true);
    // Colliders enabled before this body took a fixed body of their own: bring them over.
    std::vector<Collider2D*> found;
    GetObject()->GetComponentsInChildren(found);
    // The child search can also reach colliders that answer to another Rigidbody2D; the parent
    // lookup leaves those where they are.
    for (Collider2D* c : found)
        if (c->ownBody_ && c->GetObject()->GetComponentInParent<Rigidbody2D>() == this) {
            c->Detach();
            c->Attach();
        }
}

void Rigidbody2D::OnDisable() {
    // The body is switched off, not destroyed, so its colliders stay attached and OnEnable only
    // has to switch it on again.
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    DestroyBody();
}

bool Rigidbody2D::Simulated() const {
    return body_ && Live() && body_->IsEnabled();
}

void Rigidbody2D::ApplyMass() {
    // Box2D gives static and kinematic bodies no mass, so the set mass waits in mass_ until the
    // body turns dynamic.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from densities and resets it on SetFixedRotation, SetType and
    // CreateFixture; spreading the set mass over the shapes as density makes every reset
    // land on the set mass, with the inertia scaled to match.
    float area = 0;
    // At density 1 a shape's mass equals its area. With areas 1 and 3 and a set mass of 8, the
    // density becomes 2 and the shapes weigh 2 and 6. Overlapping shapes each count in full, here
    // and in Box2D's own sum, so the total still matches.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    // A body without shapes, or with only edges, has no area to spread the mass over; this also
    // avoids dividing by zero.
    if (area <= 0) return;
    float density = mass_ / area;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
    // SetDensity alone leaves the body's mass unchanged until this call.
    body_->ResetMassData();
}

void Rigidbody2D::SetType(BodyType t) {
    def_.type = t;
    if (!body_) return;
    body_->SetType(ToB2(t));  // resets the mass data
    // Must follow the type change, since ApplyMass looks at the body's current type.
    ApplyMass();
}

Vec2 Rigidbody2D::Position() const {
    if (!body_) return GetObject()->WorldPosition().XY();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!IsFinite(p)) return Log::Warning("body position ({}, {}) ignored", p.x, p.y);
    if (body_) body_->SetTransform({p.x, p.y}, body_->GetAngle());
    // Copies the new pose to the object at once, so PullTransform sees no difference later.
    // Without a body this returns early and the next line moves the object directly, keeping its
    // z.
    SyncTransform();
    if (!body_) GetObject()->SetWorldPosition({p, GetObject()->WorldPosition().z});
}

float Rigidbody2D::Rotation() const {
    if (!body_) return GetObject()->WorldRotation().ZDegrees();
    // Box2D's angle is not wrapped: after one and a quarter turns this returns 450, not 90.
    return body_->GetAngle() * RAD2DEG;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return Log::Warning("body rotation {} ignored", degrees);
    if (body_) {
        body_->SetTransform(body_->GetPosition(), degrees * DEG2RAD);
        SyncTransform();
    } else {
        GetObject()->SetWorldRotation(Quat::FromZ(degrees));
    }
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!IsFinite(v)) return Log::Warning("body velocity ({}, {}) ignored", v.x, v.y);
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * RAD2DEG : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (!std::isfinite(w)) return Log::Warning("body angular velocity {} ignored", w);
    if (body_) body_->SetAngularVelocity(w * DEG2RAD);
}

void Rigidbody2D::SetMass(float m) {
    if (!std::isfinite(m) || m < 0) return Log::Warning("body mass {} ignored", m);
    def_.mass = m;
    mass_ = SafeMass(m);
    ApplyMass();
}

float Rigidbody2D::SimulatedMass() const {
    return body_ ? body_->GetMass() : 0.0f;
}

float Rigidbody2D::SimulatedInertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    // Box2D reports inertia about the body origin, so the parallel axis term is taken off. With
    // mass 2, centre (3, 0) and 20 about the origin, the result is 20 - 2 * 9 = 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    if (!body_) return Position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

void Rigidbody2D::SetGravityScale(float s) {
    if (!std::isfinite(s)) return Log::Warning("gravity scale {} ignored", s);
    def_.gravityScale = s;
    if (body_) {
        body_->SetGravityScale(s);
        // Box2D does not integrate a sleeping body, so without this a resting body would ignore
        // its new gravity.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    def_.freezeRotation = on;
    if (!body_) return;
    body_->SetFixedRotation(on);  // resets the mass data
    ApplyMass();
}

void Rigidbody2D::SetCollisionDetection(CollisionDetection mode) {
    def_.collisionDetection = mode;
    if (body_) body_->SetBullet(mode == CollisionDetection::Continuous);
}

void Rigidbody2D::SetMaterial(const PhysicsMaterial2D& m) {
    if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0 ||
        m.bounciness < 0)
        return Log::Warning("material (friction {}, bounciness {}) ignored", m.friction,
                            m.bounciness);
    def_.material = m;
    ApplyMaterial();
}

void Rigidbody2D::ClearMaterial() {
    def_.material.reset();
    ApplyMaterial();
}

void Rigidbody2D::ApplyMaterial() {
    if (!body_) return;
    // The fixtures come first, because the contact resets below mix from the values the fixtures
    // hold at that moment.
    for (Collider2D* c : colliders_) c->ApplyFilterAndMaterial();
    // Box2D mixes friction and restitution when a contact starts and keeps them: refresh the
    // contacts that already exist, or the change would only show on the next new contact.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
    body_->SetAwake(true);  // a resting body must feel the change
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!IsFinite(target)) return Log::Warning("move target ({}, {}) ignored", target.x, target.y);
    moveTarget_ = target;
    hasMove_ = true;
}

// Replaces the body's velocity with the one that covers the remaining distance in dt, which must
// be positive. With a limit of 1.998, a target 5 units away takes three steps: 1.998, 1.998 and
// the last 1.004. While the body is missing, disabled or static, the target simply stays pending.
void Rigidbody2D::BeforeStep(float dt) {
    if (!hasMove_ || !body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
    b2Vec2 p = body_->GetPosition();
    Vec2 d{moveTarget_.x - p.x, moveTarget_.y - p.y};
    float len = d.Length();
    // Box2D clamps a step's translation; stay a hair under the clamp and keep the rest pending.
    float limit = PhysicsWorld::MAX_TRANSLATION_PER_STEP * 0.999f;
    keepMove_ = len > limit;
    if (keepMove_) d = d * (limit / len);
    body_->SetLinearVelocity({d.x / dt, d.y / dt});
    body_->SetAwake(true);
    moving_ = true;
}

// moving_ is separate from hasMove_ so that a CancelMove during the step still gets the temporary
// velocity zeroed here. CancelMove also clears keepMove_, so the target does not come back.
void Rigidbody2D::AfterStep() {
    if (moving_) {
        body_->SetLinearVelocity({0, 0});
        moving_ = false;
        hasMove_ = keepMove_;
    }
    if (body_ && body_->GetType() != b2_staticBody) SyncTransform();
}

void Rigidbody2D::SyncTransform() {
    if (!body_) return;
    Object* o = GetObject();
    b2Vec2 p = body_->GetPosition();
    float angle = body_->GetAngle();
    // Neither the body (a sleeping one) nor the object moved since the last sync: it would
    // write the very values it wrote then.
    if (bodySynced_ && o->PoseStamp() == syncedStamp_ && SameBits(p.x, syncedBody_.x) &&
        SameBits(p.y, syncedBody_.y) && SameBits(angle, syncedBodyAngle_))
        return;
    o->SetWorldPosition({p.x, p.y, o->WorldPosition().z});
    o->SetWorldRotation(Quat::FromZ(angle * RAD2DEG));
    syncedPosition_ = o->WorldPosition().XY();
    syncedAngle_ = o->WorldRotation().ZDegrees();
    syncedBody_ = {p.x, p.y};
    syncedBodyAngle_ = angle;
    bodySynced_ = true;
    syncedStamp_ = matchedStamp_ = o->PoseStamp();
}

void Rigidbody2D::PullTransform() {
    // Someone moved the object (a copy placed after it was built, a parent moved): the body
    // follows by teleport before it simulates.
    if (!body_) return;
    Object* o = GetObject();
    if (matchedStamp_ != 0 && o->PoseStamp() == matchedStamp_) return;  // nobody moved it
    matchedStamp_ = o->PoseStamp();
    Vec2 p = o->WorldPosition().XY();
    float a = o->WorldRotation().ZDegrees();
    if (p == syncedPosition_ && a == syncedAngle_) return;
    if (!IsFinite(p) || !std::isfinite(a)) return;
    body_->SetTransform({p.x, p.y}, a * DEG2RAD);
    body_->SetAwake(true);
    syncedPosition_ = p;
    syncedAngle_ = a;
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and forces of a body put to sleep, and WakeUp does not
    // restore them.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

int Rigidbody2D::Overlap(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    if (!world_) {
        // Callers reuse the vector, so hits from an earlier query must not survive.
        results.clear();
        return 0;
    }
    return world_->OverlapBody(*this, filter, results);
}

}  // namespace wh
