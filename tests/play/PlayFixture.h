#pragma once
// A play field without the scene: a runtime, a physics world, a controller, and helpers
// that place hooks and box-shaped letter pieces exactly where a case needs them.
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"
#include "play/HookObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace wordhook::test {

class PlayFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        rt = std::make_unique<wh::Runtime>();
        rt->RegisterScene("S", 0, [](wh::Scene&) {});
        world = std::make_unique<wh::PhysicsWorld>();
        rt->Start();
        gm = wh::Object::Create("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        world.reset();
        rt.reset();
    }
    /// A fixed hook: a box collider `size` wide centred at `pos`.
    HookObject* Hook(wh::Vec2 pos, wh::Vec2 size = {2, 0.3f}) {
        wh::Object* o = wh::Object::Create("hook");
        o->SetLocalPosition({pos, 0});
        o->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box(size)}});
        auto* h = o->AddComponent<HookObject>();
        h->SetComponents();
        gm->hookObjects.push_back(h->HandleAs<HookObject>());
        return h;
    }
    /// A unit-box letter at `pos`; released unless `held`. Extra shapes become more colliders.
    AlphabetObject* Piece(wh::Vec2 pos, bool held = false, int colliders = 1) {
        wh::Object* o = wh::Object::Create("piece");
        o->SetLocalPosition({pos, 0});
        o->AddComponent<wh::Rigidbody2D>();
        for (int i = 0; i < colliders; ++i)
            o->AddComponent<wh::Collider2D>(
                wh::ColliderDef{{wh::Shape2D::Box({1, 1}, {0.0f, 0.3f * float(i)})}});
        auto* a = o->AddComponent<AlphabetObject>();
        a->id = "A";
        a->Initialize();
        if (!held) a->Release();
        gm->alphabetObjects.push_back(a->HandleAs<AlphabetObject>());
        return a;
    }
    /// A letter whose front is a face of its own with a letter material (`face` gets it).
    AlphabetObject* FacedPiece(wh::MeshRenderer*& face) {
        wh::Object* o = wh::Object::Create("piece");
        o->AddComponent<wh::Rigidbody2D>();
        face = wh::Object::Create("Face", o)->AddComponent<wh::MeshRenderer>();
        face->SetSharedMaterial(wh::Material::Create(wh::ShaderKind::Letter));
        auto* a = o->AddComponent<AlphabetObject>();
        a->frontRenderer = face->HandleAs<wh::MeshRenderer>();
        return a;
    }
    /// Requests and runs one hanging check.
    void Check() {
        GameManager::RequireCheck();
        ASSERT_TRUE(gm->RunRequestedCheck());
    }

    std::unique_ptr<wh::Runtime> rt;
    std::unique_ptr<wh::PhysicsWorld> world;
    GameManager* gm = nullptr;
};

}  // namespace wordhook::test
