/*
 * Keeps a collider's authored shapes mirrored as Box2D fixtures. Enabling attaches the collider to
 * the nearest Rigidbody2D up the hierarchy or to a fixed body of its own, builds the fixtures
 * there and then applies filter and material; disabling, destroying or deleting it undoes this.
 * While attached, one of body_ and ownBody_ is set, and NativeBody() hides which. Changes to
 * trigger flag or shapes rebuild the fixtures, while layer and material changes update them in
 * place. Setters called while detached only alter def_, which the next attach reads.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/geometry/Polygon.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

// Starts at 1, so no collider ever has Id 0.
uint64_t g_nextColliderId = 1;

// Slots of colliders that are gone, handed out again before new ones (main thread only).
struct Slots {
    std::vector<uint32_t> free;
    uint32_t limit = 0;
    // Reuses the most recently freed slot first and raises limit only when none is free. With
    // slots 0, 1 and 2 taken, limit is 3; if slot 1 is freed, the next collider gets 1 and limit
    // stays 3.
    uint32_t Take() {
        if (free.empty()) return limit++;
        uint32_t s = free.back();
        free.pop_back();
        return s;
    }
};
Slots& TheSlots() {
    static auto* slots = new Slots();  // colliders of other statics may die after it
    return *slots;
}

// The physics engine's own limits (b2_maxPolygonVertices, half b2_linearSlop for welding).
PolygonLimits BoxLimits() {
    PolygonLimits l;
    l.maxVertices = b2_maxPolygonVertices;
    l.weldDistance = 0.5f * b2_linearSlop;
    return l;
}

}  // namespace

Collider2D::Collider2D(ColliderDef def)
    : def_(std::move(def)), id_(g_nextColliderId++), slot_(TheSlots().Take()) {
    // Reads def_, since def has been moved from. The layer becomes a bit in a 16-bit mask: layer
    // 16 would give 65536, cut to 0, a category that no mask matches.
    if (def_.layer < 0 || def_.layer >= PhysicsWorld::MAX_LAYERS) {
        Log::Warning("collider layer {} out of range, using 0", def_.layer);
        def_.layer = 0;
    }
}

Collider2D::~Collider2D() {
    Detach();
    TheSlots().free.push_back(slot_);
}

uint32_t Collider2D::SlotLimit() {
    return TheSlots().limit;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return body_;
}

Object* Collider2D::NoticeObject() const {
    return body_ ? body_->GetObject() : GetObject();
}

b2Body* Collider2D::NativeBody() const {
    return body_ ? body_->body_ : ownBody_;
}

// A collider whose shapes were all refused has no fixtures and so counts as not simulated, even
// when enabled.
bool Collider2D::Simulated() const {
    b2Body* b = NativeBody();
    return Live() && b && b->IsEnabled() && !fixtures_.empty() && (!body_ || body_->Live());
}

void Collider2D::OnEnable() {
    Attach();
}
void Collider2D::OnDisable() {
    Detach();
}
void Collider2D::OnDestroy() {
    Detach();
}

// Does nothing when already attached, so a repeated call cannot add a second set of fixtures or
// list entries.
void Collider2D::Attach() {
    if (NativeBody()) return;
    world_ = PhysicsWorld::Current();
    WH_ASSERT(world_, "create a wh::PhysicsWorld before enabling physics components");
    Rigidbody2D* rb = GetObject()->GetComponentInParent<Rigidbody2D>();
    if (rb) {
        rb->EnsureBody();
        body_ = rb;
        rb->colliders_.push_back(this);
    } else {
        Vec3 p = GetObject()->WorldPosition();
        // Remembers the pose the body is created at, so PullTransform moves it only after a real
        // change.
        syncedPosition_ = p.XY();
        syncedAngle_ = GetObject()->WorldRotation().ZDegrees();
        matchedStamp_ = GetObject()->PoseStamp();
        ownBody_ = world_->CreateFixedBody(p.XY(), syncedAngle_ * DEG2RAD);
    }
    if (std::find(world_->colliders_.begin(), world_->colliders_.end(), this) ==
        world_->colliders_.end())
        world_->colliders_.push_back(this);
    CreateFixtures();
}

// A null world_ marks a detached collider, which makes the repeated calls from OnDisable,
// OnDestroy and the destructor harmless.
void Collider2D::Detach() {
    if (!world_) return;
    // Must come before body_ and ownBody_ are cleared, because DestroyFixtures finds the body
    // through them. The rigidbody's mass is then worked out without these shapes.
    DestroyFixtures();
    if (body_) {
        std::erase(body_->colliders_, this);
        body_->ApplyMass();
        body_ = nullptr;
    }
    if (ownBody_) {
        world_->world_->DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    std::erase(world_->colliders_, this);
    world_ = nullptr;
}

// Drops the pointers without destroying anything through them. With world_ null, a later Detach
// returns at once instead of reaching into a world that is gone.
void Collider2D::Forget() {
    fixtures_.clear();
    body_ = nullptr;
    ownBody_ = nullptr;
    world_ = nullptr;
}

void Collider2D::PullTransform() {
    if (!ownBody_) return;
    Object* o = GetObject();
    if (o->PoseStamp() == matchedStamp_) return;  // nobody moved it since it was placed
    // Stored before the pose is checked, so an unchanged or non-finite pose is not looked at again
    // until the stamp next changes; the body keeps its last good pose.
    matchedStamp_ = o->PoseStamp();
    Vec2 p = o->WorldPosition().XY();
    float a = o->WorldRotation().ZDegrees();
    if ((p == syncedPosition_ && a == syncedAngle_) || !IsFinite(p) || !std::isfinite(a)) return;
    ownBody_->SetTransform({p.x, p.y}, a * DEG2RAD);
    syncedPosition_ = p;
    syncedAngle_ = a;
}

void Collider2D::CreateFixtures() {
    b2Body* b = NativeBody();
    if (!b) return;
    // Shapes are given in this object's local units: take them through its world transform,
    // then into the body's frame (body position and rotation, no scale).
    Object* o = GetObject();
    Mat4 world = o->WorldMatrix();
    const b2Transform& xf = b->GetTransform();
    auto toBody = [&](Vec2 local) {
        Vec3 w = world.TransformPoint({local, 0});
        b2Vec2 v = b2MulT(xf, b2Vec2(w.x, w.y));
        return Vec2{v.x, v.y};
    };
    Vec3 ls = o->LossyScale();
    // A circle cannot become an ellipse, so the larger axis wins, and fabs handles mirrored
    // objects: radius 0.5 under scale (2, -3) becomes 1.5.
    float radiusScale = std::max(std::fabs(ls.x), std::fabs(ls.y));
    PolygonLimits limits = BoxLimits();
    for (size_t i = 0; i < def_.shapes.size(); ++i) {
        const Shape2D& s = def_.shapes[i];
        b2PolygonShape poly;
        b2CircleShape circle;
        b2Shape* shape = nullptr;
        if (s.type == Shape2D::Type::Circle) {
            float r = s.radius * radiusScale;
            Vec2 c = toBody(s.center);
            // The finite test is needed besides the minimum, since NaN < b2_linearSlop is false
            // and would pass.
            if (!std::isfinite(r) || r < b2_linearSlop || !IsFinite(c)) {
                Log::Warning("collider \"{}\" shape {}: circle radius {} refused", o->Path(), i,
                             s.radius);
                // A refused shape leaves no gap, so an index into fixtures_ need not match the
                // index in def_.shapes.
                continue;
            }
            circle.m_radius = r;
            circle.m_p.Set(c.x, c.y);
            shape = &circle;
        } else {
            std::vector<Vec2> pts = s.Corners();
            for (Vec2& p : pts) p = toBody(p);
            // Box2D asserts (aborts) on a polygon it cannot use: check first, refuse with a
            // warning.
            PolygonIssue issue = ValidateConvexPolygon(pts, limits);
            if (issue != PolygonIssue::Ok) {
                Log::Warning("collider \"{}\" shape {}: polygon refused ({})", o->Path(), i,
                             PolygonIssueText(issue));
                continue;
            }
            b2Vec2 v[b2_maxPolygonVertices];
            for (size_t k = 0; k < pts.size(); ++k) v[k].Set(pts[k].x, pts[k].y);
            poly.Set(v, int32(pts.size()));
            shape = &poly;
        }
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = 1.0f;
        fd.isSensor = def_.isTrigger;
        // Leads from a fixture back to its collider. The raw pointer stays good because Detach
        // destroys the fixtures before the collider dies.
        fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
        // Box2D clones the shape, so the locals poly and circle may go out of scope.
        fixtures_.push_back(b->CreateFixture(&fd));  // resets the body's mass data
    }
    ApplyFilterAndMaterial();
    if (body_) body_->ApplyMass();
}

void Collider2D::DestroyFixtures() {
    b2Body* b = NativeBody();
    if (b)
        for (b2Fixture* f : fixtures_)
            b->DestroyFixture(f);  // end notices are queued by the listener
    fixtures_.clear();
}

void Collider2D::ApplyFilterAndMaterial() {
    if (!world_) return;
    // The body's material, when it has one, overrides the collider's own; the default is the last
    // resort.
    PhysicsMaterial2D m = body_ && body_->HasMaterial()
                              ? body_->Material()
                              : def_.material.value_or(PhysicsMaterial2D::Default());
    b2Filter filter;
    // One bit per layer: layer 3 gives 1 << 3 = 8.
    filter.categoryBits = uint16_t(1u << def_.layer);
    filter.maskBits = world_->MaskBits(def_.layer);
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
        // SetFilterData makes Box2D filter the fixture's contacts again, so it is skipped when
        // nothing changed.
        if (f->GetFilterData().categoryBits != filter.categoryBits ||
            f->GetFilterData().maskBits != filter.maskBits)
            f->SetFilterData(filter);
    }
}

void Collider2D::SetTrigger(bool on) {
    if (def_.isTrigger == on) return;
    def_.isTrigger = on;
    // Rebuilt, not flagged: contacts end and begin cleanly across the change.
    if (NativeBody()) {
        DestroyFixtures();
        CreateFixtures();
    }
}

void Collider2D::SetLayer(int layer) {
    if (layer < 0 || layer >= PhysicsWorld::MAX_LAYERS)
        return Log::Warning("collider layer {} out of range", layer);
    def_.layer = layer;
    ApplyFilterAndMaterial();
}

void Collider2D::SetShapes(std::vector<Shape2D> shapes) {
    def_.shapes = std::move(shapes);
    if (NativeBody()) {
        DestroyFixtures();
        CreateFixtures();
    }
}

void Collider2D::SetMaterial(std::optional<PhysicsMaterial2D> m) {
    def_.material = m;
    ApplyFilterAndMaterial();
    if (b2Body* b = NativeBody()) {
        // Existing contacts keep the friction and restitution mixed when they began, so each is
        // mixed again. Touching bodies are woken, as a sleeping one would not react to the new
        // values.
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
            e->other->SetAwake(true);
        }
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

int Collider2D::Overlap(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    if (!world_) {
        // Clears the caller's reused vector, so results of an earlier query don't linger.
        results.clear();
        return 0;
    }
    return world_->OverlapCollider(*this, filter, results);
}

std::vector<Vec2> Shape2D::Corners() const {
    if (type == Type::Circle) return {};
    if (type == Type::Polygon) return points;
    Vec2 h = size * 0.5f;
    float cs = std::cos(angle * DEG2RAD), sn = std::sin(angle * DEG2RAD);
    std::vector<Vec2> out;
    // Turns each half-size corner about the box centre, then shifts it. For size (2, 1) at 90
    // degrees, corner (1, -0.5) becomes center + (0.5, 1).
    for (Vec2 k : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        out.push_back(center + Vec2{k.x * cs - k.y * sn, k.x * sn + k.y * cs});
    return out;
}

// Works from def_ rather than the fixtures, so refused shapes count too, and a detached collider
// still has bounds.
Bounds2D Collider2D::WorldBounds() const {
    Bounds2D b;
    Mat4 m = GetObject()->WorldMatrix();
    auto add = [&](Vec2 local, float r) {
        Vec3 w = m.TransformPoint({local, 0});
        b.Add({{w.x - r, w.y - r}, {w.x + r, w.y + r}});
    };
    for (const Shape2D& s : def_.shapes) {
        if (s.type == Shape2D::Type::Circle) {
            add(s.center, s.radius * GetObject()->LossyScale().x);
        } else {
            for (Vec2 p : s.Corners()) add(p, 0);
        }
    }
    return b;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!Simulated()) return false;
    // Tests the fixtures at the body's pose, which can differ from the object's transform until
    // the two are synchronised.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

}  // namespace wh
