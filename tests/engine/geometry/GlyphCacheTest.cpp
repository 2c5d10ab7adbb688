// Letter geometry kept between runs: a stored set is exactly the set a fresh build gives; any
// other font, options, letters or build builds afresh; a damaged file, or a payload whose
// numbers or pieces do not hold up, is never used.
#include "engine/core/DerivedCache.h"
#include "engine/geometry/GlyphCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace wh {
namespace {

// Default letters for both Build and Fresh, so a cached set and a fresh one are made from the same
// input. Their order counts too: the same letters in another order must miss the stored set.
const std::u32string LETTERS = U"AgÄŁ";

// Compares floats exactly, with no tolerance, because a set read back must equal a fresh build to
// the last digit. Normals and uvs are read with the positions' index, so both meshes need one of
// each per position. A failed ASSERT leaves only this helper; the calling test goes on with its
// next letter.
void ExpectSame(const GlyphGeometry& a, const GlyphGeometry& b) {
    SCOPED_TRACE(std::to_string(uint32_t(a.code)));
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.inFont, b.inFont);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.baselineLeft, b.baselineLeft);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.repairedPieces, b.repairedPieces);
    EXPECT_EQ(a.droppedPieces, b.droppedPieces);
    // An ASSERT, since the loop below indexes b by the size of a.
    ASSERT_EQ(a.mesh.positions.size(), b.mesh.positions.size());
    for (size_t i = 0; i < a.mesh.positions.size(); ++i) {
        EXPECT_EQ(a.mesh.positions[i].x, b.mesh.positions[i].x);
        EXPECT_EQ(a.mesh.positions[i].y, b.mesh.positions[i].y);
        EXPECT_EQ(a.mesh.positions[i].z, b.mesh.positions[i].z);
        EXPECT_EQ(a.mesh.normals[i].x, b.mesh.normals[i].x);
        EXPECT_EQ(a.mesh.normals[i].y, b.mesh.normals[i].y);
        EXPECT_EQ(a.mesh.normals[i].z, b.mesh.normals[i].z);
        EXPECT_EQ(a.mesh.uvs[i], b.mesh.uvs[i]);
    }
    EXPECT_EQ(a.mesh.indices, b.mesh.indices);
    ASSERT_EQ(a.mesh.submeshes.size(), b.mesh.submeshes.size());
    for (size_t i = 0; i < a.mesh.submeshes.size(); ++i) {
        EXPECT_EQ(a.mesh.submeshes[i].indexStart, b.mesh.submeshes[i].indexStart);
        EXPECT_EQ(a.mesh.submeshes[i].indexCount, b.mesh.submeshes[i].indexCount);
    }
    EXPECT_EQ(a.pieces, b.pieces);
}

class GlyphCacheTest : public ::testing::Test {
  protected:
    // XDG_DATA_HOME must be set in the environment: getenv gives null otherwise, and no path can
    // be made from that. Emptying the directory first means a test's first Build finds no stored
    // set, and CopyFont finds no older copy in its way.
    void SetUp() override {
        DerivedCache::SetBuildVersion("build-1");
        root_ = fs::path(std::getenv("XDG_DATA_HOME")) / "glyphs";
        fs::remove_all(root_);
        fs::create_directories(root_);
        cache_ = (root_ / "cache").string();
    }
    // The build version belongs to the class and not to an object, so without this reset it would
    // carry over into later tests of the same process.
    void TearDown() override { DerivedCache::SetBuildVersion("unversioned"); }
    // Goes through the cache directory, so a first call builds and stores, and a second call with
    // equal inputs should report fromCache.
    GlyphSet Build(const std::u32string& letters = LETTERS, const GlyphOptions& o = {},
                   const std::string& font = GlyphBuilder::DefaultFontPath()) {
        return BuildGlyphsCached(font, o, letters, cache_);
    }
    // A fresh build without any cache, for comparison.
    static std::vector<GlyphGeometry> Fresh(const std::u32string& letters = LETTERS) {
        // The results are dereferenced unchecked, so this needs a default font that opens.
        GlyphBuilder b(GlyphBuilder::DefaultFontPath());
        std::vector<GlyphGeometry> out;
        for (char32_t c : letters) out.push_back(*b.Build(c));
        return out;
    }
    // Takes a font lying next to the default one. copy_file fails if the target exists, so each
    // name can be used once per test.
    std::string CopyFont(const char* name, const char* from) {
        fs::path to = root_ / name;
        fs::copy_file(fs::path(GlyphBuilder::DefaultFontPath()).parent_path() / from, to);
        return to.string();
    }
    fs::path root_;
    // A directory of its own below root_, so walking it finds cache files and not the font copies.
    std::string cache_;
};

// Every capital and a few letters of other languages: each built piece passes the checks a
// stored one must pass, so a real set is never rebuilt at every start.
TEST_F(GlyphCacheTest, AStoredSetIsExactlyTheGeometryOfAFreshBuild) {
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜÅÉÇÑŁŒØgß";
    GlyphSet first = Build(letters);
    ASSERT_TRUE(first.fontOk);
    EXPECT_FALSE(first.fromCache);
    GlyphSet second = Build(letters);
    ASSERT_TRUE(second.fromCache);
    auto fresh = Fresh(letters);
    ASSERT_EQ(second.glyphs.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        // The first comparison shows that building through the cache changes nothing, the second
        // that writing and reading back loses nothing.
        ExpectSame(first.glyphs[i], fresh[i]);
        ExpectSame(second.glyphs[i], fresh[i]);
    }
}

