// Which content and art cache a binary reads, from where it sits and what lies around it.
#include "app/GameApp.h"
#include "engine/assets/ArtCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace wordhook;

namespace {

struct Case {
    const char* name;
    const char* exe;                 ///< the binary, relative to the fake root
    std::vector<const char*> files;  ///< files laid out under the root
    bool installed;
};

// Lays out `files` under a fresh root and asks where the binary at `exe` finds its files.
ShippedFiles Resolve(const Case& c, fs::path& root) {
    root = fs::path(std::getenv("XDG_DATA_HOME")) / c.name;
    fs::remove_all(root);
    for (const char* f : c.files) {
        fs::create_directories((root / f).parent_path());
        std::ofstream(root / f) << "x\n";
    }
    return ShippedFilesFor((root / c.exe).string());
}

}  // namespace

TEST(ShippedFiles, InstalledOnlyFromAMarkedPrefixAndItsBinFolder) {
    const Case cases[] = {
        {"marked_prefix",
         "bin/wordhook",
         {"bin/wordhook", "share/wordhook/installed", "share/wordhook/content/stages.json"},
         true},
        {"build_tree_beside_an_install",
         "app/wordhook",
         {"app/wordhook", "bin/wordhook", "share/wordhook/installed",
          "share/wordhook/content/stages.json"},
         false},
        {"content_without_marker",
         "bin/wordhook",
         {"bin/wordhook", "share/wordhook/content/stages.json"},
         false},
        {"marker_one_level_up",
         "usr/bin/wordhook",
         {"usr/bin/wordhook", "share/wordhook/installed"},
         false},
        {"unpacked_package",
         "usr/bin/wordhook",
         {"usr/bin/wordhook", "usr/share/wordhook/installed"},
         true},
    };
    for (const Case& c : cases) {
        fs::path root;
        ShippedFiles got = Resolve(c, root);
        EXPECT_EQ(got.installed, c.installed) << c.name;
        fs::path share = fs::path(c.exe).parent_path().parent_path() / "share/wordhook";
        if (c.installed) {
            EXPECT_EQ(got.contentDir, (root / share / "content").string()) << c.name;
            EXPECT_EQ(got.artCacheDir, (root / share / "art-cache").string()) << c.name;
        } else {
            EXPECT_EQ(got.contentDir, (fs::path(WORDHOOK_SOURCE_DIR) / "content").string())
                << c.name;
            EXPECT_EQ(got.artCacheDir, wh::ArtCache::BuildCacheDir()) << c.name;
        }
    }
}
