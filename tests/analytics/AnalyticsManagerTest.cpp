// The analytics facade: the user id, first and later start-ups, an unusable service, the
// hand-over to the main thread, and how each LogEvent form reaches the service.
#include "analytics/AnalyticsManager.h"
#include "analytics/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

// One timeline for the store and the service, so the order of their calls can be checked.
std::vector<std::string> g_timeline;

// Notes writes and saves on the timeline and passes everything on to a memory store. Reads leave
// no entry. An int is noted with its value but a text just by its key, so expected timelines need
// not know the random user id.
class TimelineStore : public KeyValueStore {
  public:
    // Public so that a test can prepare or inspect values without adding to the timeline.
    MemoryKeyValueStore inner;
    bool Has(const std::string& k) const override { return inner.Has(k); }
    int GetInt(const std::string& k, int f) const override { return inner.GetInt(k, f); }
    void SetInt(const std::string& k, int v) override {
        g_timeline.push_back("set " + k + "=" + std::to_string(v));
        inner.SetInt(k, v);
    }
    std::string GetString(const std::string& k, const std::string& f) const override {
        return inner.GetString(k, f);
    }
    void SetString(const std::string& k, const std::string& v) override {
        g_timeline.push_back("set " + k);
        inner.SetString(k, v);
    }
    void Save() override {
        g_timeline.push_back("save");
        inner.Save();
    }
};

// Notes each service call on the shared timeline and lets a test choose how the dependency check,
// the fix and the flush turn out. Check and fix answer from a worker thread, so the manager has to
// bring the result back to the main thread itself.
class FakeService : public wh::AnalyticsService {
  public:
    // The answer to a check until a fix has been asked for; from then on afterFix is given.
    wh::DependencyStatus result = wh::DependencyStatus::Available;
    wh::DependencyStatus afterFix = wh::DependencyStatus::Available;
    // Stays set over later start-ups of the same service until a test clears it.
    bool fixed = false;
    // Taken when the fixture is built, on the thread that also runs the frames.
    std::thread::id mainThread = std::this_thread::get_id();
    // True as long as no call to Main() has come from another thread; one such call turns it false
    // for good. It also stays true if Main() never runs, so it means something only together with
    // "collection on" in the timeline.
    bool offMainSeen = true;
    void CheckDependencies(std::function<void(wh::DependencyStatus)> done) override {
        g_timeline.push_back("check");
        // Picked before the worker starts, so the worker uses its own copy and does not read the
        // fields while the test may change them.
        auto r = fixed ? afterFix : result;
        // Like the platform: the answer comes on another thread.
        wh::Runtime::Get().RunWorker([done, r] { done(r); });
    }
    void FixDependencies(std::function<void()> done) override {
        g_timeline.push_back("fix");
        // Set before the answer goes out, so the check that follows the fix already gives
        // afterFix.
        fixed = true;
        wh::Runtime::Get().RunWorker([done] { done(); });
    }
    void SetAnalyticsCollectionEnabled(bool on) override {
        Main();
        g_timeline.push_back(on ? "collection on" : "collection off");
    }
    void SetUserId(const std::string& id) override { g_timeline.push_back("user id " + id); }
    void SetSessionTimeoutDuration(double s) override {
        g_timeline.push_back("timeout " + std::to_string(int(s)));
    }
    void LogEvent(const std::string& name, const std::vector<wh::AnalyticsParameter>& ps) override {
        std::string s = "event " + name;
        for (auto& p : ps) {
            s += " " + p.name + "=";
            std::visit(
                [&s](auto& v) {
                    std::ostringstream o;
                    o << v;
                    s += o.str();
                },
                p.value);
            // Marks the type that arrived, which the text alone would hide: the integer 5 becomes
            // "p=5(i)" and the text "5" would become "p=5(t)".
            s += p.value.index() == 0 ? "(i)" : p.value.index() == 1 ? "(d)" : "(t)";
        }
        g_timeline.push_back(s);
    }
    void SetUserProperty(const std::string& n, const std::string& v) override {
        g_timeline.push_back("property " + n + "=" + v);
    }
    // False plays a service that takes events but cannot write them; the timeline then says "flush
    // failed".
    bool flushWorks = true;
    bool Flush() override {
        g_timeline.push_back(flushWorks ? "flush" : "flush failed");
        return flushWorks;
    }
    void Main() { offMainSeen = offMainSeen && std::this_thread::get_id() == mainThread; }
};

