#pragma once
// A 2D collider on an object: one or more convex shapes (boxes, circles, polygons of at most
// 8 vertices) attached to the nearest Rigidbody2D on the object or an ancestor, or, without
// one, to a fixed body of its own at the object's pose.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

class b2Body;
class b2Fixture;

namespace wh {

class PhysicsWorld;
class Rigidbody2D;

/// One convex shape in the collider object's local units (scaled and placed by its transform).
struct Shape2D {
    enum class Type { Box, Circle, Polygon };
    Type type = Type::Box;
    Vec2 center;               ///< box and circle centre
    Vec2 size{1, 1};           ///< box full width and height
    float angle = 0;           ///< box rotation in degrees
    float radius = 0.5f;       ///< circle
    std::vector<Vec2> points;  ///< polygon: convex, 3 to 8 vertices, either winding

    /// A box of full `size`, centred at `center`, turned by `angleDegrees`.
    static Shape2D Box(Vec2 size, Vec2 center = {}, float angleDegrees = 0) {
        Shape2D s;
        s.type = Type::Box, s.size = size, s.center = center, s.angle = angleDegrees;
        return s;
    }
    /// A circle of `radius` around `center`.
    static Shape2D Circle(float radius, Vec2 center = {}) {
        Shape2D s;
        s.type = Type::Circle, s.radius = radius, s.center = center;
        return s;
    }
    /// A convex polygon (3 to 8 vertices, either winding).
    static Shape2D Polygon(std::vector<Vec2> points) {
        Shape2D s;
        s.type = Type::Polygon, s.points = std::move(points);
        return s;
    }
    /// A box's four corners (turned by `angle`) or a polygon's points, in the collider's own
    /// space; empty for a circle.
    std::vector<Vec2> Corners() const;
};

struct ColliderDef {
    std::vector<Shape2D> shapes{};  ///< invalid shapes are refused with a warning, never passed on
    bool isTrigger = false;         ///< reports overlaps but never pushes; no collision notices
    int layer = 0;                  ///< 0 to 15
    std::optional<PhysicsMaterial2D> material{};  ///< used when the body names none
};

/// An axis-aligned box in world units: its min and max corners. Empty (min above max) when
/// it holds nothing.
struct Bounds2D {
    Vec2 min{1e30f, 1e30f};
    Vec2 max{-1e30f, -1e30f};
    /// True when it holds at least one point.
    bool Valid() const { return min.x <= max.x && min.y <= max.y; }
    /// Grows to hold `o` as well.
    void Add(const Bounds2D& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
};

class Collider2D : public Component {
  public:
    explicit Collider2D(ColliderDef def = {});
    ~Collider2D() override;

    /// A number never reused during the run: key caches by it rather than by address.
    uint64_t Id() const { return id_; }
    /// A small number unique among the colliders alive now and reused once one is gone, so a
    /// table indexed by it stays as long as the most colliders ever alive at once; keep Id()
    /// in the entry to tell a reused slot's new owner from the old.
    uint32_t Slot() const { return slot_; }
    /// One more than the largest slot handed out so far: the size a slot-indexed table needs.
    static uint32_t SlotLimit();
    /// The definition as last set (shapes, trigger flag, layer, material).
    const ColliderDef& Def() const { return def_; }
    /// The body it is attached to, or nullptr for a body-less (fixed) collider.
    Rigidbody2D* AttachedRigidbody() const;
    /// The object whose components receive this collider's collision notices: its body's
    /// object, or its own object when it has no body.
    Object* NoticeObject() const;
    /// Shapes that passed validation and take part in the simulation.
    int ShapeCount() const { return int(fixtures_.size()); }

    /// A trigger reports overlaps to queries that ask for triggers but never pushes.
    bool IsTrigger() const { return def_.isTrigger; }
    /// Makes the collider a trigger or a solid; its shapes are rebuilt, contacts end and begin.
    void SetTrigger(bool on);
    /// The layer (0–15) the contact filter and the collision matrix see.
    int Layer() const { return def_.layer; }
    /// Moves the collider to another layer (0–15); others are ignored with a warning.
    void SetLayer(int layer);
    /// Replaces the shapes (rebuilt at once when enabled).
    void SetShapes(std::vector<Shape2D> shapes);
    /// The collider's own material (used when its body has none).
    void SetMaterial(std::optional<PhysicsMaterial2D> m);

    /// Every other collider passing `filter` that overlaps this one, each once; colliders of the
    /// same body excluded. Fills `results` (cleared first, owned and reused by the caller).
    int Overlap(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    /// The world box around its authored shapes at the object's current pose (needs no
    /// physics world; empty without shapes).
    Bounds2D WorldBounds() const;
    /// True when the world point lies inside one of its shapes.
    bool OverlapPoint(Vec2 worldPoint) const;
    /// True while live, enabled and simulated.
    bool Simulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    void Attach();
    void Detach();
    void CreateFixtures();
    void DestroyFixtures();
    void ApplyFilterAndMaterial();
    void Forget();  // the world went away
    void PullTransform();
    b2Body* NativeBody() const;

    ColliderDef def_;
    uint64_t id_;
    uint32_t slot_;
    Rigidbody2D* body_ = nullptr;  // attached body component
    b2Body* ownBody_ = nullptr;    // fixed body of its own when there is no Rigidbody2D
    PhysicsWorld* world_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    mutable uint32_t queryStamp_ = 0;
    Vec2 syncedPosition_;  // own fixed body: the object's pose when it was placed
    float syncedAngle_ = 0;
    uint64_t matchedStamp_ = 0;  // the object's PoseStamp when last seen at that pose
};

}  // namespace wh
