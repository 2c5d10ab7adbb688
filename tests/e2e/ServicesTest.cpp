// The real game, headless, with our local ad network, remote configuration and analytics
// store: start-up events reach the store and `wordhook analytics export` prints them.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using nlohmann::json;
using whtest::RunWordhook;
namespace fs = std::filesystem;

namespace {

// Follows events and settings through separate runs of the binary that share nothing but a data
// folder or a content folder. A headless run writes its record and events under --data-dir, and
// later `analytics export` or `prefs get` processes read them back from there. Lines turns the
// printed lines into JSON, one value a line, and ContentCopy supplies settings that a test may
// spoil. The order of runs matters wherever a test counts events or sessions.
std::vector<json> Lines(const whtest::ProcessResult& r) {
    std::vector<json> out;
    for (auto& l : r.lines) out.push_back(json::parse(l));
    return out;
}

// A copy of the shipped content whose settings can be changed.
std::string ContentCopy(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir = whtest::TempDir(name);
    fs::copy(WORDHOOK_SOURCE_DIR "/content", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    json s = json::parse(std::ifstream(dir / "settings.json"));
    // The edit works on the parsed settings before they are written back, so a test changes one
    // field and the rest stays as shipped.
    edit(s);
    std::ofstream(dir / "settings.json") << s.dump(2);
    return dir.string();
}

TEST(Services, StartUpEventsReachTheStoreAndTheExport) {
    std::string data = whtest::TempDir("data");
    // The first state is taken after three frames, the second after 1.5 more seconds. The script
    // puts the ad loading time between the two, so that the ads are not ready in one and ready in
    // the other.
    auto r = RunWordhook({"--headless", "--data-dir", data, "--script", "-"},
                         "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n"
                         "{\"cmd\":\"wait\",\"seconds\":1.5}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto st = Lines(r);
    ASSERT_EQ(st.size(), 2u);
    // Parameters are an array of [name, value] pairs rather than an object, so their order is
    // compared as well.
    EXPECT_EQ(st[0]["events"], json::parse(R"([
        {"name":"af_registration_method","params":[["af_registration_method","FirstStartUp"]]},
        {"name":"af_login","params":[]}])"));
    EXPECT_EQ(st[0]["ads"]["skipCounts"]["InterstitialRetry"]["skipNum"], 2)
        << "the shipped remote configuration is applied";
    EXPECT_EQ(st[0]["ads"]["ready"]["rewarded"], false);
    EXPECT_EQ(st[1]["ads"]["ready"]["rewarded"], true) << "loaded after the configured latency";
    EXPECT_EQ(st[1]["ads"]["ready"]["interstitial"], true);
    // Reading the state hands over the events gathered since the last one, so the second state has
    // none although the store keeps both.
    EXPECT_TRUE(st[1]["events"].empty()) << "events are reported once";
    json settings = json::parse(std::ifstream(WORDHOOK_SOURCE_DIR "/content/settings.json"));
    EXPECT_EQ(r.err.find(settings["ads"]["sdkKey"].get<std::string>()), std::string::npos)
        << "the SDK key never reaches the log";

    // A new process opens the store after the game has exited, so what it prints must have reached
    // the disk.
    auto e = RunWordhook({"analytics", "export", "--data-dir", data});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    auto events = Lines(e);
    ASSERT_EQ(events.size(), 2u) << e.out;
    EXPECT_EQ(events[1]["name"], "af_login");
    // Numbering starts at 1 and follows the order of reporting, so the second event carries 2.
    EXPECT_EQ(events[1]["seq"], 2);
    EXPECT_EQ(events[1]["session"], 1);
    EXPECT_TRUE(events[1]["time"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(events[0]["params"], json::parse(R"([["af_registration_method","FirstStartUp"]])"));
}

TEST(Services, ASecondStartUpOnlyLogsInWithTheSameUserId) {
    std::string data = whtest::TempDir("data2");
    const std::string script = "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n";
    auto first = RunWordhook({"--headless", "--data-dir", data, "--script", "-"}, script);
    // Read between the two runs: the second run finds this id already stored and must leave it
    // alone.
    auto id1 = RunWordhook({"prefs", "get", "USER_ID", "--data-dir", data});
    auto second = RunWordhook({"--headless", "--data-dir", data, "--script", "-"}, script);
    auto id2 = RunWordhook({"prefs", "get", "USER_ID", "--data-dir", data});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Without af_registration_method, since the record of the first run is there. Both runs must
    // therefore use the same data folder.
    EXPECT_EQ(Lines(second)[0]["events"], json::parse(R"([{"name":"af_login","params":[]}])"));
    ASSERT_EQ(id1.exitCode, 0) << id1.err;
    std::string id = json::parse(id1.out)["value"];
    EXPECT_EQ(json::parse(id2.out)["value"], id);
    // The id is 32 characters of lowercase hexadecimal, without dashes or braces.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    auto events = Lines(RunWordhook({"analytics", "export", "--data-dir", data}));
    // Two events from the first run and one from the second; the store appends across runs, so the
    // new login is at index 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["name"], "af_login");
    EXPECT_EQ(events[2]["session"], 2) << "a new run is a new session";
}

TEST(Services, RemoteSkipNumbersComeFromTheConfiguredSource) {
    std::string content =
        ContentCopy("content-rc", [](json& s) { s["remoteConfig"]["source"] = "rc-test.json"; });
    // The source is a bare file name, looked up in the content folder, so the file has to be there
    // before the game starts. One value is a number and the other is not, which shows that a bad
    // value does not cost the good one.
    std::ofstream(fs::path(content) / "rc-test.json")
        << R"({"ad_skip_num_retry": 3, "ad_skip_num_skip": "x"})";
    auto r = RunWordhook({"--headless", "--content", content, "--script", "-"},
                         "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto st = Lines(r)[0];
    auto& log = st["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "[info] SetAdSkipCount : InterstitialRetry, 3"),
              log.end())
        << log;
    EXPECT_EQ(st["ads"]["skipCounts"]["InterstitialSkip"]["skipNum"], 1)
        << "a value that is not a number keeps the default";
}

TEST(Services, ABadSettingStopsStartUpAndNamesTheField) {
    // 2 is outside what the setting accepts, and start-up refuses it instead of clamping it.
    std::string content = ContentCopy("content-bad", [](json& s) { s["ads"]["fillRate"] = 2; });
    auto r =
        RunWordhook({"--headless", "--content", content, "--script", "-"}, "{\"cmd\":\"state\"}\n");
    EXPECT_EQ(r.exitCode, 1);
    // The refusal comes before the script is served: `state` gets no answer, and the message goes
    // to stderr.
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("ads.fillRate"), std::string::npos) << r.err;
}

TEST(Services, AnUnopenableStoreLeavesTheGameRunning) {
    std::string data = whtest::TempDir("data-bad");
    // A directory where the database file belongs makes opening it fail, whatever rights the test
    // runs with.
    fs::create_directories(fs::path(data) / "analytics.sqlite");
    auto r = RunWordhook({"--headless", "--data-dir", data, "--script", "-"},
                         "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto st = Lines(r)[0];
    // The start-up events do not appear in the state when the store could not be opened, though
    // the game itself plays on.
    EXPECT_TRUE(st["events"].empty());
    bool said = false;
    for (auto& l : st["log"])
        said = said || l.get<std::string>().find("Could not resolve all analytics dependencies") !=
                           std::string::npos;
    EXPECT_TRUE(said) << st["log"];
    auto e = RunWordhook({"analytics", "export", "--data-dir", data});
    // The same broken store that the game tolerates is an error for the export, which has nothing
    // else to do.
    EXPECT_EQ(e.exitCode, 1);
    EXPECT_FALSE(e.err.empty());
}

}  // namespace
