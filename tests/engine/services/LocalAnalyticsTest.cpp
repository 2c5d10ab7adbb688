// The SQLite analytics store: durable events with time and session, the dependency check,
// export as JSON Lines, and uploads that lose nothing when they fail.
#include "TinyHttpServer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace wh;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs LocalAnalytics against a real SQLite store in a folder made anew for each test, and reads
// it back through the service's own Export. Open builds the service on a pinned clock and checks
// its dependencies, which opens the store. Events logged after that wait in memory until a
// headless frame ends, Flush is called or the service closes, so tests run a frame before they
// export. In a window's runtime a worker does the writing and the tests have to poll instead. Time
// as the service sees it moves only when a test changes the clock value.
class LocalAnalyticsTest : public ::testing::Test {
  protected:
    std::unique_ptr<Runtime> rt;
    fs::path dir;
    // Exported as 2027-01-15T08:00:00.000Z, the time the first event of the export test must
    // carry.
    int64_t now = 1'800'000'000'000;  // pinned clock, ms

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder; a
        // folder left by an earlier process with the same id is cleared first.
        dir = fs::temp_directory_path() / ("an-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        NewRuntime();
    }
    void TearDown() override {
        // The runtime goes first, so that anything it does while shutting down happens before the
        // folder is removed.
        rt.reset();
        fs::remove_all(dir);
    }
    void NewRuntime(bool headless = true) {
        // Destroys the old runtime before the new one is built; assigning alone would let both
        // exist for a moment.
        rt.reset();
        RuntimeConfig config;
        config.headless = headless;
        rt = std::make_unique<Runtime>(config);
        rt->RegisterScene("S", 0, [](Scene&) {});
        rt->Start();
    }
    std::unique_ptr<LocalAnalytics> Open(AnalyticsSettings s = {},
                                         DependencyStatus* status = nullptr) {
        auto a = std::make_unique<LocalAnalytics>(dir.string(), s);
        a->SetClockForTests([this] { return now; });
        // Starts as a failure, so a check that never answers is not taken for success.
        DependencyStatus got = DependencyStatus::UnavailableOther;
        // The callback writes to a local variable and therefore has to run before Open returns.
        // That holds in a headless runtime, whose frame joins the worker; with a window, build the
        // service directly and use WaitUntilOpen.
        a->CheckDependencies([&](DependencyStatus st) { got = st; });
        rt->Frame();
        if (status) *status = got;
        return a;
    }
    // A window's frames do not join the worker that opens the store.
    void WaitUntilOpen(LocalAnalytics& a) {
        // Gives up after 10,000 rounds of at least a millisecond each, so a store that never opens
        // fails the test and does not hang it.
        for (int i = 0; i < 10000 && !a.StoreOpen(); ++i) {
            rt->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper ends only the helper; the calling test carries on.
        ASSERT_TRUE(a.StoreOpen());
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto& l : Export()) names.push_back(l["name"]);
        return names;
    }
    // Another connection to the store, as a second process would hold it.
    struct OtherConnection {
        sqlite3* db = nullptr;
        explicit OtherConnection(const fs::path& path) { sqlite3_open(path.c_str(), &db); }
        // Closing a null handle does nothing, so this also holds when the open failed early.
        ~OtherConnection() { sqlite3_close_v2(db); }
        void Exec(const char* sql) {
            char* err = nullptr;
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << err;
        }
    };
    // Returns the lines parsed and, when asked, their text as well. The text is needed to check
    // the order of the fields, because a parsed json object sorts its keys.
    std::vector<json> Export(std::vector<std::string>* raw = nullptr) {
        std::ostringstream out;
        std::string error;
        // Makes a failed export fail the test, so an empty result means that there was nothing to
        // export.
        EXPECT_TRUE(LocalAnalytics::Export(dir.string(), out, error)) << error;
        std::vector<json> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) {
            lines.push_back(json::parse(l));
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
    now += 1500;
    a->LogEvent("typed", {{"i", int64_t(-4)}, {"d", 2.5}});
    rt->Frame();
    std::vector<std::string> raw;
    auto lines = Export(&raw);
    ASSERT_EQ(lines.size(), 2u);
    // Compares the whole line, which fixes the order of the fields, the list form that keeps
    // parameters in the order given, and an empty user_id while none is set.
    EXPECT_EQ(raw[0],
              R"({"seq":1,"time":"2027-01-15T08:00:00.000Z","session":1,"name":"stage_start",)"
              R"("params":[["total_start","3"],["stage_id","1_5"]],"user_id":""})");
    EXPECT_EQ(lines[1]["params"], json::parse(R"([["i",-4],["d",2.5]])"));
    EXPECT_EQ(lines[1]["time"], "2027-01-15T08:00:01.500Z");
}

// Reports merge the exports of many installs by user_id and seq: every line names its
// install, also one logged before the service was told the id.
TEST_F(LocalAnalyticsTest, EveryExportedLineNamesTheInstall) {
    auto a = Open();
    a->LogEvent("before_the_id", {});
    rt->Frame();
    // The first event is already on disk by now, so its line can get the id only afterwards.
    a->SetUserId("0123456789abcdef0123456789abcdef");
    a->LogEvent("af_login", {});
    rt->Frame();
    auto lines = Export();
    ASSERT_EQ(lines.size(), 2u);
    for (auto& l : lines) EXPECT_EQ(l["user_id"], "0123456789abcdef0123456789abcdef") << l;
}

TEST_F(LocalAnalyticsTest, AHeadlessFrameEndsWithItsRecordsOnDiskAndFlushWritesAtOnce) {
    auto a = Open();
    a->LogEvent("one", {});
    a->LogEvent("two", {});
    EXPECT_TRUE(Export().empty()) << "nothing is written while the frame runs";
    rt->Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));
    a->LogEvent("three", {});
    EXPECT_TRUE(a->Flush());
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two", "three"}));
}