class AnalyticsTest : public ::testing::Test {
  protected:
    wh::Runtime rt;
    TimelineStore store;
    FakeService service;
    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        rt.Start();
        // The timeline and the manager's state are static and would otherwise carry over from the
        // test before.
        g_timeline.clear();
        AnalyticsManager::Reset();
        AnalyticsManager::SetStore(&store);
        wh::Services::Install(nullptr, nullptr, &service, {});
    }
    // The installed service is a member of the fixture, so the global pointer to it has to go
    // before the fixture does.
    void TearDown() override { wh::Services::Clear(); }
    // Plays a fresh start of the program: the manager forgets its state, but the store set in
    // SetUp stays, so a second call acts as a later start-up of the same player. The timeline is
    // cleared so that it holds this start-up alone. The two frames let answers from the worker
    // threads reach the manager.
    void StartUp() {
        AnalyticsManager::Reset();
        g_timeline.clear();
        AnalyticsManager::Initialize();
        rt.Frame();
        rt.Frame();
    }
};

TEST_F(AnalyticsTest, FirstStartUpRunsEveryStepInOrder) {
    AnalyticsManager::Initialize();
    const std::string id = AnalyticsManager::userId;
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    // No frame has run yet, so the answer to the check has not been handled. With the id saved
    // this early, a run that ends during the check still keeps it.
    EXPECT_EQ(g_timeline, (std::vector<std::string>{"set USER_ID", "save", "check"}))
        << "the id is flushed before the check starts";
    EXPECT_TRUE(AnalyticsManager::initialized);
    EXPECT_FALSE(AnalyticsManager::serviceInitialized)
        << "Initialize returns before the service is ready";
    rt.Frame();
    const std::string today = AnalyticsManager::UtcDateText(std::time(nullptr));
    // The registration event is flushed before FIRST_STARTUP is saved. A run that ends between the
    // two reports the registration again next time, where the opposite order could lose it.
    EXPECT_EQ(g_timeline,
              (std::vector<std::string>{
                  "set USER_ID", "save", "check", "collection on", "user id " + id, "timeout 1800",
                  "event af_registration_method af_registration_method=FirstStartUp(t)", "flush",
                  "set FIRST_STARTUP=1", "save", "property first_startup_date=" + today, "flush",
                  "event af_login"}))
        << "the event and the date are on disk before and after the mark";
    EXPECT_TRUE(service.offMainSeen) << "the completion step runs on the main thread";
    EXPECT_TRUE(AnalyticsManager::serviceInitialized);
    EXPECT_EQ(AnalyticsManager::dependencyStatus, wh::DependencyStatus::Available);
    // Looks at what Save stored, not just at what was set.
    EXPECT_EQ(store.inner.savedTexts.at("USER_ID"), id);
}

TEST_F(AnalyticsTest, SecondStartUpKeepsTheIdAndOnlyLogsIn) {
    StartUp();
    const std::string id = AnalyticsManager::userId;
    StartUp();
    EXPECT_EQ(AnalyticsManager::userId, id);
    // The mark from the first run suppresses the registration event and the date, and the stored
    // id is used without being written again.
    EXPECT_EQ(g_timeline, (std::vector<std::string>{"check", "collection on", "user id " + id,
                                                    "timeout 1800", "event af_login"}));
}

TEST_F(AnalyticsTest, AnEmptyStoredIdIsReplaced) {
    store.inner.SetString("USER_ID", "");
    AnalyticsManager::Initialize();
    EXPECT_EQ(AnalyticsManager::userId.size(), 32u);
}

TEST_F(AnalyticsTest, UnusableServiceLogsOneErrorAndTheFirstStartUpWaits) {
    // Both answers are unusable, so the fix is tried once and does not help.
    service.result = service.afterFix = wh::DependencyStatus::UnavailablePermission;
    wh::LogCapture log;
    StartUp();
    // The second check, after the fix, needs a further frame for its answer.
    rt.Frame();
    EXPECT_EQ(g_timeline,
              (std::vector<std::string>{"set USER_ID", "save", "check", "fix", "check"}));
    EXPECT_EQ(log.Count(wh::LogLevel::Error, "UnavailablePermission"), 1);
    EXPECT_FALSE(AnalyticsManager::serviceInitialized);
    // The mark is left unset, which is what lets the later start-up below still report the
    // registration.
    EXPECT_EQ(store.inner.GetInt("FIRST_STARTUP", 0), 0);
    AnalyticsManager::LogEvent("stage_exit");
    EXPECT_EQ(g_timeline.back(), "event stage_exit") << "events are still handed on";

    // Without this the next check would answer with afterFix, which is still unusable, and the new
    // result would be ignored.
    service.fixed = false;
    service.result = wh::DependencyStatus::Available;
    StartUp();
    EXPECT_NE(std::find(g_timeline.begin(), g_timeline.end(),
                        "event af_registration_method af_registration_method=FirstStartUp(t)"),
              g_timeline.end());
}

