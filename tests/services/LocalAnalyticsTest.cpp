// The SQLite analytics store: durable events with time and session, the dependency check,
// export as JSON Lines, and uploads that lose nothing when they fail.
#include "TinyHttpServer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace wh;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the analytics store against a real folder on disk, with a clock the tests move by hand.
// Open creates the store, asks for the dependency check and runs one runtime frame, because
// results of checks, fixes and uploads are delivered while a frame runs. Tests then log events,
// advance the clock or trigger uploads, and read everything back through the static Export, which
// needs only the folder and not the live object. The runtime, the folder and the clock are shared
// by the helpers, and a store must be reopened after NewRuntime to count as a new run.
class LocalAnalyticsTest : public ::testing::Test {
  protected:
    std::unique_ptr<Runtime> rt;
    fs::path dir;
    int64_t now = 1'800'000'000'000;  // pinned clock, ms

    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the same folder, which is why it is wiped before each of them.
        dir = fs::temp_directory_path() / ("an-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        NewRuntime();
    }
    void TearDown() override {
        rt.reset();
        fs::remove_all(dir);
    }
    void NewRuntime() {
        // The old runtime is destroyed before the next is constructed, so two never exist at once;
        // assigning directly would build the new one first.
        rt.reset();
        rt = std::make_unique<Runtime>();
        rt->RegisterScene("S", 0, [](Scene&) {});
        rt->Start();
    }
    std::unique_ptr<LocalAnalytics> Open(AnalyticsSettings s = {},
                                         DependencyStatus* status = nullptr) {
        auto a = std::make_unique<LocalAnalytics>(dir.string(), s);
        // The lambda reads the fixture's member at each call, so adding to now moves the time of a
        // store that is already open.
        a->SetClockForTests([this] { return now; });
        // A preset that no test expects from Open: if the callback has not run by the end of the
        // frame, the comparison fails instead of passing by chance.
        DependencyStatus got = DependencyStatus::UnavailableOther;
        a->CheckDependencies([&](DependencyStatus st) { got = st; });
        rt->Frame();
        if (status) *status = got;
        return a;
    }
    std::vector<json> Export(std::vector<std::string>* raw = nullptr) {
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(LocalAnalytics::Export(dir.string(), out, error)) << error;
        std::vector<json> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) {
            lines.push_back(json::parse(l));
            // The raw text is kept because a parsed json object no longer shows the order in which
            // its keys were written; only the raw line can pin the exact format.
            if (raw) raw->push_back(l);
        }
        return lines;
    }
};

TEST_F(LocalAnalyticsTest, EventsAreStoredInOrderWithTypedParametersAndExported) {
    DependencyStatus st;
    auto a = Open({}, &st);
    EXPECT_EQ(st, DependencyStatus::Available);
    a->LogEvent("stage_start",
                {{"total_start", std::string("3")}, {"stage_id", std::string("1_5")}});
    // 1500 ms on the pinned clock must show up as 08:00:01.500, so milliseconds have to survive
    // storage and export.
    now += 1500;
    a->LogEvent("typed", {{"i", int64_t(-4)}, {"d", 2.5}});
    std::vector<std::string> raw;
    auto lines = Export(&raw);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(raw[0],
              R"({"seq":1,"time":"2027-01-15T08:00:00.000Z","session":1,"name":"stage_start",)"
              R"("params":[["total_start","3"],["stage_id","1_5"]]})");
    EXPECT_EQ(lines[1]["params"], json::parse(R"([["i",-4],["d",2.5]])"));
    EXPECT_EQ(lines[1]["time"], "2027-01-15T08:00:01.500Z");
}

TEST_F(LocalAnalyticsTest, EventsBeforeTheStoreOpensAreWrittenOnceItDoes) {
    // Built directly rather than through Open, so that events can be logged before the dependency
    // check opens the store.
    LocalAnalytics a(dir.string());
    a.LogEvent("early", {});
    a.SetUserProperty("first_startup_date", "20270115");
    EXPECT_TRUE(Export().empty());
    a.CheckDependencies([](DependencyStatus) {});
    rt->Frame();
    a.LogEvent("late", {});
    auto lines = Export();
    // Exactly two lines: the held event comes out once and ahead of the later one, and the user
    // property adds no event of its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "early");
    EXPECT_EQ(lines[1]["name"], "late");
}

TEST_F(LocalAnalyticsTest, SessionsStartPerRunAndAfterTheTimeout) {
    {
        auto a = Open();
        // The duration is in seconds while the clock counts milliseconds: the 59,000 ms step stays
        // within 60, the 61,000 ms step goes past it.
        a->SetSessionTimeoutDuration(60);
        a->LogEvent("a", {});
        now += 59'000;
        a->LogEvent("b", {});  // same session
        now += 61'000;
        a->LogEvent("c", {});  // after the timeout: a new one
    }
    NewRuntime();
    // Only one second passes, far less than the timeout, so session 3 can come only from the new
    // run. Both the session number and seq carry on from what the store holds.
    now += 1000;
    auto a = Open();
    a->LogEvent("d", {});  // a new run
    auto lines = Export();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["session"], 1);
    EXPECT_EQ(lines[1]["session"], 1);
    EXPECT_EQ(lines[2]["session"], 2);
    EXPECT_EQ(lines[3]["session"], 3);
    EXPECT_EQ(lines[3]["seq"], 4);
}

