// The derived cache through the real game: a start with an extra library preloaded into it
// reads what the last start wrote (nothing in the cache is written again), and a change of
// the content makes the check run again and store its verdict (and the thumbnails made from
// the content) beside the old ones.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each cache file with its size and write time: any write shows.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& dir) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
    for (auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = {e.file_size(), e.last_write_time()};
    return out;
}

TEST(DerivedCacheE2E, AnExtraPreloadedLibraryReadsTheCacheAndChangedContentWritesAnew) {
    fs::path root = whtest::ContentCopy("derived"), content = root / "content";
    fs::path cache = root / "cache", mine = cache / "wordhook";
    auto start = [&](std::vector<std::string> env) {
        env.push_back("XDG_CACHE_HOME=" + cache.string());
        return whtest::RunWordhook({"--headless", "--script", "-", "--content", content.string(),
                                    "--data-dir", (root / "data").string()},
                                   "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"state\"}\n", env);
    };
    auto first = start({});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto filled = Snapshot(mine);
    ASSERT_GE(filled.size(), 2u) << "the content verdict and the letters";

    // A harmless system library the game never loads itself.
    auto preloaded = start({"LD_PRELOAD=libanl.so.1"});
    ASSERT_EQ(preloaded.exitCode, 0) << preloaded.err;
    EXPECT_EQ(preloaded.err.find("LD_PRELOAD"), std::string::npos) << "the library was found";
    EXPECT_EQ(Snapshot(mine), filled) << "everything was read from the cache, nothing written";

    nlohmann::json settings = nlohmann::json::parse(std::ifstream(content / "settings.json"));
    settings["dataRecords"][0]["bingoLine"] = 60;
    std::ofstream(content / "settings.json", std::ios::trunc) << settings.dump(2);
    auto changed = start({});
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    std::vector<std::string> written;
    for (auto& [name, stamp] : Snapshot(mine)) {
        auto was = filled.find(name);
        if (was == filled.end())
            written.push_back(name.substr(0, name.find('-')));
        else
            EXPECT_EQ(stamp, was->second) << name << " is kept as it was";
    }
    // The verdict and the generated thumbnails follow the content, the letters the font.
    EXPECT_EQ(written, (std::vector<std::string>{"content", "thumbnails"}));
    EXPECT_EQ(Snapshot(mine).size(), filled.size() + 2) << "beside the old content's";
}

}  // namespace