TEST_F(AnalyticsTest, ARegistrationThatCannotBeWrittenLeavesTheMarkForNextTime) {
    service.flushWorks = false;
    StartUp();
    // The failed flush stops the manager before it sets the mark, so nothing claims that the
    // registration was reported.
    EXPECT_EQ(std::count(g_timeline.begin(), g_timeline.end(), "set FIRST_STARTUP=1"), 0);
    EXPECT_EQ(store.inner.savedInts.count("FIRST_STARTUP"), 0u);
    service.flushWorks = true;
    StartUp();
    EXPECT_EQ(store.inner.savedInts.at("FIRST_STARTUP"), 1) << "reported on the next start-up";
}

TEST_F(AnalyticsTest, AFixThatWorksLetsTheServiceUp) {
    service.result = wh::DependencyStatus::UnavailableMissing;
    service.afterFix = wh::DependencyStatus::Available;
    StartUp();
    // One more frame than a plain start-up, for the answer to the check that follows the fix.
    rt.Frame();
    EXPECT_TRUE(AnalyticsManager::serviceInitialized);
    EXPECT_EQ(g_timeline.back(), "event af_login");
}

TEST_F(AnalyticsTest, InitializeTwiceDoesNothingTheSecondTime) {
    AnalyticsManager::Initialize();
    AnalyticsManager::Initialize();  // while the first check runs
    rt.Frame();
    // The call above comes while the check is still running and this one after it has finished;
    // neither may start another check or log in again.
    AnalyticsManager::Initialize();
    rt.Frame();
    EXPECT_EQ(std::count(g_timeline.begin(), g_timeline.end(), "check"), 1);
    EXPECT_EQ(std::count(g_timeline.begin(), g_timeline.end(), "event af_login"), 1);
}

TEST_F(AnalyticsTest, EachLogEventFormSendsItsTypes) {
    AnalyticsManager::LogEvent("a", "p", int32_t(5));
    // 2 to the power of 40 does not fit in 32 bits, so the expected 1099511627776 shows that the
    // value is not narrowed on its way.
    AnalyticsManager::LogEvent("b", "p", int64_t(1) << 40);
    AnalyticsManager::LogEvent("c", "p", 0.25);
    AnalyticsManager::LogEvent("d", "p", "text");
    // The list form treats types differently from the single form: int64_t goes out as the text
    // "7" though the single form sends an integer, bool becomes the text "True", and float is
    // widened to double.
    AnalyticsManager::LogEvent("e", std::vector<LogParameter>{{"i", int32_t(-3)},
                                                              {"f", 1.5f},
                                                              {"t", std::string("x")},
                                                              {"l", int64_t(7)},
                                                              {"b", true},
                                                              {"d", 0.5}});
    EXPECT_EQ(g_timeline, (std::vector<std::string>{
                              "event a p=5(i)", "event b p=1099511627776(i)", "event c p=0.25(d)",
                              "event d p=text(t)",
                              "event e i=-3(i) f=1.5(d) t=x(t) l=7(t) b=True(t) d=0.5(t)"}));
    auto logged = AnalyticsManager::TakeLoggedEvents();
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[4].parameters[1].name, "f");
    EXPECT_TRUE(AnalyticsManager::TakeLoggedEvents().empty()) << "taken once";
}

TEST_F(AnalyticsTest, CommonParametersComeFirst) {
    // A function and not a fixed list, so the manager can ask for the current counters when it
    // logs an event.
    AnalyticsManager::commonParameters = [] {
        return std::vector<LogParameter>{{"total_start", std::string("3")},
                                         {"total_clear", std::string("1")},
                                         {"total_retry", std::string("0")},
                                         {"total_skip", std::string("0")}};
    };
    AnalyticsManager::LogCommonEvent("stage_start", "stage_id", "1_5");
    EXPECT_EQ(g_timeline.back(),
              "event stage_start total_start=3(t) total_clear=1(t) total_retry=0(t) "
              "total_skip=0(t) stage_id=1_5(t)");
}

TEST(AnalyticsIds, StageIdTextCountsBlockAndCellFromOne) {
    struct Case {
        const char* name;
        int stageId;
        const char* text;
    };
    // Nine stages make a block, and both numbers count from one: 13 / 9 + 1 is 2 and 13 % 9 + 1 is
    // 5, so "2_5". Negative ids follow C++ division, which truncates toward zero: for -1 the
    // quotient is 0 and the remainder -1, which gives "1_0", and -10 gives "0_0".
    for (Case c : {Case{"first stage", 0, "1_1"}, Case{"middle of block 1", 4, "1_5"},
                   Case{"last of block 1", 8, "1_9"}, Case{"first of block 2", 9, "2_1"},
                   Case{"middle of block 2", 13, "2_5"}, Case{"tutorial stage", -1, "1_0"},
                   Case{"truncates toward zero", -9, "0_1"}, Case{"negative cell", -10, "0_0"},
                   Case{"far block", 900, "101_1"}})
        EXPECT_EQ(AnalyticsManager::StageIdText(c.stageId), c.text) << c.name;
}