// Each case changes one input against the fixture's. Only the copied font may still hit, which
// shows that a font is recognised by its bytes and not by its path.
TEST_F(GlyphCacheTest, AnotherFontOptionsLettersOrBuildBuildsAfresh) {
    std::string copy = CopyFont("same.ttf", "DejaVuSans-Bold.ttf");
    std::string other = CopyFont("other.ttf", "DejaVuSans.ttf");
    GlyphOptions deeper;
    deeper.depth = 0.5f;
    GlyphOptions fewer;
    fewer.maxPieces = 12;
    struct Case {
        const char* name;
        std::function<GlyphSet()> build;
        bool fromCache;
    } cases[] = {
        {"the same font bytes at another path", [&] { return Build(LETTERS, {}, copy); }, true},
        {"another font", [&] { return Build(LETTERS, {}, other); }, false},
        {"another depth", [&] { return Build(LETTERS, deeper); }, false},
        {"another piece budget", [&] { return Build(LETTERS, fewer); }, false},
        {"another letter", [&] { return Build(U"AgÄŁB"); }, false},
        {"the letters in another order", [&] { return Build(U"gAÄŁ"); }, false},
        {"another build",
         [&] {
             // Switched inside the case, after the loop has stored its set under build-1; set any
             // earlier, both builds would share one version and the case would hit.
             DerivedCache::SetBuildVersion("build-2");
             return Build();
         },
         false},
    };
    // Each round stores the fixture's set again, so a hit or miss depends on the case itself and
    // not on what an earlier case left in the cache.
    for (auto& c : cases) {
        Build();  // the set of the fixture's inputs is stored
        EXPECT_EQ(c.build().fromCache, c.fromCache) << c.name;
        DerivedCache::SetBuildVersion("build-1");
    }
}

TEST_F(GlyphCacheTest, ADamagedFileIsBuiltAgainAndRewritten) {
    Build();
    fs::path file;  // the one slot written
    for (auto& e : fs::directory_iterator(cache_)) file = e.path();
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::string bad = good;
    // Flips one bit in the middle, for example 0x41 to 0x51. The file keeps its length, so only a
    // check of the contents can notice the damage.
    bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x10);
    // The temporary stream closes at the end of the statement, so the damaged bytes are in the
    // file before the next Build reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
    GlyphSet rebuilt = Build();
    EXPECT_FALSE(rebuilt.fromCache);
    auto fresh = Fresh();
    for (size_t i = 0; i < fresh.size(); ++i) ExpectSame(rebuilt.glyphs[i], fresh[i]);
    EXPECT_TRUE(Build().fromCache) << "rewritten";
}

// Payloads whose frame is whole but whose contents would hurt: each is refused as a whole.
TEST_F(GlyphCacheTest, APayloadWithBadNumbersIndicesOrPiecesIsRefused) {
    const auto good = Fresh(U"A");
    // The cases below edit the first piece and its first corner, so there has to be one.
    ASSERT_FALSE(good[0].pieces.empty());
    struct Case {
        const char* name;
        std::function<void(GlyphGeometry&)> spoil;
    } cases[] = {
        {"a NaN position", [](GlyphGeometry& g) { g.mesh.positions[0].x = std::nanf(""); }},
        {"an infinite advance", [](GlyphGeometry& g) { g.advance = INFINITY; }},
        {"an index past the vertices",
         [](GlyphGeometry& g) { g.mesh.indices[0] = uint32_t(g.mesh.positions.size()); }},
        {"a broken triangle list", [](GlyphGeometry& g) { g.mesh.indices.pop_back(); }},
        {"a submesh past the indices",
         [](GlyphGeometry& g) { g.mesh.submeshes[0].indexCount += 3; }},
        {"a NaN piece corner", [](GlyphGeometry& g) { g.pieces[0][0].y = std::nanf(""); }},
        {"a piece turned inside out",
         [](GlyphGeometry& g) { std::reverse(g.pieces[0].begin(), g.pieces[0].end()); }},
        {"a piece of two corners", [](GlyphGeometry& g) { g.pieces[0].resize(2); }},
        {"a piece of nine corners",
         [](GlyphGeometry& g) {
             // Fills up with copies of (5, 5) to nine corners, one more than the eight that piece
             // validation accepts by default.
             g.pieces[0].resize(9, {5, 5});
         }},
        {"a piece with no area",
         [](GlyphGeometry& g) {
             // Three finite corners on one line: the count is fine and only the area, 0, gives it
             // away.
             g.pieces[0] = {{0, 0}, {1, 0}, {2, 0}};
         }},
        {"pieces over the budget", [](GlyphGeometry& g) { g.pieces.resize(25, g.pieces[0]); }},
        {"another letter", [](GlyphGeometry& g) { g.code = U'B'; }},
    };
    std::vector<GlyphGeometry> decoded;
    // The untouched payload has to decode first; otherwise every refusal below could come from a
    // bad fixture instead of the spoiled value.
    ASSERT_TRUE(DecodeGlyphs(EncodeGlyphs(good), {}, U"A", decoded)) << "the fixture is sound";
    for (auto& c : cases) {
        // A new copy for each case, so the changes do not add up and each refusal has a single
        // cause.
        auto spoiled = good;
        c.spoil(spoiled[0]);
        EXPECT_FALSE(DecodeGlyphs(EncodeGlyphs(spoiled), {}, U"A", decoded)) << c.name;
    }
    const std::string payload = EncodeGlyphs(good);
    EXPECT_FALSE(DecodeGlyphs(payload + "x", {}, U"A", decoded)) << "trailing bytes";
    // The contents up to the cut are still good, so the decoder has to notice by itself that it
    // runs out of bytes.
    EXPECT_FALSE(DecodeGlyphs(payload.substr(0, payload.size() - 4), {}, U"A", decoded))
        << "cut short";
    EXPECT_FALSE(DecodeGlyphs(payload, {}, U"AB", decoded)) << "fewer letters than asked";
}

}  // namespace
}  // namespace wh