// With the store locked by another connection the window's frame still returns at once; the
// writer then lands the record by itself once the lock is gone, with no further frame. (A
// frame that waited would have seen the write give up after the store's busy timeout, and
// the record would wait for the next frame's hand-over.)
TEST_F(LocalAnalyticsTest, AWindowFrameHandsItsRecordsToTheWriterAndGoesOn) {
    // The service is built directly, as one frame is not enough here for the check to answer.
    NewRuntime(false);
    LocalAnalytics a(dir.string());
    a.CheckDependencies([](DependencyStatus) {});
    WaitUntilOpen(a);
    LogCapture log;
    OtherConnection other(dir / LocalAnalytics::STORE_FILE);
    // Takes SQLite's write lock at once and still lets others read, so the exports below work
    // while the writer has to wait.
    other.Exec("BEGIN IMMEDIATE");
    a.LogEvent("queued", {});
    rt->Frame();
    EXPECT_TRUE(Export().empty()) << "the frame returned before the write";
    other.Exec("COMMIT");
    // Runs no frame on purpose: only the writer itself can land the record now.
    for (int i = 0; i < 10000 && Export().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"queued"}));
    // No error means the writer waited for the lock and did not give up and try again.
    EXPECT_EQ(log.Count(LogLevel::Error, "analytics"), 0);
}

