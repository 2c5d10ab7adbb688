// Font-skin and decal textures repeat over a letter (their tiling) and in the shop's
// thumbnails, so each must be a seamless tile: rasterised, its last pixel column must run on
// into its first like two neighbouring columns inside do, and its last row into its first. A
// shape cut at one edge without its other half at the opposite edge, a stroke's end inside
// the tile, or a period that does not divide the tile makes that pair differ more than any
// neighbours inside. (A shape's own edge may lie on the seam, as a brick's does: that pair
// differs as much as the pairs at the other bricks' edges, no more.)
#include "engine/assets/ArtCache.h"
#include "engine/assets/Texture.h"
#include "skins/SkinContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

const std::string kContent = std::string(WORDHOOK_SOURCE_DIR) + "/content";

struct Tile {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Channel c of the pixel at (x, y), premultiplied by its alpha so transparent pixels
    // compare equal whatever colour they carry.
    int At(int x, int y, int c) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return c == 3 ? p[3] : p[c] * p[3] / 255;
    }
};

// How much column a and column b differ (across = false), or row a and row b (true).
long Difference(const Tile& t, int a, int b, bool rows) {
    long sum = 0;
    for (int i = 0; i < (rows ? t.w : t.h); ++i)
        for (int c = 0; c < 4; ++c)
            sum += rows ? std::abs(t.At(i, a, c) - t.At(i, b, c))
                        : std::abs(t.At(a, i, c) - t.At(b, i, c));
    return sum;
}

struct Seam {
    long edge = 0;       // last column (row) against the first
    long neighbour = 0;  // the most that two neighbouring columns (rows) inside differ
};

Seam Measure(const Tile& t, bool rows) {
    int n = rows ? t.h : t.w;
    Seam s;
    s.edge = Difference(t, n - 1, 0, rows);
    for (int i = 0; i + 1 < n; ++i)
        s.neighbour = std::max(s.neighbour, Difference(t, i, i + 1, rows));
    return s;
}

// Whether the edge pair differs no more than neighbours inside do, give or take antialiasing
// (a quarter) and one channel of one pixel for textures that hardly change at all.
bool Continues(const Seam& s) {
    return s.edge <= s.neighbour * 5 / 4 + 255;
}

class TextureSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        wh::ArtCache::Configure({wh::ArtCache::BuildCacheDir()},
                                (fs::path(std::getenv("XDG_DATA_HOME")) / "cache").string());
    }
    void TearDown() override {
        wh::ArtCache::FinishPreparing();
        wh::ArtCache::Configure({}, "");
    }
    static Tile Rasterise(const std::string& tex) {
        std::string error, png = wh::ArtCache::PngFor(kContent + "/" + tex, error);
        Tile t;
        EXPECT_FALSE(png.empty()) << error;
        if (!png.empty()) {
            EXPECT_TRUE(wh::Texture::DecodePng(png, t.w, t.h, t.rgba, error)) << error;
        }
        return t;
    }
};

struct TextureCase {
    const char* name;
    const char* tex;
};

const TextureCase kTextures[] = {
    {"Plain", "skins/fonts/plain.svg"},   {"Wood", "skins/fonts/wood.svg"},
    {"Marble", "skins/fonts/marble.svg"}, {"Brick", "skins/fonts/brick.svg"},
    {"Denim", "skins/fonts/denim.svg"},   {"None", "skins/decals/none.svg"},
    {"Dots", "skins/decals/dots.svg"},    {"Stripes", "skins/decals/stripes.svg"},
    {"Stars", "skins/decals/stars.svg"},  {"Hearts", "skins/decals/hearts.svg"},
    {"Waves", "skins/decals/waves.svg"},
};

TEST_F(TextureSeam, EveryShippedTextureRunsOnAcrossItsEdges) {
    for (const TextureCase& c : kTextures) {
        SCOPED_TRACE(c.name);
        Tile t = Rasterise(c.tex);
        ASSERT_GT(t.w, 1);
        ASSERT_GT(t.h, 1);
        for (bool rows : {false, true}) {
            Seam s = Measure(t, rows);
            EXPECT_TRUE(Continues(s))
                << c.tex
                << (rows ? ": bottom row against top row " : ": right column against left ")
                << s.edge << ", neighbours inside at most " << s.neighbour;
        }
    }
}

// A dot in the middle, and one over the right edge: cut there it shows a seam; drawn again
// over the left edge it continues.
TEST_F(TextureSeam, ADotOverTheEdgeContinuesOnlyWhenDrawnAtBothEdges) {
    struct Case {
        const char* name;
        const char* edgeDots;
        bool continues;
    };
    const Case cases[] = {
        {"CutAtTheRight", R"(<circle cx="256" cy="64" r="14" fill="#FFF"/>)", false},
        {"DrawnAtBothEdges",
         R"(<circle cx="256" cy="64" r="14" fill="#FFF"/><circle cx="0" cy="64" r="14" fill="#FFF"/>)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path svg = fs::path(std::getenv("XDG_DATA_HOME")) / (std::string(c.name) + ".svg");
        std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">)"
                           << R"(<circle cx="128" cy="128" r="14" fill="#FFF"/>)" << c.edgeDots
                           << "</svg>";
        std::string error, png = wh::ArtCache::PngFor(svg.string(), error);
        ASSERT_FALSE(png.empty()) << error;
        Tile t;
        ASSERT_TRUE(wh::Texture::DecodePng(png, t.w, t.h, t.rgba, error)) << error;
        Seam across = Measure(t, false), down = Measure(t, true);
        EXPECT_EQ(Continues(across), c.continues) << across.edge << " against " << across.neighbour;
        EXPECT_TRUE(Continues(down)) << down.edge << " against " << down.neighbour;
    }
}

TEST_F(TextureSeam, TheTableHoldsEveryCatalogueTexture) {
    wh::ContentErrors errors;
    SkinCatalogues c = LoadSkinCatalogues(kContent, errors);
    std::set<std::string> listed;
    for (const TextureCase& t : kTextures) listed.insert(t.tex);
    for (const FontSkinDataList* list : {&c.fontSkins, &c.decals})
        for (auto& d : list->dataList)
            EXPECT_EQ(listed.count(d->tex), 1u) << d->name << ": " << d->tex;
}

}  // namespace
