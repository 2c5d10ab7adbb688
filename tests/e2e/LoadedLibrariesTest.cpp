// What the real game maps: a headless run loads neither the HTTP client nor SDL (whose
// Debian build pulls in X11, Wayland and PulseAudio), read from the running game's
// /proc/<pid>/maps once it has answered; a remote address in the settings still fetches, and
// only then is libcurl mapped.
#include "tests/engine/services/TinyHttpServer.h"
#include "tests/support/PipedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The file names of the shared objects the process maps.
std::set<std::string> MappedLibraries(int pid) {
    std::set<std::string> out;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string name = fs::path(line.substr(slash)).filename().string();
        if (name.find(".so") != std::string::npos) out.insert(name);
    }
    return out;
}

// The first mapped library whose name starts with one of `prefixes`, or "".
std::string FirstOf(const std::set<std::string>& libs,
                    std::initializer_list<const char*> prefixes) {
    for (auto& lib : libs)
        for (const char* p : prefixes)
            if (lib.rfind(p, 0) == 0) return lib;
    return {};
}

const std::initializer_list<const char*> WINDOW_LIBRARIES = {
    "libSDL2", "libX11", "libxcb", "libwayland", "libpulse", "libasound", "libdecor"};
const std::initializer_list<const char*> HTTP_LIBRARIES = {"libcurl", "libgnutls", "libssl",
                                                           "libkrb5", "libldap"};

// The shipped content with the remote configuration read from `source`.
std::string ContentWithRemoteSource(const std::string& source) {
    fs::path root = whtest::ContentCopy("remote-source"), content = root / "content";
    json s = json::parse(std::ifstream(content / "settings.json"));
    s["remoteConfig"]["source"] = source;
    std::ofstream(content / "settings.json", std::ios::trunc) << s.dump(2);
    return content.string();
}

TEST(LoadedLibraries, AHeadlessRunMapsNeitherTheHttpClientNorSdl) {
    whtest::PipedGame game(whtest::TempDir("data"));
    ASSERT_TRUE(game.Started());
    json st = game.StateAfter({R"({"cmd":"frames","n":2})"});
    ASSERT_TRUE(st.is_object()) << "the game ended before its first state";
    auto libs = MappedLibraries(game.Pid());
    ASSERT_NE(FirstOf(libs, {"libsqlite3"}), "") << "the maps were read: the store is mapped";
    EXPECT_EQ(FirstOf(libs, WINDOW_LIBRARIES), "") << "no window, no SDL";
    EXPECT_EQ(FirstOf(libs, HTTP_LIBRARIES), "") << "no remote address, no HTTP client";
    EXPECT_LE(libs.size(), 40u);
    EXPECT_EQ(game.Finish(), 0);
}

TEST(LoadedLibraries, ARemoteAddressIsFetchedWithTheHttpClientOpenedForIt) {
    whtest::TinyHttpServer server(200, R"({"ad_skip_num_retry": 7})");
    std::string content = ContentWithRemoteSource(server.Url("/rc.json"));
    whtest::PipedGame game(whtest::TempDir("data"), {"--content", content});
    ASSERT_TRUE(game.Started());
    json st = game.StateAfter({R"({"cmd":"frames","n":2})"});
    ASSERT_TRUE(st.is_object()) << "the game ended before its first state";
    EXPECT_EQ(st["ads"]["skipCounts"]["InterstitialRetry"]["skipNum"], 7) << st["ads"].dump();
    auto libs = MappedLibraries(game.Pid());
    EXPECT_NE(FirstOf(libs, {"libcurl"}), "") << "fetched over libcurl";
    EXPECT_EQ(FirstOf(libs, WINDOW_LIBRARIES), "") << "still no window, no SDL";
    EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