TEST_F(LocalAnalyticsTest, AFailedWriteKeepsItsRecordsInOrderAndRetriesEveryFrame) {
    auto a = Open();
    a->LogEvent("before", {});
    rt->Frame();
    OtherConnection other(dir / LocalAnalytics::STORE_FILE);
    // Makes every insert into events fail while the store stays open and readable, so the failure
    // is in the write alone.
    other.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'full'); END");
    LogCapture log;
    a->LogEvent("one", {});
    rt->Frame();
    a->LogEvent("two", {});
    a->SetUserProperty("first_startup_date", "20270115");
    rt->Frame();
    // The third refused attempt, after the two frames above; together they may log one error only.
    EXPECT_FALSE(a->Flush());
    EXPECT_EQ(Names(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "analytics: cannot write"), 1) << "once per outage";
    other.Exec("DROP TRIGGER refuse");
    a->LogEvent("three", {});
    rt->Frame();
    // The records held back land in the order they were logged, ahead of the one logged after the
    // outage.
    EXPECT_EQ(Names(), (std::vector<std::string>{"before", "one", "two", "three"}));
    EXPECT_TRUE(a->Flush());
}

TEST_F(LocalAnalyticsTest, ANormalCloseWritesWhatIsQueued) {
    struct Case {
        const char* name;
        bool quit;  // the runtime's quit hooks; else the service is destroyed
    };
    for (Case c : {Case{"quit hooks", true}, Case{"destruction", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        NewRuntime();
        auto a = Open();
        a->LogEvent("last words", {});
        // No frame runs between the event and the close, so only the close can write it. In the
        // quit case the service still exists when the names are read, which rules out its
        // destructor.
        if (c.quit)
            rt->Shutdown();
        else
            a.reset();
        EXPECT_EQ(Names(), (std::vector<std::string>{"last words"}));
    }
}

TEST_F(LocalAnalyticsTest, EventsBeforeTheStoreOpensAreWrittenOnceItDoes) {
    // Logged with no dependency check yet, so there is no store and both records can only wait in
    // memory.
    LocalAnalytics a(dir.string());
    a.LogEvent("early", {});
    a.SetUserProperty("first_startup_date", "20270115");
    EXPECT_TRUE(Export().empty());
    a.CheckDependencies([](DependencyStatus) {});
    rt->Frame();
    a.LogEvent("late", {});
    rt->Frame();
    auto lines = Export();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "early");
    EXPECT_EQ(lines[1]["name"], "late");
}

TEST_F(LocalAnalyticsTest, SessionsStartPerRunAndAfterTheTimeout) {
    {
        // The inner scope ends the service before NewRuntime replaces the runtime it was used
        // with.
        auto a = Open();
        // The timeout is in seconds, the clock in milliseconds. "b" comes 59 s after "a" and stays
        // in session 1; "c" comes 61 s after "b" and opens session 2.
        a->SetSessionTimeoutDuration(60);
        a->LogEvent("a", {});
        now += 59'000;
        a->LogEvent("b", {});  // same session
        now += 61'000;
        a->LogEvent("c", {});  // after the timeout: a new one
        rt->Frame();
    }
    NewRuntime();
    now += 1000;
    auto a = Open();
    a->LogEvent("d", {});  // a new run
    rt->Frame();
    auto lines = Export();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["session"], 1);
    EXPECT_EQ(lines[1]["session"], 1);
    EXPECT_EQ(lines[2]["session"], 2);
    // Only a second after "c", far within the timeout: the new run alone makes this session 3.
    EXPECT_EQ(lines[3]["session"], 3);
    // Sequence numbers go on from the stored ones and do not restart with the run.
    EXPECT_EQ(lines[3]["seq"], 4);
}

TEST_F(LocalAnalyticsTest, CollectionOffRecordsNothing) {
    auto a = Open();
    a->SetAnalyticsCollectionEnabled(false);
    a->LogEvent("dropped", {});
    // Collection is on again before the frame writes anything, and "dropped" is still missing, so
    // the switch acts when an event is logged and not when it is written.
    a->SetAnalyticsCollectionEnabled(true);
    a->LogEvent("kept", {});
    rt->Frame();
    auto lines = Export();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "kept");
}

