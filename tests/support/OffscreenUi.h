#pragma once
// An offscreen GL context and a renderer that draws the UI toolkit, for tests that look at
// what a screen shows: one frame drawn, saved as a PNG for a person and read back.
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace whtest {

struct OffscreenUi {
    std::unique_ptr<wh::Window> window;
    std::unique_ptr<wh::RenderSystem> renderer;

    /// The context and a renderer drawing w×h pixels; false with `error` when GL is missing.
    bool Open(int w, int h, std::string& error) {
        window = wh::Window::OpenOffscreen(w, h, error);
        if (!window) return false;
        auto backend = wh::gl::CreateBackend(error);
        if (!backend) return false;
        renderer = std::make_unique<wh::RenderSystem>(std::move(backend));
        renderer->SetTarget({w, h, true});
        wh::InstallUiDrawing(*renderer);
        return true;
    }
    /// Draws the next frame, saves it as `png` and returns its pixels (RGBA, top row first).
    std::vector<uint8_t> Capture(const std::filesystem::path& png) {
        renderer->CaptureNextFrame();
        renderer->RenderPhase();
        std::string error;
        EXPECT_TRUE(renderer->SavePng(png.string(), error)) << error;
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->Backend().ReadPixels(px, w, h, error)) << error;
        return px;
    }
    /// The renderer goes before the context it draws with.
    void Close() {
        renderer.reset();
        window.reset();
    }
};

}  // namespace whtest
