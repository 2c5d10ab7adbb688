#pragma once
// Small value types of the 2D physics layer: body kinds, materials, the contact filter and
// the collision notice.
#include "engine/core/Math.h"

#include <cstdint>

namespace wh {

class Collider2D;
class Rigidbody2D;
class Object;

enum class BodyType { Dynamic, Kinematic, Static };
/// Continuous makes the body a bullet: it cannot tunnel through other moving bodies either.
enum class CollisionDetection { Discrete, Continuous };

/// Friction and bounciness of a surface. Contacts mix friction as the geometric mean and
/// bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    constexpr bool operator==(const PhysicsMaterial2D&) const = default;
    /// The material of a collider and body that name none.
    static constexpr PhysicsMaterial2D Default() { return {0.4f, 0.0f}; }
};

/// Which colliders an overlap query reports. By default: every layer, no triggers.
struct ContactFilter2D {
    bool useTriggers = false;   ///< report trigger colliders too
    bool useLayerMask = false;  ///< report only colliders whose layer bit is in layerMask
    uint32_t layerMask = 0xFFFFFFFFu;

    /// Restricts the filter to the layers of `mask` (bit n = layer n).
    void SetLayerMask(uint32_t mask) {
        useLayerMask = true;
        layerMask = mask;
    }
    /// Everything, triggers included.
    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    /// True when a collider on `layer` with the trigger flag `trigger` passes.
    bool Accepts(int layer, bool trigger) const {
        if (trigger && !useTriggers) return false;
        return !useLayerMask || (layerMask >> layer & 1u);
    }
};

/// A collision begin or end notice as a component of the body's object receives it, after the
/// physics step. `otherCollider` is this object's collider, `collider` the one it met; a side
/// that has been destroyed since reads null.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       ///< body of `collider` (null for a body-less collider)
    Rigidbody2D* otherRigidbody = nullptr;  ///< body of `otherCollider`
    Object* gameObject = nullptr;           ///< the object that received the other side's notice
    Vec2 relativeVelocity;  ///< other body's velocity minus ours when it began or ended, units/s
    Vec2 normal;            ///< from this side toward the other, when touching began
    Vec2 point;             ///< a contact point in world units, when touching began
    int contactCount = 0;
};

}  // namespace wh