TEST_F(LocalAnalyticsTest, AStoreThatCannotBeOpenedMakesTheServiceUnavailable) {
    struct Case {
        const char* what;
        // Damages the fresh folder before the service first looks at it.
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
    for (auto& c : cases) {
        // Each case starts from an empty folder, or the damage of the one before would carry over.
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
    // Built directly, because Open would run the check before the fix has had its turn.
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
    whtest::TinyHttpServer server(503, "");
    AnalyticsSettings s;
    // A web address here makes uploads go over HTTP; a plain path, as in the next test, makes them
    // go to a file.
    s.collector = server.Url("/collect");
    auto a = Open(s);
    a->LogEvent("one", {{"p", std::string("v")}});
    a->LogEvent("two", {});
    rt->Frame();  // only committed events are sent
    a->UploadNow();
    rt->Frame();
    EXPECT_EQ(a->UnsentCount(), 2) << "a refused batch stays unsent";
    server.SetStatus(200);
    a->UploadNow();
    rt->Frame();
    EXPECT_EQ(a->UnsentCount(), 0);
    auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The server keeps refused requests too, so the first body can be compared with the retry.
    EXPECT_EQ(reqs[1], reqs[0]) << "the retry sends the same batch";
    EXPECT_NE(reqs[1].find(R"("name":"one","params":[["p","v"]])"), std::string::npos) << reqs[1];
    EXPECT_EQ(Export().size(), 2u) << "uploaded events stay in the local store";
}

TEST_F(LocalAnalyticsTest, AFileCollectorReceivesTheBatchesAsJsonLines) {
    AnalyticsSettings s;
    // Lies in the data folder, so it is cleared away with it.
    s.collector = (dir / "collected.jsonl").string();
    auto a = Open(s);
    a->LogEvent("one", {});
    rt->Frame();
    a->UploadNow();
    rt->Frame();
    a->LogEvent("two", {});
    rt->Frame();
    a->UploadNow();
    rt->Frame();
    EXPECT_EQ(a->UnsentCount(), 0);
    std::ifstream in(dir / "collected.jsonl");
    std::vector<std::string> names;
    for (std::string l; std::getline(in, l);) names.push_back(json::parse(l)["name"]);
    // The second upload adds only "two" to the file; it neither sends "one" again nor overwrites
    // it.
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"})) << "each event is sent once";
}

TEST_F(LocalAnalyticsTest, ADamagedStoreIsNamedInItsErrors) {
    const fs::path file = dir / LocalAnalytics::STORE_FILE;
    std::ofstream(file) << std::string(4096, 'x');
    LogCapture log;
    DependencyStatus st;
    auto a = Open({}, &st);
    rt->Frame();  // the worker's finding is logged on the main thread
    EXPECT_EQ(st, DependencyStatus::UnavailableInvalid);
    // The message carries the full path and appears once, although another frame has run since the
    // check.
    EXPECT_EQ(log.Count(LogLevel::Error, file.string() + ": file is not a database"), 1);

    std::ostringstream out;
    std::string error;
    // A damaged store is an error for Export, unlike a missing or empty one, which the tests below
    // expect to export as nothing.
    EXPECT_FALSE(LocalAnalytics::Export(dir.string(), out, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("file is not a database"), std::string::npos) << error;
}

TEST_F(LocalAnalyticsTest, ExportOfAnEmptyDataFolderPrintsNothing) {
    // The helper also requires success, so a folder without a store is not an error.
    EXPECT_TRUE(Export().empty());
}

// A first run killed while it created the store leaves an empty file: nothing was logged.
TEST_F(LocalAnalyticsTest, ExportOfAStoreKilledBeforeItsTablesPrintsNothing) {
    // Leaves a file of zero bytes, which SQLite accepts as a new database without tables, not as a
    // damaged one.
    std::ofstream(dir / LocalAnalytics::STORE_FILE).close();
    EXPECT_TRUE(Export().empty());
    auto a = Open();
    EXPECT_TRUE(a->StoreOpen()) << "the next run creates the tables";
}

}  // namespace
