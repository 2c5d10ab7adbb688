// A content author's new skin without a thumbnail, through the real binary: given with
// --content, its thumbnail is made from the skin's own files and rasterised into the user's
// art cache at start-up, before anything draws it.
#include "tests/support/Process.h"

#include "engine/assets/ArtCache.h"
#include "skins/SkinContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's header; {0, 0} when it is no PNG.
std::pair<int, int> PngSize(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), 24) || h[1] != 'P' || h[2] != 'N') return {0, 0};
    auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {be(16), be(20)};
}

TEST(GeneratedThumbnail, ANewSkinWithoutOneGetsItsThumbnailAtStartUp) {
    fs::path root = whtest::ContentCopy("new-skin");
    fs::path content = root / "content", cache = root / "cache";
    // The author's new skin: the last one in other colours, named anew, with no thumbnail.
    nlohmann::json skins;
    std::ifstream(content / "skins/skins.json") >> skins;
    nlohmann::json skin = skins["skinDataList"].back();
    skin["name"] = "Sunset";
    skin["bgObject"] = "bg_sunset";
    skin.erase("thumbnailSprite");
    skin["panel"]["frameData"]["color1"] = "#F4A261";
    skin["stageSelectBlock"]["frameData"]["color1"] = "#E76F51";
    skins["skinDataList"].push_back(skin);
    skins["requireCoins"].push_back(1200);
    std::ofstream(content / "skins/skins.json", std::ios::trunc) << skins.dump(1);

    auto run = whtest::RunOverContentCopy(root.string(),
                                          "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;

    // The same content read here gives the same picture, hence the PNG's name.
    wh::ContentErrors errors;
    auto c = wordhook::LoadSkinCatalogues(content.string(), errors);
    ASSERT_TRUE(errors.Empty()) << errors.List()[0].Text();
    const std::string& path = c.skins.skinDataList.back()->thumbnailSprite;
    const std::string* svg = wh::ArtCache::GeneratedSvg(path);
    ASSERT_NE(svg, nullptr) << path;
    fs::path png = cache / "wordhook" / (wh::ArtCache::HashKey(*svg) + ".png");
    ASSERT_TRUE(fs::exists(png)) << png << "\n" << run.err;
    EXPECT_EQ(PngSize(png), std::make_pair(256, 256));
}

}  // namespace