TEST_F(AnalyticsTest, EveryStageEventSendsTheCommonParametersThenItsStage) {
    // The counters as the player record hands them over, raised by the caller beforehand.
    AnalyticsManager::commonParameters = [] {
        return std::vector<LogParameter>{{"total_start", std::string("7")},
                                         {"total_clear", std::string("5")},
                                         {"total_retry", std::string("2")},
                                         {"total_skip", std::string("1")}};
    };
    // The counters as the service receives them: text, in the order given above, ahead of the
    // stage id.
    const std::string common =
        " total_start=7(t) total_clear=5(t) total_retry=2(t) total_skip=1(t)";
    using E = AnalyticsManager::StageEvent;
    struct Case {
        E event;
        int stageId;
        std::string sent;
    };
    for (const Case& c : {Case{E::Start, 0, "event stage_start" + common + " stage_id=1_1(t)"},
                          Case{E::Retry, 8, "event stage_retry" + common + " stage_id=1_9(t)"},
                          Case{E::Clear, 9, "event stage_clear" + common + " stage_id=2_1(t)"},
                          Case{E::Exit, 13, "event stage_exit" + common + " stage_id=2_5(t)"},
                          Case{E::Skip, -1, "event stage_skip" + common + " stage_id=1_0(t)"}}) {
        AnalyticsManager::LogStageEvent(c.event, c.stageId);
        EXPECT_EQ(g_timeline.back(), c.sent);
    }
    auto logged = AnalyticsManager::TakeLoggedEvents();
    ASSERT_EQ(logged.size(), 5u);
    // Four common parameters and the stage id.
    for (auto& e : logged) EXPECT_EQ(e.parameters.size(), 5u) << e.name;
}

TEST_F(AnalyticsTest, WithoutARecordAStageEventStillNamesItsStage) {
    // Needs commonParameters to be unset. It is static and other tests assign it, so it must not
    // survive the Reset in SetUp.
    AnalyticsManager::LogStageEvent(AnalyticsManager::StageEvent::Start, 4);
    EXPECT_EQ(g_timeline.back(), "event stage_start stage_id=1_5(t)");
}

TEST(AnalyticsIds, UserIdsAreFreshVersion4HexAndDatesAreUtc) {
    std::string a = AnalyticsManager::NewUserId(), b = AnalyticsManager::NewUserId();
    EXPECT_NE(a, b);
    // The id is a version 4 UUID without its dashes: the version digit stands at index 12, after 8
    // + 4 digits, and the variant digit at index 16, where the standard allows 8, 9, a or b.
    EXPECT_EQ(a[12], '4');
    EXPECT_TRUE(std::string("89ab").find(a[16]) != std::string::npos);
    EXPECT_EQ(AnalyticsManager::UtcDateText(0), "19700101");
    // The last second of the year in UTC; a local time zone ahead of UTC would already give
    // 20270101.
    EXPECT_EQ(AnalyticsManager::UtcDateText(1798761599), "20261231");  // 23:59:59 UTC
}

TEST(AnalyticsStore, WithTheSqliteServiceAnUnopenableStoreMakesItUnavailable) {
    fs::path dir = fs::temp_directory_path() / ("am-" + std::to_string(::getpid()));
    fs::create_directories(dir / wh::LocalAnalytics::STORE_FILE);  // a folder where the file goes
    wh::Runtime rt;
    rt.RegisterScene("S", 0, [](wh::Scene&) {});
    rt.Start();
    MemoryKeyValueStore store;
    wh::LocalAnalytics service(dir.string());
    wh::Services::Install(nullptr, nullptr, &service, {});
    AnalyticsManager::SetStore(&store);
    wh::LogCapture log;
    AnalyticsManager::Initialize();
    // Four frames leave room for the check, the fix and the second check, each of which may need
    // one for its answer.
    for (int i = 0; i < 4; ++i) rt.Frame();
    EXPECT_EQ(log.Count(wh::LogLevel::Error, "Could not resolve all analytics dependencies"), 1);
    EXPECT_FALSE(AnalyticsManager::serviceInitialized);
    EXPECT_EQ(store.GetInt("FIRST_STARTUP"), 0);
    // This test has no fixture to tidy up, and the service is a local object, so the global
    // pointer is cleared before it goes out of scope.
    wh::Services::Clear();
    fs::remove_all(dir);
}

}  // namespace
