/*
 * Gives each test a started runtime with an empty scene and a physics world, plus helpers that
 * place a static floor and boxes with a body. Creating objects takes no time: bodies move only
 * while Frames runs the runtime.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace wh::test {

// A started runtime with an empty scene and a physics world stepped by its frames.
class PhysicsFixture : public ::testing::Test {
  protected:
    PhysicsFixture() {
        rt.RegisterScene("Test", 0, [](Scene&) {});
        rt.Start();
        world = std::make_unique<PhysicsWorld>();
    }
    // Drops the world while the runtime still lives; declaring world after rt gives the same
    // order.
    ~PhysicsFixture() override { world.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame();
    }
    // By default the top face lies at y = 0, since -0.5 + 1/2 = 0.
    Object* Ground(Vec2 center = {0, -0.5f}, Vec2 size = {20, 1}) {
        Object* g = Object::Create("ground");
        g->SetLocalPosition({center, 0});
        g->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box(size)}});
        return g;
    }
    Rigidbody2D* Box(const char* name, Vec2 pos, Vec2 size = {1, 1}, BodyDef def = {},
                     ColliderDef cd = {}) {
        Object* o = Object::Create(name);
        o->SetLocalPosition({pos, 0});
        auto* b = o->AddComponent<Rigidbody2D>(def);
        // The size argument counts only when the caller's ColliderDef brings no shapes.
        if (cd.shapes.empty()) cd.shapes = {Shape2D::Box(size)};
        o->AddComponent<Collider2D>(cd);
        return b;
    }

    Runtime rt;
    std::unique_ptr<PhysicsWorld> world;
};

}  // namespace wh::test
