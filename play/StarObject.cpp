/*
 * Spins a star and picks its material by polling, in every update, whether a hanging letter
 * overlaps it. No lit state is stored, so the choice falls back to the default material as soon as
 * the test fails.
 */
#include "play/StarObject.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderComponents.h"
#include "play/AlphabetObject.h"
#include "play/PlayField.h"

namespace wordhook {

void StarObject::Start() {
    if (meshRenderer && defaultMaterial) meshRenderer->SetSharedMaterial(defaultMaterial);
}

void StarObject::Update() {
    if (wh::Object* t = starTransform.Get()) {
        // About its own up axis, frame-rate independent.
        float deg = rotateSpeed * float(wh::Runtime::Get().DeltaTime());
        float h = deg * wh::DEG2RAD * 0.5f;
        // A quaternion takes half the turn, and multiplying on the right turns about the star's
        // own axis: 30 degrees per second over 0.1 s is a turn of 3 degrees, so h is 1.5 degrees
        // in radians.
        t->SetLocalRotation(t->LocalRotation() * wh::Quat{0, std::sin(h), 0, std::cos(h)});
    }
    if (meshRenderer) {
        const auto& want = CheckOverlap() ? emissionMaterial : defaultMaterial;
        if (want && meshRenderer->SharedMaterial() != want) meshRenderer->SetSharedMaterial(want);
    }
}

bool StarObject::CheckOverlap() {
    if (!starCollider) return false;
    starCollider->Overlap(PlayField::AlphabetContactFilter(), overlapResult);
    for (wh::Collider2D* c : overlapResult) {
        AlphabetObject* piece = PlayField::GetAlphabetFromCollider(c).Get();
        if (piece && piece->IsTouchingHook()) return true;
    }
    return false;
}

}  // namespace wordhook
