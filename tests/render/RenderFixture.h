#pragma once
// A runtime with one empty scene, for tests that put drawing components on objects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace wh::test {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt_ = std::make_unique<Runtime>();
        rt_->RegisterScene("Test", 0, [](Scene&) {});
        rt_->Start();
    }
    void TearDown() override {
        rt_->Shutdown();
        renderer_.reset();
        rt_.reset();
    }
    RenderSystem& Renderer(std::unique_ptr<RenderBackend> backend = nullptr) {
        renderer_ = std::make_unique<RenderSystem>(std::move(backend));
        return *renderer_;
    }
    /// A camera at (0, 0, -10) looking along +z.
    Camera* MakeCamera(float depth = 0, uint32_t mask = 0xFFFFFFFFu) {
        Object* o = Object::Create("Camera");
        o->SetLocalPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->SetDepth(depth);
        c->SetCullingMask(mask);
        return c;
    }
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<RenderSystem> renderer_;
};

}  // namespace wh::test
