/*
 * Builds tweens that move, scale or turn one object by pairing a getter and a setter for the
 * property and handing both to a Tween factory. The callbacks hold the bare pointer, so each tween
 * is then tied to the object with SetTarget. The object must not be null: SetTarget accepts that,
 * but the callbacks dereference it.
 */
#include "engine/tween/ObjectTweens.h"

#include "engine/core/Object.h"

namespace wh {

Tween TweenLocalPosition(Object* o, Vec3 end, float duration) {
    Tween t = Tween::Vector3([o] { return o->LocalPosition(); },
                             [o](Vec3 v) { o->SetLocalPosition(v); }, end, duration);
    return t.SetTarget(o);
}

Tween TweenPosition(Object* o, Vec3 end, float duration) {
    Tween t = Tween::Vector3([o] { return o->WorldPosition(); },
                             [o](Vec3 v) { o->SetWorldPosition(v); }, end, duration);
    return t.SetTarget(o);
}

Tween TweenPositionX(Object* o, float end, float duration) {
    Tween t = Tween::Float([o] { return o->WorldPosition().x; },
                           [o](float v) {
                               // Reads the position afresh at each step so that only x is
                               // replaced; an x tween and a y tween can then run on one object
                               // together.
                               Vec3 p = o->WorldPosition();
                               o->SetWorldPosition({v, p.y, p.z});
                           },
                           end, duration);
    return t.SetTarget(o);
}

Tween TweenPositionY(Object* o, float end, float duration) {
    Tween t = Tween::Float([o] { return o->WorldPosition().y; },
                           [o](float v) {
                               Vec3 p = o->WorldPosition();
                               o->SetWorldPosition({p.x, v, p.z});
                           },
                           end, duration);
    return t.SetTarget(o);
}

Tween TweenLocalScale(Object* o, Vec3 end, float duration) {
    Tween t = Tween::Vector3([o] { return o->LocalScale(); }, [o](Vec3 v) { o->SetLocalScale(v); },
                             end, duration);
    return t.SetTarget(o);
}

// The getter and setter work in quaternions while the end is in Euler degrees, so this needs the
// Rotation factory rather than Vector3.
Tween TweenLocalRotation(Object* o, Vec3 endDegrees, float duration) {
    Tween t = Tween::Rotation([o] { return o->LocalRotation(); },
                              [o](Quat q) { o->SetLocalRotation(q); }, endDegrees, duration);
    return t.SetTarget(o);
}

Tween TweenPath(Object* o, std::vector<Vec3> points, float duration, bool closed) {
    Tween t =
        Tween::Path([o] { return o->WorldPosition(); }, [o](Vec3 v) { o->SetWorldPosition(v); },
                    std::move(points), duration, closed);
    return t.SetTarget(o);
}

}  // namespace wh
