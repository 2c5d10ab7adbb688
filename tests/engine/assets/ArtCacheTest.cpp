/*
 * Checks how SVG art becomes hash-named PNGs in a cache and then pixels in textures, and how
 * failures are reported with the file's name. Tests write small SVGs into a temporary content
 * folder, then call ArtCache directly, load through Assets and ask the texture for pixels, or hand
 * jobs to ArtPool. Sizes and borders are read from the SVG's root tag alone; pixels need the PNG,
 * which is made in the background or when a texture first asks. ArtCache, Assets and ArtPool keep
 * state for the whole process, so the fixture points them at its own folders and winds them down
 * after each test.
 */
#include "engine/assets/ArtCache.h"
#include "engine/assets/ArtPool.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace wh {
namespace {

// The members under test are static, so what one test leaves behind would reach the next; the
// fixture sets the folders up and clears them away around every test.
class Art : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side apart. Only the content folder is
    // created: several tests take the absence of `cache` as proof that nothing was rasterised. The
    // empty list of read-only caches keeps ready-made PNGs from answering for the ones a test
    // expects to be made.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("wh-art-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "content/art");
        ArtCache::Configure({}, (root_ / "cache").string());
        Assets::SetContentDir((root_ / "content").string());
        Assets::Clear();
    }
    // Background work is finished before the folders are deleted, so no worker is still writing
    // into them. The rest undoes what a test may have changed: the pause, the worker count, pixel
    // loading, loaded sprites and generated art.
    void TearDown() override {
        ArtCache::PauseBackground(false);
        ArtCache::FinishPreparing();
        ArtCache::SetWorkers(0);
        Assets::SetLoadPixels(false);
        Assets::Clear();
        ArtCache::ClearGenerated();
        fs::remove_all(root_);
    }
    // Works out the PNG's path from the file's present bytes, so it must be called after `Write`,
    // and gives another path once the file is edited. The file is read as binary so that the hash
    // covers exactly the bytes on disk.
    std::string CachePath(const std::string& rel) {
        std::ifstream in(root_ / "content" / rel, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return (root_ / "cache" / (ArtCache::HashKey(bytes) + ".png")).string();
    }
    // The rectangle fills the whole picture, so the first pixel is enough to tell its colour.
    static std::string ColourSvg(int w, int h, const char* fill) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) +
               "\"><rect width=\"100%\" height=\"100%\" fill=\"" + fill + "\"/></svg>";
    }
    // Replaces an existing file. The temporary stream closes at the end of its statement, so the
    // text is on disk before the path is returned.
    std::string Write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / "content" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    // `extra` lands inside the root tag, which is where `data-slice` is read from.
    static std::string RedSvg(int w, int h, const std::string& extra = "") {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\" " + extra +
               "><rect width=\"100%\" height=\"100%\" fill=\"#ff0000\"/></svg>";
    }
    fs::path root_;
};

// Size and border are compared only when `ok` is set; refused cases leave them zero.
struct InfoCase {
    const char* svg;
    bool ok;
    int w, h;
    SliceBorder border;
};

