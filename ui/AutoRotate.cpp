#include "ui/AutoRotate.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <cmath>

namespace wordhook {

wh::Quat AutoRotate::AxisTurn(wh::Vec3 axis, float degrees) {
    float length = axis.Length();
    if (!std::isfinite(length) || length <= 0 || !std::isfinite(degrees)) return {};
    wh::Vec3 n = axis * (1.0f / length);
    float h = degrees * wh::DEG2RAD * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void AutoRotate::Update() {
    float dt = float(wh::Runtime::Get().DeltaTime());
    if (dt <= 0) return;
    wh::Object* o = GetObject();
    // Local space: the turn is applied on the object's side of its rotation. Renormalised,
    // so that an object spinning for hours does not drift into a scaled rotation.
    wh::Quat q = o->LocalRotation() * AxisTurn(axis, angle * dt);
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 0 && std::isfinite(n)) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    o->SetLocalRotation(q);
}

}  // namespace wordhook
