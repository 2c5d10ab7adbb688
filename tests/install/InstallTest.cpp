// The game as a player gets it: installed into a prefix with `cmake --install`, or packaged
// with cpack and unpacked, then started from a folder outside the source tree.
#include "tests/install/InstallSupport.h"

#include "engine/assets/ArtCache.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace whtest;

namespace {

// Reads `key=` from the desktop entry; empty when absent.
std::string DesktopKey(const fs::path& entry, const std::string& key) {
    std::ifstream in(entry);
    // Only a match at position 0 counts, and the first such line wins. With key "Exec" the line
    // "Exec=wordhook" gives substr(5), "wordhook", while "TryExec=..." is passed over. A file that
    // cannot be opened yields no lines, so it gives the same empty string as a missing key.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

// The package names of a Depends field, without versions or alternatives.
std::set<std::string> DependsNames(const std::string& field) {
    std::set<std::string> names;
    std::istringstream in(field);
    for (std::string item; std::getline(in, item, ',');) {
        std::istringstream words(item);
        std::string name;
        // The first word of an item is the package, so "libc6 (>= 2.34), libfoo | libbar" gives
        // {libc6, libfoo}. `>>` skips the blank after a comma, and an item of blanks alone adds
        // nothing.
        if (words >> name) names.insert(name);
    }
    return names;
}

}  // namespace

TEST(Install, InstalledGameStartsOnTheLogoFromAnotherFolder) {
    fs::path prefix = InstallTo("prefix");
    ExpectLogoStart(StartHeadless(prefix / "bin/wordhook"));
}

TEST(Install, InstalledGameReadsTheContentOfItsPrefix) {
    fs::path prefix = InstallTo("prefix");
    fs::path content = prefix / "share/wordhook/content";
    // The temporary stream dies at the end of this statement, which writes and closes the file
    // before the game starts. A lone "{" is cut-off JSON and cannot parse.
    std::ofstream(content / "stages.json", std::ios::trunc) << "{";
    auto r = StartHeadless(prefix / "bin/wordhook");
    EXPECT_EQ(r.exitCode, 1) << "a broken installed copy must stop the start, whatever the source";
    // The path in the message shows which content folder was read; exit code 1 alone could come
    // from another failure.
    EXPECT_NE(r.err.find("content error(s) in " + content.string()), std::string::npos) << r.err;
}

TEST(Install, InstalledArtCacheHoldsEveryShippedSvg) {
    fs::path prefix = InstallTo("prefix");
    fs::path cache = prefix / "share/wordhook/art-cache";
    int svgs = 0;
    for (auto& e : fs::recursive_directory_iterator(prefix / "share/wordhook/content")) {
        if (e.path().extension() != ".svg") continue;
        ++svgs;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The key comes from the installed file's bytes, not from its name, so a cache filled from
        // different SVG text fails here.
        EXPECT_TRUE(fs::exists(cache / (wh::ArtCache::HashKey(bytes.str()) + ".png"))) << e.path();
    }
    // With no SVG at all the loop checks nothing, so an empty content folder has to fail here.
    EXPECT_GT(svgs, 0);
}

TEST(Install, DesktopEntryValidatesAndNamesTheInstalledBinaryAndIcon) {
    fs::path prefix = InstallTo("prefix");
    fs::path entry = prefix / "share/applications/wordhook.desktop";
    auto v = RunProcess("/usr/bin/desktop-file-validate", {entry.string()});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_TRUE(fs::exists(prefix / "bin" / DesktopKey(entry, "Exec")));
    std::string icon = DesktopKey(entry, "Icon");
    fs::path hicolor = prefix / "share/icons/hicolor";
    EXPECT_TRUE(fs::exists(hicolor / "scalable/apps" / (icon + ".svg")));
    for (int size : {48, 64, 128, 256}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        // Size 48 reads hicolor/48x48/apps/<icon>.png and wants {48, 48}. PngSize gives {0, 0} for
        // a file that is no PNG, so one comparison covers both format and size.
        EXPECT_EQ(PngSize(hicolor / dir / "apps" / (icon + ".png")), std::make_pair(size, size))
            << dir;
    }
}

TEST(Package, UnpackedPackageStartsOnTheLogo) {
    fs::path deb = BuildPackage();
    fs::path root = TempDir("root");
    auto x = RunProcess("/usr/bin/dpkg-deb", {"-x", deb.string(), root.string()});
    // ASSERT ends the test here: without an unpacked tree there is no binary to start.
    ASSERT_EQ(x.exitCode, 0) << x.err;
    ExpectLogoStart(StartHeadless(root / "usr/bin/wordhook"));
    EXPECT_TRUE(fs::exists(root / "usr/share/applications/wordhook.desktop"));
}

TEST(Package, DependsNamesThePackageOfEveryLinkedLibrary) {
#if defined(__SANITIZE_ADDRESS__)
    // GTEST_SKIP returns from the test body, so the package is not even built.
    GTEST_SKIP() << "a sanitizer build links its runtime, which no package we ship depends on";
#endif
    fs::path deb = BuildPackage();
    auto f = RunProcess("/usr/bin/dpkg-deb", {"-f", deb.string(), "Depends"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    std::set<std::string> depends = DependsNames(f.out);
    fs::path root = TempDir("root");
    ASSERT_EQ(RunProcess("/usr/bin/dpkg-deb", {"-x", deb.string(), root.string()}).exitCode, 0);
    auto linked = LinkedLibraryPackages(root / "usr/bin/wordhook");
    // A floor on the count keeps the loop below from passing on an empty list.
    EXPECT_GE(linked.size(), 5u) << "libepoxy, FreeType, SQLite, fmt, Box2D";
    for (auto& [lib, package] : linked)
        EXPECT_EQ(depends.count(package), 1u)
            << lib << " comes from " << package << ", missing from Depends: " << f.out;
    // Opened only when a run needs them (a remote address, a window), but needed all the same.
    auto opened = OpenedLibraryPackages(root / "usr/bin/wordhook");
    // A soname the binary does not name comes back with "(… not in exe)" as its package, which no
    // Depends entry matches, so the loop below reports it.
    EXPECT_EQ(opened.size(), 2u) << "libcurl, SDL2";
    for (auto& [lib, package] : opened)
        EXPECT_EQ(depends.count(package), 1u) << lib << " (opened when needed) comes from "
                                              << package << ", missing from Depends: " << f.out;
    // Neither library list is asked for these, so they are named by hand.
    for (const char* run : {"fonts-dejavu-core", "librsvg2-bin", "librsvg2-common"})
        EXPECT_EQ(depends.count(run), 1u) << run << " missing from Depends: " << f.out;
}
