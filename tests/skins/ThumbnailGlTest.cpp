// Generated thumbnails drawn as the shop draws them (a UI image of the sprite), offscreen:
// each shows a picture, not an empty or single-coloured square. The pictures land in the
// build folder (thumbnail-previews/) for a person to look at.
#include "tests/support/ArtStatics.h"
#include "tests/support/OffscreenUi.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "skins/SkinContent.h"
#include "skins/SkinThumbnails.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

constexpr int W = 270, H = 480;

class ThumbnailDrawing : public ::testing::Test {
  protected:
    whtest::ArtStatics art_;  // first in, last out: put back after everything drawn with it
    void SetUp() override {
        wh::RuntimeConfig cfg;
        cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/tests/skins/fixtures/thumbs";
        rt = std::make_unique<wh::Runtime>(cfg);
        rt->RegisterScene("Preview", 0, [](wh::Scene&) {});
        wh::UiSystem::Install(*rt);
        std::string error;
        ASSERT_TRUE(gl.Open(W, H, error)) << error;
        wh::Assets::SetContentDir(cfg.contentDir);
        // Nothing of the fixture is baked: its art is rasterised into this test's own cache.
        wh::ArtCache::Configure({}, (fs::path(std::getenv("XDG_DATA_HOME")) / "cache").string());
        wh::Assets::SetLoadPixels(true);
        wh::ContentErrors errors;
        catalogues = LoadSkinCatalogues(cfg.contentDir, errors);
        ASSERT_TRUE(errors.Empty()) << errors.List()[0].Text();
        rt->Start();
    }
    void TearDown() override {
        rt->Shutdown();
        gl.Close();
        rt.reset();
        wh::ArtCache::FinishPreparing();
        wh::ArtCache::ClearGenerated();
    }

    // Draws the sprite over the whole 1080-wide reference screen's top square and returns the
    // pixels of that square.
    std::vector<uint8_t> Draw(const std::string& sprite, const fs::path& png) {
        rt->LoadScene("Preview");
        rt->Frame();
        wh::Object* canvas = wh::UiFactory::CreateCanvas("Canvas");
        wh::UiFactory::CreateImage("thumbnail", canvas, sprite, wh::Color::White(), {0, 420},
                                   {1080, 1080});
        rt->Frame();
        return gl.Capture(png);
    }

    SkinCatalogues catalogues;
    std::unique_ptr<wh::Runtime> rt;
    whtest::OffscreenUi gl;
};

TEST_F(ThumbnailDrawing, EveryGeneratedThumbnailShowsAPicture) {
    fs::path out = fs::path(WORDHOOK_BINARY_DIR) / "thumbnail-previews";
    fs::create_directories(out);
    struct Case {
        const char* name;
        std::string sprite;
    } cases[] = {{"skin", catalogues.skins.skinDataList[1]->thumbnailSprite},
                 {"fontSkin", catalogues.fontSkins.dataList[0]->thumbnailSprite},
                 {"decal", catalogues.decals.dataList[0]->thumbnailSprite}};
    std::vector<uint8_t> empty = Draw("", out / "empty.png");
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(wh::ArtCache::GeneratedSvg(k.sprite), nullptr) << k.sprite;
        std::vector<uint8_t> px = Draw(k.sprite, out / (std::string(k.name) + ".png"));
        ASSERT_EQ(px.size(), empty.size());
        std::set<uint32_t> colours;
        size_t changed = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
            if (px[i] != empty[i] || px[i + 1] != empty[i + 1] || px[i + 2] != empty[i + 2])
                ++changed;
        }
        EXPECT_GT(colours.size(), 50u) << "a flat square, not a picture";
        EXPECT_GT(changed, px.size() / 4 / 3) << "most of the square left as it was";
    }
}

}  // namespace
