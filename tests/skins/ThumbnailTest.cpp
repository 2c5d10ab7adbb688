// Thumbnails made from an entry's own content: a small fixture catalogue (two skins, two font
// skins, one decal; one of each kind without an authored picture) loaded as the game loads
// content, and copies of it with one input changed or broken.
#include "engine/assets/ArtCache.h"
#include "engine/core/ContentFiles.h"
#include "skins/SkinContent.h"
#include "skins/SkinThumbnails.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

// Loaded in place and never edited: a test that needs different content edits the folder Copy
// returns. The tests count on the order of entries, since skin 1, font skin 0 and decal 0 are the
// ones with no authored picture.
const fs::path FIXTURE = fs::path(WORDHOOK_SOURCE_DIR) / "tests/skins/fixtures/thumbs";

class Thumbnails : public ::testing::Test {
  protected:
    // Sprites load without pixels here, so these tests check paths, SVG text and sizes and need no
    // rasterised picture.
    void SetUp() override {
        wh::Assets::SetContentDir(FIXTURE.string());
        wh::Assets::SetLoadPixels(false);
    }
    // The asset settings and the generated art are shared by the whole process. Art left
    // registered would spoil a later test that counts the generated paths.
    void TearDown() override {
        wh::Assets::Clear();
        wh::Assets::SetContentDir("content");
        wh::ArtCache::ClearGenerated();
    }
    // The fixture copied, with `edit` applied to the copy's folder.
    static fs::path Copy(const std::function<void(const fs::path&)>& edit) {
        // Needs XDG_DATA_HOME to be set. There is one folder for all copies, so each call replaces
        // the copy before it, and a path returned earlier then leads to the new content.
        fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "thumbs";
        // Without this, the copy below would fail on files that already exist, and edits of an
        // earlier case would carry over.
        fs::remove_all(dir);
        fs::copy(FIXTURE, dir, fs::copy_options::recursive);
        edit(dir);
        return dir;
    }
    // Passes no cache folder, unlike KeptThumbnails::Start, which hands its own to the same
    // loader.
    static SkinCatalogues Load(const fs::path& dir, wh::ContentErrors& errors) {
        return LoadSkinCatalogues(dir.string(), errors);
    }
};

// Changes one catalogue file's JSON in a copy's folder.
void EditJson(const fs::path& dir, const std::string& file,
              const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j;
    // The stream is a temporary, closed at the end of this statement, so the file is no longer
    // open for reading when it is truncated and rewritten below.
    std::ifstream(dir / "skins" / file) >> j;
    edit(j);
    std::ofstream(dir / "skins" / file, std::ios::trunc) << j.dump(1);
}

// The generated thumbnail paths of the entries without an authored one.
struct Made {
    std::string skin, fontSkin, decal;
};
// Copies the strings out, so the result outlives the catalogues and callers may pass a temporary.
// The order here must follow the fields of Made, as they are filled by position.
Made MadePaths(const SkinCatalogues& c) {
    return {c.skins.skinDataList[1]->thumbnailSprite, c.fontSkins.dataList[0]->thumbnailSprite,
            c.decals.dataList[0]->thumbnailSprite};
}

TEST_F(Thumbnails, AnEntryWithoutOneGetsAGeneratedPictureWhoseSizeHeadlessRunsKnow) {
    wh::ContentErrors errors;
    SkinCatalogues c = Load(FIXTURE, errors);
    for (auto& e : errors.List()) ADD_FAILURE() << e.Text();
    Made made = MadePaths(c);
    struct Case {
        const char* kind;
        std::string path, stem;
    } cases[] = {{"skin", made.skin, "generated/skin-Made-"},
                 {"font skin", made.fontSkin, "generated/fontSkin-Face-"},
                 {"decal", made.decal, "generated/decal-Spots-"}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.kind);
        // rfind with position 0 can only match at the start, so this is a prefix test. What
        // follows the stem is left open because it varies with the entry's inputs.
        EXPECT_EQ(k.path.rfind(k.stem, 0), 0u) << k.path;
        ASSERT_NE(wh::ArtCache::GeneratedSvg(k.path), nullptr);
        std::string error;
        auto sprite = wh::Assets::LoadSprite(k.path, error);  // sizes only, as headless
        ASSERT_NE(sprite, nullptr) << error;
        EXPECT_EQ(sprite->width, THUMBNAIL_SIZE);
        EXPECT_EQ(sprite->height, THUMBNAIL_SIZE);
    }
}

TEST_F(Thumbnails, AnAuthoredOneWins) {
    wh::ContentErrors errors;
    SkinCatalogues c = Load(FIXTURE, errors);
    EXPECT_EQ(c.skins.skinDataList[0]->thumbnailSprite, "skins/thumb.svg");
    EXPECT_EQ(c.fontSkins.dataList[1]->thumbnailSprite, "skins/thumb.svg");
    // Holds only if nothing was registered before this load, which TearDown ensures by clearing
    // the generated art.
    EXPECT_EQ(wh::ArtCache::GeneratedPaths().size(), 3u);  // only the three without one
}

