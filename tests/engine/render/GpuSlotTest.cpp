// Textures that outlive the backend that uploaded them (cached sprites, the shared white
// texture) when a second backend takes over in the same process: each still draws its own
// pixels, and freeing one frees nothing of the new backend's.
#include "tests/engine/render/RenderFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

constexpr int W = 90, H = 160;

class GpuSlots : public test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        OpenGl(W, H);
        MakeCamera()->SetBackgroundColor({0, 0, 0, 1});
    }
    SpriteRenderer* Sprite(Vec3 pos, const std::shared_ptr<Texture>& tex) {
        auto* s = Object::Create("sprite")->AddComponent<SpriteRenderer>();
        s->GetObject()->SetLocalPosition(pos);
        s->SetSprite({tex, "s", 100, 100, {}, 100});
        return s;
    }
    static std::shared_ptr<Texture> Plain(uint8_t r, uint8_t g, uint8_t b) {
        uint8_t px[4] = {r, g, b, 255};
        return Texture::FromPixels(1, 1, px);
    }
    // The red and green of the pixel under world point `p` in a fresh frame.
    std::pair<int, int> RedGreenAt(Vec3 p) {
        Vec3 s = Camera::Main()->WorldToScreenPoint(p);
        const std::vector<uint8_t> frame = Draw();  // kept: At points into it
        const uint8_t* px = At(frame, int(s.x / 1080 * W), int(s.y / 1920 * H));
        return {px[0], px[1]};
    }
    // A new GL backend in the same context, as after a renderer restart.
    void NewBackend() {
        renderer_.reset();
        std::string error;
        auto backend = gl::CreateBackend(error);
        ASSERT_NE(backend, nullptr) << error;
        Renderer(std::move(backend)).SetTarget({W, H, true});
    }
};

TEST_F(GpuSlots, ATextureFromAnEarlierBackendNeitherBorrowsNorFreesANewOnesSlot) {
    auto green = Plain(0, 255, 0);
    SpriteRenderer* old = Sprite({-2, 0, 0}, green);
    ASSERT_EQ(RedGreenAt({-2, 0, 0}), (std::pair<int, int>{0, 255}));

    NewBackend();
    auto red = Plain(255, 0, 0);
    Sprite({2, 0, 0}, red);
    EXPECT_EQ(RedGreenAt({2, 0, 0}), (std::pair<int, int>{255, 0})) << "the new texture";
    EXPECT_EQ(RedGreenAt({-2, 0, 0}), (std::pair<int, int>{0, 255})) << "the surviving one";

    Object::Destroy(old->GetObject());
    rt_->Frame();
    green.reset();  // its release goes to the new backend's next frame
    EXPECT_EQ(RedGreenAt({2, 0, 0}), (std::pair<int, int>{255, 0}))
        << "freeing the old texture left the new one alone";
}

}  // namespace
}  // namespace wh
