#pragma once
// The 2D physics world (Box2D underneath): steps at the runtime's fixed 1/60 s, keeps the
// layer collision matrix, answers overlap queries and delivers collision notices after the
// step to the components of the bodies' objects.
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/Rigidbody2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2World;
class b2Contact;

namespace wh {

class PhysicsWorld {
  public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr int MAX_LAYERS = 16;
    /// The engine's limit on one step's translation (units).
    static constexpr float MAX_TRANSLATION_PER_STEP = 2.0f;

    /// Creates the world (one at a time). With a live Runtime it steps in every fixed step and
    /// delivers stray notices in the tween phase of each frame.
    explicit PhysicsWorld(Vec2 gravity = {0, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Creates (or replaces) the process-wide world bound to the current Runtime; the app
    /// calls this once at start-up. The world it returns lives until the next Install.
    static PhysicsWorld& Install(Vec2 gravity = {0, -9.81f});
    /// The live world, or nullptr.
    static PhysicsWorld* Current();

    /// One step of `dt` seconds: dead colliders and bodies leave, pending moves become
    /// velocities, Box2D steps, moves are zeroed, poses go to the transforms, notices go out.
    void Step(float dt);
    /// Moves bodies whose objects were moved through their transforms to the objects' poses
    /// (Step does it first; call it before querying right after placing objects).
    void SyncTransforms();
    /// Delivers queued collision notices to live components (outside any step).
    void DeliverNotices();

    /// Gravity in units/s² (default (0, −9.81)).
    Vec2 Gravity() const;
    /// Sets gravity; non-finite is ignored with a warning.
    void SetGravity(Vec2 g);
    /// Whether colliders on layers a and b collide (both ways); all pairs do by default.
    void SetLayerCollision(int a, int b, bool collide);
    /// True when layers a and b collide; false for layers out of range.
    bool LayersCollide(int a, int b) const;
    /// Lets resting bodies sleep (default on).
    void SetAllowSleep(bool on);

    /// See Collider2D::Overlap and Rigidbody2D::Overlap.
    int OverlapCollider(const Collider2D& c, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results);
    /// Body-wide overlap; see Rigidbody2D::Overlap.
    int OverlapBody(const Rigidbody2D& b, const ContactFilter2D& filter,
                    std::vector<Collider2D*>& results);

    /// Number of bodies in the simulation (fixed bodies of body-less colliders included).
    int BodyCount() const;
    /// A hash of every simulated body's pose and velocities in creation order (golden tests).
    uint64_t StateHash() const;
    /// Notices waiting for delivery.
    size_t PendingNotices() const { return pending_.size(); }
    /// Collider pairs touching now.
    size_t TouchingPairs() const { return touching_.Size(); }
    /// Slots of the touching-pair table (tests: bounded by the most pairs touching at once).
    size_t TouchingPairCapacity() const { return touching_.Capacity(); }
    /// Bodies the world keeps track of (tests: they leave with their objects).
    size_t TrackedBodies() const { return bodies_.size(); }
    /// Colliders the world keeps track of (tests: they leave with their objects).
    size_t TrackedColliders() const { return colliders_.size(); }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;
    struct OverlapCallback;
    struct Notice {
        Handle<Collider2D> a, b;
        bool begin;
        Vec2 relativeVelocity, normal, point;
        int contactCount;
    };
    void OnContact(b2Contact* contact, bool begin);
    void SweepDead();
    void Refilter();
    uint16_t MaskBits(int layer) const;
    int Query(const Collider2D* const* sources, size_t count, const void* excludeBody,
              const ContactFilter2D& filter, std::vector<Collider2D*>& results);
    void DeliverOne(const Handle<Collider2D>& self, const Handle<Collider2D>& other,
                    const Notice& n);
    b2Body* CreateFixedBody(Vec2 position, float angleRadians);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Notice> pending_, delivering_;
    PairTable touching_;  // collider pair -> touching fixture pairs
    uint16_t matrix_[MAX_LAYERS];
    uint32_t queryStamp_ = 0;
    int stepHook_ = 0, noticeHook_ = 0;
    void* runtime_ = nullptr;
};

}  // namespace wh