TEST_F(LocalAnalyticsTest, CollectionOffRecordsNothing) {
    auto a = Open();
    a->SetAnalyticsCollectionEnabled(false);
    a->LogEvent("dropped", {});
    a->SetAnalyticsCollectionEnabled(true);
    a->LogEvent("kept", {});
    auto lines = Export();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "kept");
}

TEST_F(LocalAnalyticsTest, AStoreThatCannotBeOpenedMakesTheServiceUnavailable) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        DependencyStatus want;
    };
    const Case cases[] = {
        {"not a database",
         [this] { std::ofstream(dir / LocalAnalytics::STORE_FILE) << std::string(4096, 'x'); },
         DependencyStatus::UnavailableInvalid},
        {"a folder in its place",
         [this] { fs::create_directories(dir / LocalAnalytics::STORE_FILE); },
         DependencyStatus::UnavailablePermission},
        {"no data folder", [this] { fs::remove_all(dir); }, DependencyStatus::UnavailableMissing},
    };
    // Each case starts from a fresh folder, so the damage of one cannot affect the next. The store
    // of the previous round is already destroyed when the folder is removed.
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.spoil();
        DependencyStatus st;
        auto a = Open({}, &st);
        EXPECT_EQ(st, c.want) << c.what << " gave " << DependencyStatusName(st);
        EXPECT_FALSE(a->StoreOpen());
        a->LogEvent("kept in memory", {});  // must not crash or write
    }
    // The fix creates a missing data folder; the check then succeeds.
    fs::remove_all(dir);
    // The last case left the folder missing, and it is removed again above, so this store starts
    // without one. The fix has to finish in its own frame before the check is repeated.
    LocalAnalytics a(dir.string());
    bool fixed = false;
    a.FixDependencies([&] { fixed = true; });
    rt->Frame();
    EXPECT_TRUE(fixed);
    DependencyStatus st = DependencyStatus::UnavailableOther;
    a.CheckDependencies([&](DependencyStatus s) { st = s; });
    rt->Frame();
    EXPECT_EQ(st, DependencyStatus::Available);
}

TEST_F(LocalAnalyticsTest, FailedUploadsAreRetriedWithoutLoss) {
    // Declared before the store, so it outlives it: locals are destroyed in reverse order.
    whtest::TinyHttpServer server(503, "");
    AnalyticsSettings s;
    s.collector = server.Url("/collect");
    auto a = Open(s);
    a->LogEvent("one", {{"p", std::string("v")}});
    a->LogEvent("two", {});
    a->UploadNow();
    rt->Frame();
    EXPECT_EQ(a->UnsentCount(), 2) << "a refused batch stays unsent";
    server.SetStatus(200);
    a->UploadNow();
    rt->Frame();
    EXPECT_EQ(a->UnsentCount(), 0);
    auto reqs = server.Requests();
    // One request per UploadNow: both events travel in a single batch, and the refusal triggers no
    // further attempt by itself.
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1], reqs[0]) << "the retry sends the same batch";
    EXPECT_NE(reqs[1].find(R"("name":"one","params":[["p","v"]])"), std::string::npos) << reqs[1];
    EXPECT_EQ(Export().size(), 2u) << "uploaded events stay in the local store";
}

TEST_F(LocalAnalyticsTest, AFileCollectorReceivesTheBatchesAsJsonLines) {
    AnalyticsSettings s;
    // A plain path instead of an http address makes the collector a local file. The second upload
    // must append to it, or "one" would be gone from the names read back.
    s.collector = (dir / "collected.jsonl").string();
    auto a = Open(s);
    a->LogEvent("one", {});
    a->UploadNow();
    rt->Frame();
    a->LogEvent("two", {});
    a->UploadNow();
    rt->Frame();
    EXPECT_EQ(a->UnsentCount(), 0);
    std::ifstream in(dir / "collected.jsonl");
    std::vector<std::string> names;
    for (std::string l; std::getline(in, l);) names.push_back(json::parse(l)["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"})) << "each event is sent once";
}

TEST_F(LocalAnalyticsTest, ADamagedStoreIsNamedInItsErrors) {
    const fs::path file = dir / LocalAnalytics::STORE_FILE;
    std::ofstream(file) << std::string(4096, 'x');
    // In place before Open, so the error raised by the failed check is captured; the count of 1
    // also rules out a repeated report.
    LogCapture log;
    DependencyStatus st;
    auto a = Open({}, &st);
    rt->Frame();  // the worker's finding is logged on the main thread
    EXPECT_EQ(st, DependencyStatus::UnavailableInvalid);
    EXPECT_EQ(log.Count(LogLevel::Error, file.string() + ": file is not a database"), 1);

    std::ostringstream out;
    std::string error;
    // Export opens the damaged file on its own and must fail with the same SQLite message and
    // path, here through its error string.
    EXPECT_FALSE(LocalAnalytics::Export(dir.string(), out, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("file is not a database"), std::string::npos) << error;
}

TEST_F(LocalAnalyticsTest, ExportOfAnEmptyDataFolderPrintsNothing) {
    // A folder without a store is no error: the helper also expects Export to return true, unlike
    // for a damaged file.
    EXPECT_TRUE(Export().empty());
}

}  // namespace