TEST_F(Thumbnails, TheGeneratedPictureShowsTheEntrysOwnFilesAndColours) {
    wh::ContentErrors errors;
    SkinCatalogues c = Load(FIXTURE, errors);
    const std::string& skin = *wh::ArtCache::GeneratedSvg(MadePaths(c).skin);
    // Its two pictures (the background, and the box every look of the fixture uses), each
    // embedded once.
    size_t embedded = 0;
    // Counts the embedded pictures by their data prefix. Each search starts one character past the
    // last hit, so no hit is counted twice.
    for (size_t at = skin.find("data:image/svg+xml;base64,"); at != std::string::npos;
         at = skin.find("data:image/svg+xml;base64,", at + 1))
        ++embedded;
    EXPECT_EQ(embedded, 2u);
    // The panel's letters in the panel's text colour (#264653), its frame tinted #2A9D8F.
    EXPECT_NE(skin.find("fill=\"#264653\""), std::string::npos);
    // The tint is the diagonal of a colour matrix with five numbers to a row, each channel divided
    // by 255: 2A is 42, giving 0.165; 9D is 157, giving 0.616; 8F is 143, giving 0.561. The zeros
    // between them fill up the rows.
    EXPECT_NE(skin.find("0.165 0 0 0 0 0 0.616 0 0 0 0 0 0.561"), std::string::npos);
}

// One input of a made thumbnail changed: its art gets another path and another cache key.
struct ChangeCase {
    const char* name;
    std::function<void(const fs::path&)> edit;
    // Picks the path to compare, so the same field is read from the load before the edit and the
    // one after.
    std::string Made::*which;
};

TEST_F(Thumbnails, ChangingAnInputChangesTheArtAndItsCacheKey) {
    wh::ContentErrors errors;
    // This load's art stays registered through the loop, as nothing clears it before TearDown. The
    // old SVG can therefore still be looked up by its old path.
    Made before = MadePaths(Load(FIXTURE, errors));
    ChangeCase cases[] = {
        {"skin panel colour",
         [](const fs::path& d) {
             EditJson(d, "skins.json", [](nlohmann::json& j) {
                 j["skinDataList"][1]["panel"]["frameData"]["color1"] = "#FF0000";
             });
         },
         &Made::skin},
        {"skin background picture",
         [](const fs::path& d) {
             // A comment after the root element draws nothing, so this case shows that a change in
             // the file's text is enough, even when the picture looks the same.
             std::ofstream(d / "skins/bg.svg", std::ios::app) << "<!-- repainted -->";
         },
         &Made::skin},
        {"font skin letter colour",
         [](const fs::path& d) {
             EditJson(d, "fontskins.json", [](nlohmann::json& j) {
                 j["dataList"][0]["alphabetColors"][0]["color"] = "#00FF00";
             });
         },
         &Made::fontSkin},
        {"font skin tiling",
         [](const fs::path& d) {
             EditJson(d, "fontskins.json", [](nlohmann::json& j) {
                 j["dataList"][0]["tiling"] = {3, 3};
             });
         },
         &Made::fontSkin},
        {"decal strength",
         [](const fs::path& d) {
             EditJson(d, "decals.json",
                      [](nlohmann::json& j) { j["dataList"][0]["value"] = 0.25; });
         },
         &Made::decal},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        wh::ContentErrors e;
        // Every case starts from a new copy of the fixture, so its edit is the only difference
        // from the first load.
        Made after = MadePaths(Load(Copy(k.edit), e));
        for (auto& err : e.List()) ADD_FAILURE() << err.Text();
        const std::string &was = before.*k.which, &now = after.*k.which;
        ASSERT_NE(wh::ArtCache::GeneratedSvg(now), nullptr);
        EXPECT_NE(now, was);
        // Compares keys made from the SVG text itself, so a new path over unchanged art would fail
        // here.
        EXPECT_NE(wh::ArtCache::HashKey(*wh::ArtCache::GeneratedSvg(now)),
                  wh::ArtCache::HashKey(*wh::ArtCache::GeneratedSvg(was)));
    }
}

TEST_F(Thumbnails, TheSameInputsGiveTheSameArt) {
    wh::ContentErrors errors;
    Made a = MadePaths(Load(FIXTURE, errors));
    // The copy is unedited but lies in another folder, so equal paths also show that the content's
    // location does not enter into them.
    Made b = MadePaths(Load(Copy([](const fs::path&) {}), errors));
    EXPECT_EQ(a.skin, b.skin);
    EXPECT_EQ(a.fontSkin, b.fontSkin);
    EXPECT_EQ(a.decal, b.decal);
}

