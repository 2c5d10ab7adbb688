// Remote configuration from a file or an http address, on a worker, bounded by a timeout.
#include "TinyHttpServer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalRemoteConfig.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace wh;
namespace fs = std::filesystem;

namespace {

// Gives each test a started Runtime with one empty scene and a content folder of its own. The
// folder name holds only the process id, so tests run one after another in a process reuse the
// same path; TearDown deletes it so that files from one test cannot feed the next.
class RemoteConfigTest : public ::testing::Test {
  protected:
    Runtime rt;
    fs::path dir;
    void SetUp() override {
        rt.RegisterScene("S", 0, [](Scene&) {});
        rt.Start();
        dir = fs::temp_directory_path() / ("rc-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }

    // Fetches once and returns (success, value of "k" after activation).
    std::pair<bool, int64_t> FetchK(const std::string& source, double timeout = 2) {
        // A new loader per call keeps values activated by an earlier fetch out of the result. The
        // default 7 doubles as the mark for "no usable value", so a test source should never carry
        // 7 as its own number.
        LocalRemoteConfig rc({source, timeout}, dir.string());
        rc.SetDefaults({{"k", 7}});
        int calls = 0;
        bool ok = false;
        rc.Fetch(0, [&](bool s) {
            ++calls;
            ok = s;
        });
        // The one frame has to deliver the callback, even when the source runs into its timeout.
        // The callback writes to locals by reference, so it must not arrive after this function
        // has returned.
        rt.Frame();
        EXPECT_EQ(calls, 1) << "done is called exactly once";
        // Activation runs after a failed fetch too, which is how the callers see that a failure
        // leaves the default in place.
        rc.Activate();
        return {ok, rc.GetInt64("k")};
    }
};

// Success speaks for the document and not for the key: {"k": 2.5} is a readable object, so the
// fetch succeeds while k stays 7, whereas an array or broken text fails as a whole. Whole numbers
// written as 4.0 are taken, and numbers beyond 64 bits are clamped to the nearest limit.
TEST_F(RemoteConfigTest, FileSourcesAndTheirFaultsKeepTheValueInEffect) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        bool ok;
        int64_t k;
    };
    const Case cases[] = {
        {"good.json", R"({"k": 3, "other": 1})", true, 3},
        {"text.json", R"({"k": "12"})", true, 7},  // a text is no number, whatever it spells
        {"float-whole.json", R"({"k": 4.0})", true, 4},
        {"fraction.json", R"({"k": 2.5})", true, 7},
        {"word.json", R"({"k": "many"})", true, 7},
        {"null.json", R"({"k": null})", true, 7},
        {"missing-key.json", R"({"other": 1})", true, 7},
        {"huge.json", R"({"k": 99999999999999999999999})", true, INT64_MAX},
        {"negative.json", R"({"k": -1})", true, -1},  // what a key's number means is its reader's
        {"negative-text.json", R"({"k": "-3"})", true, 7},
        {"most-negative.json", R"({"k": -99999999999999999999999})", true, INT64_MIN},
        {"array.json", "[1,2]", false, 7},
        {"garbage.json", "{not json", false, 7},
        {"empty.json", "", false, 7},
        {"absent.json", nullptr, false, 7},
    };
    for (auto& c : cases) {
        // A null content writes no file, while "" writes an empty one; both must fail, but by
        // different routes.
        if (c.content) Write(c.name, c.content);
        auto [ok, k] = FetchK(c.name);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(k, c.k) << c.name;
    }
}

TEST_F(RemoteConfigTest, UnreadableFileFailsCleanlyWithALogLine) {
    // A folder where the file should be cannot be read, whoever runs the test.
    fs::create_directories(dir / "folder.json");
    // Created ahead of the fetch so that it is in place when the failure is logged.
    LogCapture log;
    auto [ok, k] = FetchK("folder.json");
    EXPECT_FALSE(ok);
    EXPECT_EQ(k, 7);
    EXPECT_TRUE(log.Contains("fetch failed")) << "the failure is logged on the main thread";
}

// A pipe with an open writer and no data gives its reader neither bytes nor an end of file, so
// only the timeout can finish this fetch.
TEST_F(RemoteConfigTest, APipeThatNeverDeliversTimesOut) {
    fs::path fifo = dir / "stuck.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer that holds the pipe open and never writes.
    int holder = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    // The holder is closed only after the fetch. Closing it sooner could show the reader an end of
    // file, and the test would then cover an empty document instead of a stall.
    auto [ok, k] = FetchK("stuck.json", 0.2);
    ::close(holder);
    EXPECT_FALSE(ok);
    EXPECT_EQ(k, 7);
}

TEST_F(RemoteConfigTest, HttpSourceIsFetchedAndASilentServerTimesOut) {
    whtest::TinyHttpServer good(200, R"({"k": 5})");
    EXPECT_EQ(FetchK(good.Url("/config.json")), std::make_pair(true, int64_t(5)));
    whtest::TinyHttpServer notFound(404, "nope");
    EXPECT_EQ(FetchK(notFound.Url()), std::make_pair(false, int64_t(7)));
    // Status 0 makes the server accept the connection and stay silent, so the 0.3 s limit is what
    // ends the fetch.
    whtest::TinyHttpServer silent(0, "");
    LogCapture log;
    EXPECT_EQ(FetchK(silent.Url(), 0.3), std::make_pair(false, int64_t(7)));
    EXPECT_TRUE(log.Contains("timed out"));
    EXPECT_FALSE(log.Contains("127.0.0.1")) << "the address is not logged (it may carry a token)";
}

// Follows two keys through two rounds. The first activation sets k to 1 and j to 2; the second
// document has k as 4 but j as a text, which is no number, so j keeps the 2 and does not fall back
// to its default 8. A key with neither a value nor a default reads as 0.
TEST_F(RemoteConfigTest, ActivateKeepsEarlierValuesForKeysTheNextFetchLacks) {
    Write("a.json", R"({"k": 1, "j": 2})");
    LocalRemoteConfig rc({"a.json", 1}, dir.string());
    rc.SetDefaults({{"k", 7}, {"j", 8}});
    EXPECT_FALSE(rc.Activate()) << "nothing fetched yet";
    rc.Fetch(0, [](bool) {});
    rt.Frame();
    EXPECT_EQ(rc.GetInt64("k"), 7) << "fetched values wait for Activate";
    EXPECT_TRUE(rc.Activate());
    Write("a.json", R"({"k": 4, "j": "x"})");
    rc.Fetch(0, [](bool) {});
    rt.Frame();
    rc.Activate();
    EXPECT_EQ(rc.GetInt64("k"), 4);
    EXPECT_EQ(rc.GetInt64("j"), 2);
    EXPECT_EQ(rc.GetInt64("unknown"), 0);
}

TEST_F(RemoteConfigTest, ASourceTheRuleRefusesIsNeverReadAsAPath) {
    // Files sit where a loader that took these texts for paths would find them.
    fs::create_directories(dir / "ftp:" / "config.example");
    Write("ftp:/config.example/rc.json", R"({"k": 1})");
    Write("rc.json", R"({"k": 2})");
    LogCapture log;
    EXPECT_EQ(FetchK("ftp://config.example/rc.json"), std::make_pair(false, int64_t(7)));
    // The explicit length 12 counts the NUL and the four characters after it. Without it the
    // string would end at "rc.json", which exists here and would be read as 2.
    EXPECT_EQ(FetchK(std::string("rc.json\0.old", 12)), std::make_pair(false, int64_t(7)));
    EXPECT_TRUE(log.Contains("neither an http(s) address nor a file path"));
}

TEST_F(RemoteConfigTest, AFileAddressIsReadFromItsPath) {
    Write("rc.json", R"({"k": 2})");
    // The folder's path begins with a slash, so the address has three in a row and names an
    // absolute path; the next check has two and a bare name.
    EXPECT_EQ(FetchK("file://" + (dir / "rc.json").string()), std::make_pair(true, int64_t(2)));
    EXPECT_EQ(FetchK("FILE://rc.json"), std::make_pair(true, int64_t(2)))
        << "relative to the content folder, like a plain path";
}

TEST_F(RemoteConfigTest, NoSourceFails) {
    // An empty source must still report through the callback, because FetchK also checks that it
    // came exactly once.
    EXPECT_EQ(FetchK(""), std::make_pair(false, int64_t(7)));
}

}  // namespace
