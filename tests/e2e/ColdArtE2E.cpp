// A cold art cache through the real binary: a --content copy whose SVGs no cache holds is
// rasterised in the background while the game runs; when it closes, every SVG has its PNG,
// byte for byte what rsvg-convert makes of it one file after another, and the one SVG that
// cannot be rasterised is reported once, by its file.
#include "tests/support/Process.h"

#include "engine/assets/ArtCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ColdArt, AContentCopyIsRasterisedWhileTheGameRunsAndMatchesASerialRun) {
    fs::path root = whtest::ContentCopy("cold-art");
    fs::path content = root / "content", cache = root / "cache", serial = root / "serial";
    // The same pictures in other bytes: neither the build's cache nor any other holds them.
    std::vector<fs::path> svgs;
    for (auto& e : fs::recursive_directory_iterator(content))
        if (e.path().extension() == ".svg") svgs.push_back(e.path());
    for (auto& svg : svgs) std::ofstream(svg, std::ios::app) << "\n<!-- a copy -->\n";
    // One SVG that passes the content check (its root element is sound) but cannot be drawn.
    const fs::path broken = content / "art" / "patterns" / "dots.svg";
    std::ofstream(broken, std::ios::trunc) << "<svg width=\"128\" height=\"128\"><circle</svg>";

    auto run = whtest::RunOverContentCopy(root.string(),
                                          "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_EQ(Occurrences(run.err, "rsvg-convert could not rasterise " + broken.string()), 1u)
        << run.err;

    fs::create_directories(serial);
    wh::ArtCache::Configure({}, serial.string());
    size_t compared = 0;
    for (auto& svg : svgs) {
        if (svg == broken) continue;
        std::string name = wh::ArtCache::HashKey(Bytes(svg)) + ".png", error;
        wh::SvgInfo info;
        ASSERT_TRUE(wh::ArtCache::ReadSvgInfo(svg.string(), info, error)) << error;
        ASSERT_TRUE(wh::ArtCache::Rasterise(svg.string(), (serial / name).string(), info.width,
                                            info.height, error))
            << error;
        fs::path made = cache / "wordhook" / name;
        ASSERT_TRUE(fs::exists(made)) << svg;
        EXPECT_EQ(Bytes(made), Bytes(serial / name)) << svg;
        ++compared;
    }
    EXPECT_GT(compared, 100u);
    for (auto& e : fs::directory_iterator(cache / "wordhook"))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << "left over: " << e.path();
}

}  // namespace