// The pictures kept in the user's cache between starts (each start reads its content afresh).
class KeptThumbnails : public Thumbnails {
  protected:
    // The cache is emptied before each test because the inherited TearDown leaves it on disk, and
    // the tests count its files. The folder does not exist again until a Start writes to it.
    void SetUp() override {
        Thumbnails::SetUp();
        cache_ = fs::path(std::getenv("XDG_DATA_HOME")) / "thumbs-cache";
        fs::remove_all(cache_);
    }
    // Stands in for a new start of the game within one process: the content read so far and the
    // registered art are dropped first. Art found afterwards was therefore registered by this
    // load, whether made anew or read from the cache.
    Made Start(const fs::path& content) {
        wh::ContentCache::Reload();
        wh::ArtCache::ClearGenerated();
        wh::ContentErrors errors;
        Made made = MadePaths(LoadSkinCatalogues(content.string(), errors, cache_.string()));
        for (auto& e : errors.List()) ADD_FAILURE() << e.Text();
        return made;
    }
    // Each kept file with its write time: any write shows.
    std::map<std::string, fs::file_time_type> Files() const {
        std::map<std::string, fs::file_time_type> out;
        for (auto& e : fs::directory_iterator(cache_))
            out[e.path().filename().string()] = e.last_write_time();
        return out;
    }
    fs::path cache_;
};

TEST_F(KeptThumbnails, AreNotWrittenAgainWhileTheContentStaysTheSame) {
    fs::path content = Copy([](const fs::path&) {});
    Made first = Start(content);
    auto kept = Files();
    ASSERT_EQ(kept.size(), 1u) << "the three pictures, in one file for this content";
    Made again = Start(content);
    // Compares names and write times together, so an added, removed or rewritten file fails.
    EXPECT_EQ(Files(), kept) << "read, not written again";
    EXPECT_EQ(again.skin, first.skin);
    EXPECT_EQ(again.fontSkin, first.fontSkin);
    EXPECT_EQ(again.decal, first.decal);
    ASSERT_NE(wh::ArtCache::GeneratedSvg(again.skin), nullptr) << "registered from the file";
}

TEST_F(KeptThumbnails, AreMadeAndWrittenAgainWhenTheContentChanges) {
    fs::path content = Copy([](const fs::path&) {});
    Made before = Start(content);
    auto kept = Files();
    // Edits the copy in place, so both starts read the same folder and differ only in this colour.
    EditJson(content, "skins.json", [](nlohmann::json& j) {
        j["skinDataList"][1]["panel"]["frameData"]["color1"] = "#FF0000";
    });
    Made after = Start(content);
    auto now = Files();
    EXPECT_EQ(now.size(), kept.size() + 1) << "the new content's pictures beside the old";
    EXPECT_NE(after.skin, before.skin) << "the changed skin's picture is made anew";
    EXPECT_EQ(after.decal, before.decal) << "an unchanged one comes out the same";
    // A third start on the changed content must find the file the second one wrote: same path, and
    // no file added or touched.
    EXPECT_EQ(Start(content).skin, after.skin);
    EXPECT_EQ(Files(), now) << "and is kept from then on";
}

// A picture a thumbnail needs is broken: an error naming the catalogue file, the entry's
// thumbnailSprite and the reason; the entry has no thumbnail, and nothing crashes.
struct BrokenCase {
    const char* name;
    const char* svg;  // replaced by text that is no SVG
    // The text looked for among the load's errors: catalogue file, entry and field, then the
    // reason with the picture's own path.
    const char* expected;
};

TEST_F(Thumbnails, ABrokenPictureIsAContentErrorNamingFileFieldAndReason) {
    BrokenCase cases[] = {
        {"skin block", "skins/ui/box.svg",
         "skins/skins.json: skinDataList[1].thumbnailSprite: no thumbnail can be made for this "
         "entry: the SVG skins/ui/box.svg has no <svg> element"},
        {"font texture", "skins/face.svg",
         "skins/fontskins.json: dataList[0].thumbnailSprite: no thumbnail can be made for this "
         "entry: the SVG skins/face.svg has no <svg> element"},
        {"decal texture", "skins/spots.svg",
         "skins/decals.json: dataList[0].thumbnailSprite: no thumbnail can be made for this "
         "entry: the SVG skins/spots.svg has no <svg> element"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The lambda may capture the case by reference because Copy runs it before returning.
        fs::path dir =
            Copy([&](const fs::path& d) { std::ofstream(d / k.svg, std::ios::trunc) << "oops"; });
        wh::ContentErrors errors;
        Load(dir, errors);
        EXPECT_TRUE(errors.Contains(k.expected)) << (errors.Empty() ? "" : errors.List()[0].Text());
    }
    // A different break: the svg tag is opened but never closed. The wording of the error is left
    // open here; what counts is that one is reported and that the skin stays in the catalogue with
    // an empty thumbnail path.
    wh::ContentErrors errors;
    SkinCatalogues c = Load(Copy([](const fs::path& d) {
                                std::ofstream(d / "skins/bg.svg", std::ios::trunc) << "<svg>";
                            }),
                            errors);
    EXPECT_EQ(c.skins.skinDataList[1]->thumbnailSprite, "");
    EXPECT_FALSE(errors.Empty());
}

}  // namespace
