#pragma once
// Helpers for the plain Box2D worlds that benchmarks set beside ours to compare with.
#include <box2d/box2d.h>

namespace whbench {

/// Spreads `mass` (kg) over the body's shapes as one density, as our layer does when a
/// body's mass is set: the unit-density area first, then the density that gives the mass.
inline void SetPlainMass(b2Body* body, float mass) {
    float area = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    if (area <= 0) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(mass / area);
    body->ResetMassData();
}

}  // namespace whbench
