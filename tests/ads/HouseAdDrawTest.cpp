// The house ad as the renderer draws it: the art covers the whole screen above a scene.
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ArtStatics.h"

#include "ads/HouseAdScreen.h"
#include "engine/assets/ArtCache.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class HouseAdDraw : public wh::test::RenderFixture {
  protected:
    whtest::ArtStatics art_;
    static constexpr int W = 90, H = 160;
    void SetUp() override {
        RenderFixture::SetUp();
        OpenGl(W, H, true, true);
    }
};

TEST_F(HouseAdDraw, TheArtCoversTheSceneWhileTheAdShows) {
    wh::Object* scene = wh::UiFactory::CreateCanvas("sceneCanvas");
    wh::UiFactory::CreateImage("green", scene, {}, {0, 1, 0, 1}, {0, 0}, {1080, 1920});
    wh::AdNetworkSettings s{std::string(86, 'A'),
                            "0123456789abcdef",
                            "fedcba9876543210",
                            "00112233445566ff",
                            0,
                            1,
                            2,
                            3};
    wh::LocalAdNetwork net(s, false);
    wordhook::HouseAdScreen screen(net);
    wh::AdShowing ad;
    ad.durationSeconds = 2;
    screen.Open(ad);
    auto px = Draw();
    // The art's sky runs from purple to orange, red over green everywhere: the green scene
    // shows through nowhere along the edge.
    for (int y = 0; y < H; y += 8) {
        const uint8_t* p = At(px, 1, y);
        EXPECT_GT(p[0], p[1]) << "row " << y;
    }
    if (const char* out = std::getenv("WORDHOOK_HOUSE_AD_PNG")) {
        std::string error;
        renderer_->SavePng(out, error);
    }
    const uint8_t* top = At(px, W / 2, 3);
    EXPECT_GT(top[2], 80);  // #3b2f7a at the top
    screen.Close();
    px = Draw();
    EXPECT_GT(At(px, W / 2, H / 2)[1], 250) << "closed: the scene shows again";
}

}  // namespace
