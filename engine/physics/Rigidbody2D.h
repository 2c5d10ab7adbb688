#pragma once
// A 2D rigid body on an object: its pose drives the object's transform after every physics
// step. Units: world units, seconds, degrees (counter-clockwise), mass in the game's units.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <optional>
#include <vector>

class b2Body;

namespace wh {

class PhysicsWorld;

/// How a body starts; every field can be changed later through the component.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;  ///< 0 means the smallest stable mass (Rigidbody2D::MIN_MASS)
    float gravityScale = 1.0f;
    bool freezeRotation = false;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool allowSleep = true;
    std::optional<PhysicsMaterial2D>
        material{};  ///< shared by all its colliders; none: theirs or the default
};

class Rigidbody2D : public Component {
  public:
    /// A dynamic body's "mass 0": the physics engine turns 0 into 1, so we use this instead.
    static constexpr float MIN_MASS = 1e-4f;

    explicit Rigidbody2D(BodyDef def = {});
    ~Rigidbody2D() override;

    /// Dynamic, kinematic or static.
    BodyType Type() const { return def_.type; }
    /// Changes the kind of body; a dynamic body keeps its set mass.
    void SetType(BodyType t);

    /// World position of the body origin (the object's origin).
    Vec2 Position() const;
    /// Teleports the body (no collision on the way) and its object; non-finite is ignored.
    void SetPosition(Vec2 p);
    /// Rotation in degrees.
    float Rotation() const;
    /// Turns the body at once; non-finite is ignored.
    void SetRotation(float degrees);
    /// Linear velocity in units per second.
    Vec2 Velocity() const;
    /// Sets the linear velocity; non-finite is ignored.
    void SetVelocity(Vec2 v);
    /// Degrees per second.
    float AngularVelocity() const;
    /// Sets the angular velocity in degrees per second; non-finite is ignored.
    void SetAngularVelocity(float degreesPerSecond);

    /// The set mass (what dynamic bodies simulate with once they have colliders).
    float Mass() const { return mass_; }
    /// Sets the mass; 0 becomes MIN_MASS; negative or non-finite is ignored. Inertia scales along.
    void SetMass(float m);
    /// The mass and rotational inertia (about the centre of mass) the simulation uses now.
    float SimulatedMass() const;
    float SimulatedInertia() const;
    /// World position of the centre of mass.
    Vec2 WorldCenterOfMass() const;

    /// Multiplier of the world gravity for this body.
    float GravityScale() const { return def_.gravityScale; }
    /// Sets the gravity multiplier (0: no gravity) and wakes the body; non-finite is ignored.
    void SetGravityScale(float s);
    /// True while contacts cannot turn the body.
    bool FreezeRotation() const { return def_.freezeRotation; }
    /// Freezes rotation against contacts (the set mass is kept).
    void SetFreezeRotation(bool on);
    /// Discrete or continuous (bullet) collision detection.
    CollisionDetection GetCollisionDetection() const { return def_.collisionDetection; }
    /// Continuous makes the body a bullet, so it cannot pass through thin moving bodies.
    void SetCollisionDetection(CollisionDetection mode);

    /// The material its colliders use now (its own, else the default).
    PhysicsMaterial2D Material() const {
        return def_.material.value_or(PhysicsMaterial2D::Default());
    }
    /// True when the body names its own material.
    bool HasMaterial() const { return def_.material.has_value(); }
    /// Gives every collider of the body this material; touching contacts take it at once.
    void SetMaterial(const PhysicsMaterial2D& m);
    /// Back to each collider's own material or the default; touching contacts take it at once.
    void ClearMaterial();

    /// Moves the body to `target` during the next physics step, colliding on the way: the
    /// target becomes a velocity inside the step and the velocity is zeroed after it. A
    /// target beyond the engine's per-step limit (2 units) stays pending for later steps.
    /// Replaces any earlier pending target. Non-finite is ignored.
    void MovePosition(Vec2 target);
    /// True while a MovePosition target waits for a step.
    bool HasPendingMove() const { return hasMove_; }
    /// Forgets a pending MovePosition target: the body stays where it is and keeps its
    /// velocity. May be called at any time.
    void CancelMove() { hasMove_ = keepMove_ = false; }

    /// Puts the body to sleep (it wakes when touched or moved).
    void Sleep();
    void WakeUp();
    /// True while the body is simulated awake (false also when it has no body yet).
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    /// Colliders attached to this body, in attachment order.
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }
    /// Overlap of all the body's colliders: every other collider passing `filter` that overlaps
    /// any of them, each once, the body's own excluded. Fills `results` (cleared first; the
    /// caller owns and reuses it) and returns the count. Empty while not simulated.
    int Overlap(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    /// True while the body takes part in the simulation (live, enabled, in a world).
    bool Simulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Collider2D;
    friend class PhysicsWorld;
    void EnsureBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyMaterial();
    void SyncTransform();
    void PullTransform();
    void BeforeStep(float dt);
    void AfterStep();
    void Forget();  // the world went away

    BodyDef def_;
    float mass_;
    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    std::vector<Collider2D*> colliders_;
    Vec2 syncedPosition_;  // the object's world pose as the last sync left it
    float syncedAngle_ = 0;
    uint64_t syncedStamp_ = 0;   // the object's PoseStamp as the last sync left it (0: none)
    uint64_t matchedStamp_ = 0;  // its PoseStamp when last seen at the synced pose (0: never)
    Vec2 syncedBody_;            // the body's pose the last sync copied (radians)
    float syncedBodyAngle_ = 0;
    bool bodySynced_ = false;
    Vec2 moveTarget_;
    bool hasMove_ = false;
    bool moving_ = false;
    bool keepMove_ = false;
};

}  // namespace wh
