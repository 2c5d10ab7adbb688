#pragma once
// A runtime with one empty scene, for tests that put drawing components on objects.
#include "engine/assets/ArtCache.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"

#include <gtest/gtest.h>

#include <memory>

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
        window_.reset();  // the GL context goes after everything drawn with it
    }
    /// An offscreen GL context and a renderer drawing w×h pixels; with `art` the content's
    /// sprites load with pixels, with `ui` the toolkit's elements are drawn too.
    void OpenGl(int w, int h, bool art = false, bool ui = false) {
        glW_ = w, glH_ = h;
        std::string error;
        window_ = Window::OpenOffscreen(w, h, error);
        ASSERT_NE(window_, nullptr) << error;
        auto backend = gl::CreateBackend(error);
        ASSERT_NE(backend, nullptr) << error;
        if (art) {
            Assets::SetContentDir(std::string(WORDHOOK_SOURCE_DIR) + "/content");
            ArtCache::Configure({ArtCache::BuildCacheDir()}, "");
            Assets::SetLoadPixels(true);
        }
        auto& r = Renderer(std::move(backend));
        r.SetTarget({w, h, true});
        if (ui) InstallUiDrawing(r);
    }
    /// Draws one frame and reads its pixels back (RGBA, top row first).
    std::vector<uint8_t> Draw() {
        renderer_->CaptureNextFrame();
        renderer_->RenderPhase();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(renderer_->Backend().ReadPixels(px, w, h, error)) << error;
        EXPECT_EQ(w, glW_);
        EXPECT_EQ(h, glH_);
        return px;
    }
    /// The pixel at (x, y) of a Draw() result.
    const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) const {
        return &px[(size_t(y) * size_t(glW_) + size_t(x)) * 4];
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
    std::unique_ptr<Window> window_;
    int glW_ = 0, glH_ = 0;
};

}  // namespace wh::test
