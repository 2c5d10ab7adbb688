#pragma once
// The letter pile in a box, with a paddle turning on the floor that keeps the fallen letters
// tumbling, so touching pairs begin and end all the time. Header-only: the steady-state test
// and the frame benchmark share it.
#include "tests/engine/physics/LetterPile.h"

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace wh::test {

/// Counts the touching pairs that begin, as the letters see them.
struct PairCounter : Component {
    static inline long long begun = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++begun; }
};

/// A fixed box wall of full `size` centred at `pos` under `parent`.
inline void AddWall(Object* parent, Vec2 pos, Vec2 size) {
    Object* o = Object::Create("wall", parent);
    o->SetLocalPosition({pos, 0});
    o->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box(size)}});
}

/// The pile of `word` on its hook inside a 9-unit box, each letter with a PairCounter, and the
/// paddle (6 units, 120 degrees per second) on the floor. Needs a live runtime and world.
inline std::vector<Rigidbody2D*> BuildStirredPile(GlyphBuilder& glyphs, std::string_view word) {
    std::vector<Rigidbody2D*> bodies = BuildLetterPile(glyphs, word);
    for (Rigidbody2D* b : bodies) b->GetObject()->AddComponent<PairCounter>();
    Object* box = Object::Create("box");
    AddWall(box, {0, -1}, {9, 1});
    AddWall(box, {-4.5f, 3}, {0.5f, 9});
    AddWall(box, {4.5f, 3}, {0.5f, 9});
    Object* paddle = Object::Create("paddle");
    paddle->SetLocalPosition({0, 0.6f, 0});
    auto* body = paddle->AddComponent<Rigidbody2D>();
    body->SetType(BodyType::Kinematic);
    body->SetAngularVelocity(120);
    paddle->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({6, 0.3f})}});
    return bodies;
}

}  // namespace wh::test
