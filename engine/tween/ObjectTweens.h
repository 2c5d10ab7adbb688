#pragma once
// Tweens of an object's transform. Each is tied to the object (safe mode): destroying the
// object kills the tween before it would touch freed memory.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace wh {

class Object;

/// Local position to `end` over `duration` seconds.
Tween TweenLocalPosition(Object* obj, Vec3 end, float duration);
/// World position to `end`.
Tween TweenPosition(Object* obj, Vec3 end, float duration);
/// World x only (y and z stay as they are each frame).
Tween TweenPositionX(Object* obj, float end, float duration);
/// World y only.
Tween TweenPositionY(Object* obj, float end, float duration);
/// Local scale to `end`.
Tween TweenLocalScale(Object* obj, Vec3 end, float duration);
/// Local rotation to Euler degrees `end` (SetRelative: adds to the start, full turns allowed).
Tween TweenLocalRotation(Object* obj, Vec3 endDegrees, float duration);
/// World position along straight pieces through `points` (closed: back to the start).
Tween TweenPath(Object* obj, std::vector<Vec3> points, float duration, bool closed = false);

}  // namespace wh