// Without width and height the viewBox gives the size. A border needs all four numbers, and
// opposite sides must fit: "0 30 0 30" asks for 30 + 30 = 60 of a height of 50. The second and
// fourth numbers change places in SliceBorder, so "1 2 3 4" becomes {1, 4, 3, 2}; equal numbers
// would hide a mistake in that order.
TEST_F(Art, SizesAndBordersComeFromTheRootElement) {
    const InfoCase cases[] = {
        {R"(<svg width="64" height="32"></svg>)", true, 64, 32, {}},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 120 80"></svg>)", true, 120, 80, {}},
        {R"(<svg width="100px" height="50px" data-slice="10 10 10 10"></svg>)",
         true,
         100,
         50,
         {10, 10, 10, 10}},
        {R"(<svg width="100" height="50" data-slice="1 2 3 4"></svg>)",
         true,
         100,
         50,
         {1, 4, 3, 2}},
        {R"(<svg width="100" height="50" data-slice="0 30 0 30"></svg>)",
         false,
         0,
         0,
         {}},  // borders overlap
        {R"(<svg width="100" height="50" data-slice="10"></svg>)", false, 0, 0, {}},
        {R"(<svg width="100" height="50" data-slice="1 2"></svg>)", false, 0, 0, {}},
        {R"(<svg width="10em" height="5"></svg>)", false, 0, 0, {}},
        {R"(<svg></svg>)", false, 0, 0, {}},
        {R"(<html></html>)", false, 0, 0, {}},
        {R"(<svg width="90000" height="5"></svg>)", false, 0, 0, {}},
        {R"(<svg width="0.4" height="5"></svg>)", false, 0, 0, {}},  // rounds to no pixel
        {R"(<svg viewBox="0 0 3 0.2"></svg>)", false, 0, 0, {}},
    };
    // Every case overwrites the same file, so the info has to be read afresh and not remembered by
    // path.
    for (auto& c : cases) {
        std::string path = Write("art/case.svg", c.svg);
        SvgInfo info;
        std::string error;
        EXPECT_EQ(ArtCache::ReadSvgInfo(path, info, error), c.ok) << c.svg;
        // A refusal must name the file, since the message is all an artist gets to find it by.
        if (!c.ok) {
            EXPECT_NE(error.find("case.svg"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(info.width, c.w) << c.svg;
        EXPECT_EQ(info.height, c.h) << c.svg;
        EXPECT_EQ(info.border, c.border) << c.svg;
    }
}

// Root tags as artists' tools write them: other attributes, odd spacing, either quote,
// a prologue before the root, and values tens of kilobytes long (embedded metadata).
TEST_F(Art, RootTagAttributesAreReadWhateverSurroundsThem) {
    // Long enough to break a reader with a fixed buffer or one that recurses for each character.
    const std::string longText(50'000, 'x');
    // 25,000 valid numbers: it is their count that must be refused, not their spelling.
    const std::string longNumbers = [] {
        std::string s;
        while (s.size() < 50'000) s += "1 ";
        return s;
    }();
    // Several accepted texts stop right after the root tag, so the reader must not ask for a
    // closing `</svg>`. The commented-out `<svg width="1">` must not be taken for the root, nor
    // `stroke-width="99"` for the width, and a `>` inside quotes does not end the tag.
    struct Case {
        const char* name;
        std::string svg;
        bool ok;
        int w, h;
    } cases[] = {
        {"single quotes and spaces round =", "<svg width = '12' height\n=\t\"7\"></svg>", true, 12,
         7},
        {"prologue and comment first",
         "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\"> -->\n<!DOCTYPE svg>\n"
         "<svg width=\"30\" height=\"20\"/>",
         true, 30, 20},
        {"a name that only ends like width", "<svg stroke-width=\"99\" width=\"5\" height=\"6\">",
         true, 5, 6},
        {"> inside a value", "<svg data-note=\"a>b\" width=\"8\" height=\"9\">", true, 8, 9},
        {"long unread value", "<svg data-note=\"" + longText + "\" width=\"4\" height=\"3\">", true,
         4, 3},
        {"long width", "<svg width=\"" + longText + "\" height=\"3\">", false, 0, 0},
        {"long viewBox", "<svg viewBox=\"" + longNumbers + "\">", false, 0, 0},
        {"long data-slice", "<svg width=\"4\" height=\"3\" data-slice=\"" + longNumbers + "\">",
         false, 0, 0},
        {"unclosed value", "<svg width=\"4\" height=\"3", false, 0, 0},
        {"attribute without a value", "<svg width height=\"3\">", false, 0, 0},
        {"repeated attribute", "<svg width=\"4\" width=\"5\" height=\"3\">", false, 0, 0},
        {"another root element", "<svgx width=\"4\" height=\"3\">", false, 0, 0},
    };
    for (auto& c : cases) {
        std::string path = Write("art/case.svg", c.svg);
        SvgInfo info;
        std::string error;
        // Labelled by name, as some of the texts are 50,000 characters long.
        EXPECT_EQ(ArtCache::ReadSvgInfo(path, info, error), c.ok) << c.name << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("case.svg"), std::string::npos) << c.name << ": " << error;
            continue;
        }
        EXPECT_EQ(info.width, c.w) << c.name;
        EXPECT_EQ(info.height, c.h) << c.name;
    }
}

// With pixel loading off, a sprite gets its size and border from the SVG's text, which is all that
// layout needs.
TEST_F(Art, HeadlessSpritesKnowTheirSizeWithoutRasterising) {
    Write("art/panel.svg", RedSvg(40, 20, "data-slice=\"5 5 5 5\""));
    Assets::SetLoadPixels(false);
    std::string error;
    auto s = Assets::LoadSprite("art/panel.svg", error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->width, 40);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(s->border, (SliceBorder{5, 5, 5, 5}));
    EXPECT_FALSE(s->texture->HasPixels());
    // The rasteriser would have had to create this folder, so its absence shows that it did not
    // run.
    EXPECT_FALSE(fs::exists(root_ / "cache"));
    EXPECT_EQ(Assets::LoadSprite("art/panel.svg", error), s);  // loaded once
}

// PrepareFolder returns how many PNGs it had to make: 1 for the new file, then 0, since the hash
// of the bytes already has its PNG.
TEST_F(Art, NewSvgIsRasterisedOnceIntoTheCacheKeyedByItsHash) {
    std::string path = Write("art/red.svg", RedSvg(8, 4));
    std::vector<std::string> errors;
    EXPECT_EQ(ArtCache::PrepareFolder((root_ / "content").string(), errors), 1);
    EXPECT_EQ(ArtCache::PrepareFolder((root_ / "content").string(), errors), 0);  // cached now
    std::string error;
    std::string png = ArtCache::PngFor(path, error);
    ASSERT_FALSE(png.empty()) << error;
    std::ifstream in(path);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Named by content and not by path, so an edit leads to another file name and a stale PNG
    // cannot be picked up.
    EXPECT_EQ(fs::path(png).filename().string(), ArtCache::HashKey(bytes) + ".png");

    Assets::SetLoadPixels(true);
    auto s = Assets::LoadSprite("art/red.svg", error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_TRUE(s->texture->HasPixels());
    EXPECT_EQ(s->texture->Width(), 8);
    // Pixels are stored as RGBA bytes: a red pixel begins with 255, 0.
    EXPECT_EQ(s->texture->Pixels()[0], 255);
    EXPECT_EQ(s->texture->Pixels()[1], 0);

    Write("art/red.svg", RedSvg(8, 8));  // an edited SVG gets a fresh PNG
    // The path is the same but the bytes are not, so the count is 1 again.
    EXPECT_EQ(ArtCache::PrepareFolder((root_ / "content").string(), errors), 1);
    EXPECT_TRUE(errors.empty());
}

// Each failed load returns null and puts the file's name in the error, whether the file is absent,
// has no size, lies above the content folder or is of another type.
TEST_F(Art, MissingOrEscapingArtIsAnErrorNamingTheFile) {
    Write("art/nosize.svg", "<svg></svg>");
    Assets::SetLoadPixels(true);
    struct Case {
        const char* path;
        const char* named;
    } cases[] = {{"art/missing.svg", "missing.svg"},
                 {"art/nosize.svg", "nosize.svg"},
                 {"../outside.svg", "outside.svg"},
                 {"art/picture.jpg", "picture.jpg"}};
    for (auto& c : cases) {
        // Declared inside the loop, so a name left by the previous case cannot satisfy the check.
        std::string error;
        EXPECT_EQ(Assets::LoadSprite(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// Its size comes from the root element, so layout never waits; the pixels never come, and
// the error names the file once, when the sprite is first drawn (a second file of the same
// bytes shares the work and the line).
TEST_F(Art, ArtRsvgCannotReadIsLoggedNamingItsFileWhenDrawn) {
    // The root tag is whole, so the size reads as 10 by 6; the unfinished `<rect` is what stops
    // the rasteriser.
    const char* broken = "<svg width=\"10\" height=\"6\"><rect</svg>";
    Write("art/broken.svg", broken);
    // The same bytes give the same hash, so both files share one job and one log line.
    Write("art/twin.svg", broken);
    Assets::SetLoadPixels(true);
    LogCapture log;
    std::string error;
    auto s = Assets::LoadSprite("art/broken.svg", error);
    auto twin = Assets::LoadSprite("art/twin.svg", error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_NE(twin, nullptr) << error;
    EXPECT_EQ(s->width, 10);
    EXPECT_EQ(s->height, 6);
    // Asked twice on purpose: the second call must answer from the known failure and not log it
    // again.
    EXPECT_FALSE(s->texture->HasPixels());
    EXPECT_FALSE(s->texture->HasPixels());
    EXPECT_FALSE(twin->texture->HasPixels());
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.svg"), 1);
    ArtCache::FinishPreparing();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once";
}

// Art nobody drew before the game closed: its failure is logged when the work ends.
TEST_F(Art, AFailureInTheBackgroundIsLoggedWhenTheWorkEnds) {
    Write("art/good.svg", RedSvg(4, 4));
    Write("art/broken.svg", "<svg width=\"10\" height=\"6\"><rect</svg>");
    LogCapture log;
    // Returns the number queued, the broken file included, since no result is known yet.
    EXPECT_EQ(ArtCache::StartPreparing((root_ / "content").string()), 2);
    // No texture asks for pixels in this test, so the failure can only come to light here.
    ArtCache::FinishPreparing();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "rsvg-convert could not rasterise"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "art/broken.svg"), 1);
    EXPECT_TRUE(fs::exists(CachePath("art/good.svg")));
}

// Several processes at once, and a file that fails among them: every other PNG is made,
// and the one error names that file.
TEST_F(Art, APoolRasterisesAFolderAndNamesTheOneFileThatFails) {
    const char* fills[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"};
    for (int i = 0; i < 6; ++i)
        Write("art/c" + std::to_string(i) + ".svg", ColourSvg(4 + i, 3, fills[i]));
    // Seven files for three workers: jobs have to wait their turn, and the failing one must not
    // hold up or spoil the others.
    Write("art/broken.svg", "<svg width=\"10\" height=\"6\"><rect</svg>");
    ArtCache::SetWorkers(3);
    std::vector<std::string> errors;
    // One failure turns the result into -1 in place of a count; `errors` says which file.
    EXPECT_EQ(ArtCache::PrepareFolder((root_ / "content").string(), errors), -1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("art/broken.svg"), std::string::npos) << errors[0];
    // Every picture has its own width, 4 to 9, and its own colour, so a PNG written under another
    // file's name would be noticed.
    for (int i = 0; i < 6; ++i) {
        std::string png = CachePath("art/c" + std::to_string(i) + ".svg"), error;
        auto t = Texture::LoadPng(png, error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(t->Width(), 4 + i);
        // Red, yellow and magenta, at 0, 3 and 5, are the fills with full red; the others have
        // none.
        EXPECT_EQ(t->Pixels()[0], i == 0 || i == 3 || i == 5 ? 255 : 0) << fills[i];
    }
    for (auto& e : fs::directory_iterator(root_ / "cache"))
        EXPECT_EQ(e.path().extension(), ".png") << "no temporary file is left";
}

// A cached PNG is not trusted: one that cannot be read or has the wrong size is made again.
TEST_F(Art, ADamagedCachedPngIsRasterisedAgain) {
    // Two sizes, so that the second file's PNG can later stand in as one that is valid but wrong.
    Write("art/red.svg", RedSvg(8, 4));
    Write("art/other.svg", RedSvg(5, 5));
    std::vector<std::string> errors;
    ASSERT_EQ(ArtCache::PrepareFolder((root_ / "content").string(), errors), 2);
    // Keeps the sound bytes for the "cut short" case. Its 40 bytes still hold the PNG signature
    // and the header chunk, 8 + 25 = 33 bytes, so the size reads correctly and only decoding shows
    // that the picture is missing.
    const std::string png = CachePath("art/red.svg"), good = [&] {
        std::ifstream in(png, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    struct Case {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"not a PNG", [&] { std::ofstream(png, std::ios::trunc) << "garbage"; }},
        {"cut short", [&] { std::ofstream(png, std::ios::trunc) << good.substr(0, 40); }},
        {"another size",
         [&] {
             // This one decodes without fault; only comparing its 5 by 5 with the SVG's 8 by 4
             // gives it away.
             fs::copy_file(CachePath("art/other.svg"), png, fs::copy_options::overwrite_existing);
         }},
    };
    Assets::SetLoadPixels(true);
    for (auto& c : cases) {
        c.damage();
        // Drops the loaded sprite. Otherwise LoadSprite would return the one from the previous
        // case, pixels and all, and the damaged file would not be read.
        Assets::Clear();
        std::string error;
        auto s = Assets::LoadSprite("art/red.svg", error);
        ASSERT_NE(s, nullptr) << c.name << ": " << error;
        ASSERT_TRUE(s->texture->HasPixels()) << c.name;
        EXPECT_EQ(s->texture->Pixels()[0], 255) << c.name;
        // Read straight from disk, to show that the file itself was replaced and not just the
        // pixels in memory.
        auto t = Texture::LoadPng(png, error);
        ASSERT_NE(t, nullptr) << c.name << ": rewritten";
        EXPECT_EQ(t->Width(), 8) << c.name;
    }
}

// A damaged PNG in the build's read-only cache, with a sound copy in the user's: the copy is
// used, not made again at every start.
TEST_F(Art, ASoundCopyInTheWritableCacheStandsInForADamagedReadOnlyOne) {
    Write("art/red.svg", RedSvg(8, 4));
    std::vector<std::string> errors;
    // Makes the sound copy in the writable cache, before any read-only one is configured.
    ASSERT_EQ(ArtCache::PrepareFolder((root_ / "content").string(), errors), 1);
    // Both caches name a PNG by the same hash, so the damaged file takes the copy's name.
    const fs::path copy = CachePath("art/red.svg"), readOnly = root_ / "build" / copy.filename();
    fs::create_directories(readOnly.parent_path());
    std::ofstream(readOnly) << "garbage";
    // Set back an hour, so that even a rewrite within the same clock tick would show as a changed
    // time.
    auto stamp = fs::last_write_time(copy) - std::chrono::hours(1);
    fs::last_write_time(copy, stamp);
    // From here on the folder with the damaged PNG is searched as well.
    ArtCache::Configure({readOnly.parent_path().string()}, (root_ / "cache").string());
    Assets::SetLoadPixels(true);
    std::string error;
    auto s = Assets::LoadSprite("art/red.svg", error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_TRUE(s->texture->HasPixels());
    EXPECT_EQ(s->texture->Pixels()[0], 255);
    EXPECT_EQ(fs::last_write_time(copy), stamp) << "not rasterised again";
}

// Start-up queues the whole folder but holds it back until the first frame; what that frame
// draws is rasterised at once.
TEST_F(Art, WhileTheBackgroundWaitsTheArtAFrameDrawsIsMadeAtOnce) {
    // a is slow to make and b quick: a worker free to take b would be done with it first.
    Write("art/a.svg", RedSvg(2048, 2048));
    Write("art/b.svg", RedSvg(7, 7));
    // Must come before StartPreparing, or a worker could begin on b at once.
    ArtCache::PauseBackground(true);
    EXPECT_EQ(ArtCache::StartPreparing((root_ / "content").string()), 2);
    Assets::SetLoadPixels(true);
    std::string error;
    auto a = Assets::LoadSprite("art/a.svg", error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a->width, 2048) << "the size is known before any pixel";
    // Asking for pixels brings this one job forward and waits for it, although the background is
    // still paused.
    ASSERT_TRUE(a->texture->HasPixels());
    EXPECT_EQ(a->texture->Pixels()[0], 255);
    EXPECT_FALSE(fs::exists(CachePath("art/b.svg"))) << "held back";
    // The pause is not lifted here: finishing has to run the held-back jobs all the same.
    ArtCache::FinishPreparing();
    EXPECT_TRUE(fs::exists(CachePath("art/b.svg"))) << "finished before the game closes";
}

// Ending the game needs the PNGs for the next start, but no one will look at pixels any more.
// DropDecoding therefore ends a job that only decodes and leaves a job that also rasterises with
// just that half.
TEST_F(Art, AtTheCloseNoPixelsAreDecodedButEveryPngIsMade) {
    std::string error, png = (root_ / "cache" / "made.png").string();
    fs::create_directories(root_ / "cache");
    // Puts a valid PNG in place, so the decode-only job would succeed if it were run.
    ASSERT_TRUE(ArtCache::Rasterise(Write("art/a.svg", RedSvg(4, 4)), png, 4, 4, error)) << error;
    // Held back, both: one would only decode, the other rasterises first.
    ArtPool& pool = ArtPool::Get();
    // Paused before anything is submitted, so that neither job can start before DropDecoding is
    // called.
    pool.PauseBackground(true);
    auto decodeOnly = std::make_shared<ArtJob>();
    decodeOnly->png = png;
    decodeOnly->width = decodeOnly->height = 4;
    decodeOnly->decode = true;
    auto both = std::make_shared<ArtJob>();
    both->svg = Write("art/b.svg", RedSvg(5, 5));
    both->png = CachePath("art/b.svg");
    both->width = both->height = 5;
    both->rasterise = both->decode = true;
    // The `false` places both jobs among the background work that the pause holds back.
    pool.Submit(decodeOnly, false);
    pool.Submit(both, false);
    pool.DropDecoding();
    EXPECT_TRUE(pool.Done(decodeOnly)) << "ended at once";
    // Lifted so that the remaining job can run; the wait after it returns once the PNG is made.
    pool.PauseBackground(false);
    pool.Wait(both);
    EXPECT_TRUE(decodeOnly->rgba.empty()) << "not decoded";
    EXPECT_TRUE(both->ok) << both->error;
    EXPECT_TRUE(fs::exists(both->png)) << "rasterised all the same";
    EXPECT_TRUE(both->rgba.empty()) << "but not decoded";
}

// The close waits for PNGs only: pixels a texture took already are not decoded a second time
// for nobody, though a texture that asks for them again gets them.
TEST_F(Art, AtTheCloseTakenPixelsAreNotDecodedAgain) {
    // Uses one job throughout, in three stages: decoded, emptied as by a texture, then asked for
    // again.
    std::string error, png = (root_ / "cache" / "taken.png").string();
    fs::create_directories(root_ / "cache");
    ASSERT_TRUE(ArtCache::Rasterise(Write("art/a.svg", RedSvg(4, 4)), png, 4, 4, error)) << error;
    ArtPool& pool = ArtPool::Get();
    auto job = std::make_shared<ArtJob>();
    job->png = png;
    job->width = job->height = 4;
    job->decode = true;
    pool.Submit(job, true);
    pool.Wait(job);
    // Four bytes for each of 4 by 4 pixels, 64 in all.
    ASSERT_EQ(job->rgba.size(), 4u * 4 * 4);
    job->rgba.clear();  // a texture took them
    // The `false` asks for the PNG only; it exists, so nothing is decoded and `rgba` stays empty.
    pool.Wait(job, false);
    EXPECT_TRUE(job->rgba.empty()) << "only the PNG was waited for";
    pool.Wait(job);
    EXPECT_EQ(job->rgba.size(), 4u * 4 * 4) << "pixels asked for again are decoded again";
}

// Each noted line holds width, height and the PNG's path. The first RememberFirstFrame call closes
// the list: b gets its pixels after it, and the second call must not add b.
TEST_F(Art, ThePixelsTheFirstFrameTookAreNotedForTheNextStart) {
    Write("art/a.svg", RedSvg(4, 4));
    Write("art/b.svg", RedSvg(6, 6));
    Assets::SetLoadPixels(true);
    std::string error;
    auto a = Assets::LoadSprite("art/a.svg", error);
    ASSERT_NE(a, nullptr) << error;
    ASSERT_TRUE(a->texture->HasPixels());  // drawn in the first frame
    ArtCache::RememberFirstFrame();
    auto b = Assets::LoadSprite("art/b.svg", error);
    ASSERT_NE(b, nullptr) << error;
    ASSERT_TRUE(b->texture->HasPixels());  // drawn later
    ArtCache::RememberFirstFrame();
    std::ifstream in(root_ / "cache" / "first-frame-art.txt");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "4 4 " + CachePath("art/a.svg") + "\n");
}

TEST_F(Art, NotedPixelsOfAnotherSizeThanTheArtAreNotUsed) {
    // The cached PNG of a 5×5 picture is a 4×4 one, and the note says so: the picture is
    // rasterised again rather than drawn from it.
    std::string error;
    // CachePath hashes this 5 by 5 text, and the 4 by 4 picture is then rasterised to that very
    // path, so name and content disagree.
    Write("art/a.svg", RedSvg(5, 5));
    std::string png = CachePath("art/a.svg");
    fs::create_directories(root_ / "cache");
    ASSERT_TRUE(ArtCache::Rasterise(Write("art/small.svg", RedSvg(4, 4)), png, 4, 4, error));
    std::ofstream(root_ / "cache" / "first-frame-art.txt") << "4 4 " << png << "\n";
    // Comes after the note is written, so the preparing finds the mismatched entry in place.
    ArtCache::StartPreparing((root_ / "content").string());
    Assets::SetLoadPixels(true);
    auto a = Assets::LoadSprite("art/a.svg", error);
    ASSERT_NE(a, nullptr) << error;
    ASSERT_TRUE(a->texture->HasPixels());
    // 5 * 5 * 4 = 100 bytes; the noted picture would have given 64.
    EXPECT_EQ(a->texture->Pixels().size(), size_t(5 * 5 * 4));
    EXPECT_EQ(a->texture->Pixels()[0], 255);
}

// Returns the number of SVGs looked at, bad ones included: 3. Errors pair the path below the
// content folder with its message and come in path order. The slice is refused because 9 + 9 = 18
// is more than the width of 8.
TEST_F(Art, ValidatingAFolderListsEveryBadSvg) {
    Write("art/good.svg", RedSvg(8, 8));
    Write("art/sub/nosize.svg", "<svg></svg>");
    Write("art/slice.svg", RedSvg(8, 8, "data-slice=\"9 0 9 0\""));
    std::vector<std::pair<std::string, std::string>> errors;
    EXPECT_EQ(ArtCache::ValidateFolder((root_ / "content").string(), errors), 3);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].first, "art/slice.svg");
    EXPECT_EQ(errors[1].first, "art/sub/nosize.svg");
}

// The path is built from the name, with its space turned into an underscore, and the hash of the
// text. The same name with other text therefore gets another path, and cannot be mistaken for the
// earlier picture.
TEST_F(Art, GeneratedArtKnowsItsSizeAndIsKeyedByItsText) {
    std::string path = ArtCache::AddGenerated("skin-Sea Side", RedSvg(30, 12));
    EXPECT_EQ(path, "generated/skin-Sea_Side-" + ArtCache::HashKey(RedSvg(30, 12)) + ".svg");
    ASSERT_NE(ArtCache::GeneratedSvg(path), nullptr);
    EXPECT_EQ(*ArtCache::GeneratedSvg(path), RedSvg(30, 12));
    EXPECT_NE(ArtCache::AddGenerated("skin-Sea Side", RedSvg(30, 14)), path);  // other text
    Assets::SetLoadPixels(false);
    std::string error;
    auto s = Assets::LoadSprite(path, error);  // no such file in the content folder
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->width, 30);
    EXPECT_EQ(s->height, 12);
    EXPECT_FALSE(fs::exists(root_ / "cache"));  // sizes need no rasterising
    SpriteInfo layout = GetSpriteInfo(path);    // what the UI lays the sprite out by
    EXPECT_TRUE(layout.found);
    EXPECT_EQ(layout.width, 30);
    EXPECT_EQ(layout.height, 12);
}

// Generated art has no file of its own, so its text is written into the cache under the same hash
// as the PNG, for rsvg-convert to read.
TEST_F(Art, GeneratedArtIsRasterisedBesideItsTextOnceAndDrawn) {
    std::string path = ArtCache::AddGenerated("thumb", RedSvg(6, 4));
    std::string key = ArtCache::HashKey(RedSvg(6, 4));
    std::vector<std::string> errors;
    EXPECT_EQ(ArtCache::PrepareGenerated(errors), 1);
    EXPECT_EQ(ArtCache::PrepareGenerated(errors), 0);  // cached now
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::exists(root_ / "cache" / (key + ".png")));
    EXPECT_TRUE(fs::exists(root_ / "cache" / (key + ".svg")));  // what rsvg-convert read
    Assets::SetLoadPixels(true);
    std::string error;
    auto s = Assets::LoadSprite(path, error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_TRUE(s->texture->HasPixels());
    EXPECT_EQ(s->texture->Pixels()[0], 255);
    EXPECT_EQ(s->texture->Pixels()[1], 0);
}

// The count of 2 is one file from the folder and one generated picture.
TEST_F(Art, StartingUpQueuesTheGeneratedArtWithTheFolders) {
    Write("art/red.svg", RedSvg(8, 4));
    ArtCache::AddGenerated("thumb", RedSvg(5, 5));
    EXPECT_EQ(ArtCache::StartPreparing((root_ / "content").string()), 2);
    ArtCache::FinishPreparing();
    EXPECT_TRUE(fs::exists(root_ / "cache" / (ArtCache::HashKey(RedSvg(5, 5)) + ".png")));
}

// Baking goes to the folder passed in and leaves the configured cache untouched, not even created.
TEST_F(Art, BakingGeneratedArtWritesIntoTheGivenFolderOnly) {
    ArtCache::AddGenerated("thumb", RedSvg(5, 5));
    std::vector<std::string> errors;
    EXPECT_EQ(ArtCache::BakeGenerated((root_ / "baked").string(), errors), 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::exists(root_ / "baked" / (ArtCache::HashKey(RedSvg(5, 5)) + ".png")));
    EXPECT_FALSE(fs::exists(root_ / "cache"));
    // Empties the list of generated art; the PNGs already baked are a separate matter.
    ArtCache::ClearGenerated();
    EXPECT_TRUE(ArtCache::GeneratedPaths().empty());
}

// The error carries the generated path, because the hash-named file that the rasteriser read would
// tell nobody which picture it was.
TEST_F(Art, GeneratedArtRsvgCannotDrawIsAnErrorNamingIt) {
    std::string path =
        ArtCache::AddGenerated("broken", "<svg width=\"4\" height=\"4\"><circle</svg>");
    std::vector<std::string> errors;
    EXPECT_EQ(ArtCache::PrepareGenerated(errors), -1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("rsvg-convert could not rasterise"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("(generated art " + path + ")"), std::string::npos) << errors[0];
}

// Art that comes out with nothing in it is an error naming the file, never a silent
// transparent square; only an SVG that holds nothing at all is meant to be empty.
TEST_F(Art, ArtThatRasterisesBlankIsAnErrorNamingIt) {
    // Left open after the size, so that each case can end the root tag in its own way.
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"";
    // The last two cases hold a rectangle that draws nothing, by zero opacity or by lying at x =
    // 20 in a picture 8 wide. They must fail, while a root with no children at all may come out
    // blank.
    struct Case {
        const char* name;
        std::string svg;
        const char* error;  // nullptr: rasterised
    } cases[] = {
        {"drawn", RedSvg(8, 8), nullptr},
        {"empty root", open + "></svg>", nullptr},
        {"self-closed root", open + "/>", nullptr},
        {"invisible fill", open + "><rect width=\"8\" height=\"8\" fill-opacity=\"0\"/></svg>",
         "rasterised blank"},
        {"outside the view", open + "><rect x=\"20\" width=\"8\" height=\"8\"/></svg>",
         "rasterised blank"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string svg = Write(std::string("art/") + c.name + ".svg", c.svg);
        std::string png = (root_ / "out.png").string(), error;
        // All cases write to one path, so the PNG of an earlier success has to go before the next
        // check for its existence.
        fs::remove(png);
        EXPECT_EQ(ArtCache::Rasterise(svg, png, 8, 8, error), c.error == nullptr) << error;
        // A refused picture leaves no PNG behind, which a later start would otherwise find and
        // draw.
        EXPECT_EQ(fs::exists(png), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find(svg), std::string::npos) << error;
        }
    }
}

// On a machine without librsvg's SVG image loader (librsvg2-common), rsvg-convert draws a
// picture embedded as data:image/svg+xml as nothing and still succeeds. An empty list of
// loaders makes this machine such a one for this process's rasteriser.
TEST_F(Art, EmbeddedPicturesWithoutTheSvgImageLoaderAreAnErrorNamingTheFile) {
    fs::path none = root_ / "no-loaders.cache";
    std::ofstream(none) << "";
    // gdk-pixbuf reads its list of loaders from the file named here. The setting holds for the
    // whole process and is passed on to rsvg-convert, so it must be unset before other tests
    // rasterise embedded pictures.
    ASSERT_EQ(::setenv("GDK_PIXBUF_MODULE_FILE", none.c_str(), 1), 0);
    // A frame around the picture, so the result is not blank as a whole.
    std::string svg = Write(
        "art/thumb.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
        "<rect width=\"8\" height=\"1\" fill=\"#00f\"/><image y=\"2\" width=\"8\" height=\"6\" "
        "href=\"data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdp"
        "ZHRoPSI0IiBoZWlnaHQ9IjQiPjxyZWN0IHdpZHRoPSI0IiBoZWlnaHQ9IjQiIGZpbGw9IiNmMDAiLz48L3N2Zz4=\""
        "/></svg>");
    std::string error, png = (root_ / "thumb.png").string();
    // rsvg-convert itself reports success here, so the failure has to come from Rasterise's own
    // check, and the frame means a test for a blank result would not be enough.
    EXPECT_FALSE(ArtCache::Rasterise(svg, png, 8, 8, error));
    EXPECT_FALSE(fs::exists(png));
    EXPECT_NE(error.find(svg), std::string::npos) << error;
    EXPECT_NE(error.find("librsvg2-common"), std::string::npos) << error;
    // Art without embedded pictures does not need the loader.
    EXPECT_TRUE(ArtCache::Rasterise(Write("art/red.svg", RedSvg(8, 8)), png, 8, 8, error)) << error;
    ::unsetenv("GDK_PIXBUF_MODULE_FILE");
}

// The build's cache is searched as read-only, so a result of 0 means that each shipped SVG already
// has its PNG there. An SVG edited without rebuilding the cache has a new hash and would raise the
// count.
TEST_F(Art, TheShippedArtIsInTheBuildCache) {
    ArtCache::Configure({ArtCache::BuildCacheDir()}, (root_ / "cache").string());
    std::vector<std::string> errors;
    EXPECT_EQ(ArtCache::PrepareFolder(std::string(WORDHOOK_SOURCE_DIR) + "/content", errors), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(fs::exists(root_ / "cache"));
}

}  // namespace
}  // namespace wh
