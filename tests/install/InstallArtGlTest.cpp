// An installed game that draws pixels takes the shipped art from its own prefix's cache and
// rasterises nothing, even where the build's cache is out of reach or differs.
#include "tests/install/InstallSupport.h"

#include "engine/assets/ArtCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace whtest;

namespace {

std::set<std::string> PngsIn(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".png") out.insert(it->path().filename().string());
    return out;
}

// One offscreen picture from the installed binary, with the user's cache at `cache`.
ProcessResult Screenshot(const fs::path& prefix, const fs::path& cache) {
    fs::path shot = cache.parent_path() / "shot.png";
    return RunProcess((prefix / "bin/wordhook").string(),
                      {"--screenshot", shot.string(), "--frames", "1"}, {},
                      {"XDG_CACHE_HOME=" + cache.string()});
}

}  // namespace

TEST(InstallGl, InstalledGameDrawsFromItsOwnArtCache) {
    fs::path prefix = InstallTo("prefix");
    fs::path cache = TempDir("cache"), installedCache = prefix / "share/wordhook/art-cache";
    auto r = Screenshot(prefix, cache);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PngsIn(cache / "wordhook"), std::set<std::string>{})
        << "every shipped SVG is in the installed cache";

    // The build's cache still has the logo: only a game reading its own cache redraws it.
    std::ifstream logo(prefix / "share/wordhook/content/art/logo.svg", std::ios::binary);
    std::ostringstream bytes;
    bytes << logo.rdbuf();
    std::string taken = wh::ArtCache::HashKey(bytes.str()) + ".png";
    ASSERT_TRUE(fs::exists(installedCache / taken));
    fs::remove(installedCache / taken);
    r = Screenshot(prefix, cache);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PngsIn(cache / "wordhook"), std::set<std::string>{taken});
}
