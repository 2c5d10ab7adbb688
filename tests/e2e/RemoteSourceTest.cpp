// The real game with remote configuration from the sources the settings allow: the check and
// the start-up agree, and a negative skip number, or one written as text, keeps the default.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using nlohmann::json;
using whtest::RunWordhook;
namespace fs = std::filesystem;

namespace {

// Copies the source tree's content folder into the temporary directory for `name`, points
// remoteConfig.source at `source` and returns the copy's path. The bad rc-negative.json is written
// on every call, even when `source` names something else.
std::string ContentWithSource(const std::string& name, const std::string& source) {
    fs::path dir = whtest::TempDir(name);
    fs::copy(WORDHOOK_SOURCE_DIR "/content", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The input stream is a temporary that closes at the end of this statement, before the same
    // file is truncated for writing below.
    json s = json::parse(std::ifstream(dir / "settings.json"));
    s["remoteConfig"]["source"] = source;
    std::ofstream(dir / "settings.json") << s.dump(2);
    // One value is a negative number and the other is text, so a single run meets both refusals.
    std::ofstream(dir / "rc-negative.json")
        << R"({"ad_skip_num_retry": -1, "ad_skip_num_skip": "-4"})";
    return dir.string();
}

TEST(RemoteSource, NegativeOrTextSkipNumbersKeepTheDefaults) {
    struct Case {
        const char* name;
        bool fileAddress;
    } cases[] = {{"a path in the content folder", false}, {"an absolute file address", true}};
    for (auto& c : cases) {
        std::string content = ContentWithSource("rc-neg", "rc-negative.json");
        // The address needs a folder that already exists, so a second copy is made whose source
        // points at the JSON inside the first.
        if (c.fileAddress)
            content = ContentWithSource("rc-neg-file", "file://" + content + "/rc-negative.json");
        auto check = RunWordhook({"content", "check", "--content", content});
        EXPECT_EQ(check.exitCode, 0) << c.name << ": " << check.err;
        auto r = RunWordhook({"--headless", "--content", content, "--script", "-"},
                             "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        // The frames command prints nothing, so the first output line is the state.
        json st = json::parse(r.lines.at(0));
        EXPECT_EQ(st["ads"]["skipCounts"]["InterstitialRetry"]["skipNum"], 2) << c.name;
        EXPECT_EQ(st["ads"]["skipCounts"]["InterstitialSkip"]["skipNum"], 1) << c.name;
        EXPECT_NE(r.err.find("ad_skip_num_retry = -1 is negative"), std::string::npos)
            << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("\"ad_skip_num_skip\" is not a whole number"), std::string::npos)
            << c.name << ": " << r.err;
    }
}

TEST(RemoteSource, ASchemeTheLoaderWouldNotUseIsAContentError) {
    std::string content = ContentWithSource("rc-ftp", "ftp://config.example/rc.json");
    auto check = RunWordhook({"content", "check", "--content", content});
    EXPECT_EQ(check.exitCode, 1);
    // Both streams are joined, so the test holds whichever one carries the message.
    std::string said = check.out + check.err;
    EXPECT_NE(said.find("remoteConfig.source"), std::string::npos) << said;
}

}  // namespace
