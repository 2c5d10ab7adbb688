// Costs of the services on the main thread: a stage start and a stage clear as the play
// scene makes them (the record's counters and lists with their saves, plus the event, in a
// window's frame), an analytics event queued, a headless frame's commit, the export, the
// skip-count check, parsing a remote configuration body, and the facade's array-form
// conversion.
#include "bench/support/AllocCounter.h"

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/Services.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct StoreFixture {
    wh::Runtime rt;
    fs::path dir = fs::temp_directory_path() / ("bench-an-" + std::to_string(::getpid()));
    std::unique_ptr<wh::LocalAnalytics> a;
    StoreFixture() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        rt.Start();
        a = std::make_unique<wh::LocalAnalytics>(dir.string());
        a->CheckDependencies([](wh::DependencyStatus) {});
        rt.Frame();
    }
    ~StoreFixture() {
        a.reset();
        fs::remove_all(dir);
    }
};

// A window's run (frames not joined with their workers) with the player record in a fresh
// store and the analytics store open, both in one data folder on disk.
struct PlayFixture {
    fs::path dir = fs::temp_directory_path() / ("bench-play-" + std::to_string(::getpid()));
    std::unique_ptr<wh::Runtime> rt = std::make_unique<wh::Runtime>([this] {
        wh::RuntimeConfig c;
        c.headless = false;
        c.contentDir = WORDHOOK_SOURCE_DIR "/content";
        c.dataDir = dir.string();
        return c;
    }());
    std::unique_ptr<wh::LocalAnalytics> analytics;
    PlayFixture() {
        wh::Log::SetStderr(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
        wordhook::ProgressModule::RegisterContent();
        wordhook::SettingManager::RegisterResource(*rt);
        rt->RegisterScene("S", 0, [](wh::Scene&) {});
        rt->Start();
        wh::Prefs::Open((dir / "prefs.sqlite3").string());
        wordhook::PlayerRecord::Initialize();
        analytics = std::make_unique<wh::LocalAnalytics>(dir.string());
        analytics->CheckDependencies([](wh::DependencyStatus) {});
        // A window's frames do not wait for the worker that opens the store: wait here.
        for (int i = 0; i < 5000 && !analytics->StoreOpen(); ++i) {
            rt->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        rt->Frame();
        wh::Services::Install(nullptr, nullptr, analytics.get(), {});
        wordhook::AnalyticsManager::commonParameters = [] {
            std::vector<wordhook::LogParameter> out;
            for (auto& [name, value] : wordhook::PlayerRecord::GetLogData())
                out.emplace_back(name, value);
            return out;
        };
    }
    ~PlayFixture() {
        wh::Services::Clear();
        wordhook::AnalyticsManager::Reset();
        analytics.reset();
        wordhook::PlayerRecord::Unload();
        wh::Prefs::Close();
        rt.reset();  // its queue may still hold the analytics store
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// Times `play` followed by the frame it happens in, as the main thread spends it.
template <class Fn>
void TimeFrames(benchmark::State& state, PlayFixture& f, Fn play) {
    if (!f.analytics->StoreOpen()) return state.SkipWithError("the analytics store did not open");
    int64_t before = f.analytics->UnsentCount();
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        play();
        f.rt->Frame();
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ReportPercentiles(state, us);
    f.analytics->Flush();  // a window's frames do not wait for the writer
    if (f.analytics->UnsentCount() - before != int64_t(us.size()))
        state.SkipWithError("not every event reached the analytics store");
}

// A stage start: "total_start" raised (the record saves), then "stage_start".
void BM_StageStartOnMainThread(benchmark::State& state) {
    PlayFixture f;
    using wordhook::PlayerRecord;
    TimeFrames(state, f, [] {
        PlayerRecord::SetTotalStartCount(PlayerRecord::TotalStartCount() + 1);
        wordhook::AnalyticsManager::LogStageEvent(wordhook::AnalyticsManager::StageEvent::Start, 4);
    });
}
BENCHMARK(BM_StageStartOnMainThread)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A first clear: the clear stage added and evaluated (a save), "total_clear" raised (a
// save), then "stage_clear".
void BM_StageClearOnMainThread(benchmark::State& state) {
    PlayFixture f;
    using wordhook::PlayerRecord;
    int id = 0;
    TimeFrames(state, f, [&id] {
        PlayerRecord::AddClearStage(id);
        PlayerRecord::SetTotalClearCount(PlayerRecord::TotalClearCount() + 1);
        wordhook::AnalyticsManager::LogStageEvent(wordhook::AnalyticsManager::StageEvent::Clear,
                                                  id++);
    });
}
BENCHMARK(BM_StageClearOnMainThread)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The analytics share alone: one stage event and its frame.
void BM_StageEventOnMainThread(benchmark::State& state) {
    PlayFixture f;
    TimeFrames(state, f, [] {
        wordhook::AnalyticsManager::LogStageEvent(wordhook::AnalyticsManager::StageEvent::Start, 4);
    });
}
BENCHMARK(BM_StageEventOnMainThread)->Unit(benchmark::kMicrosecond)->Iterations(300);

const std::vector<wh::AnalyticsParameter> STAGE_PARAMS = {{"total_start", std::string("12")},
                                                          {"total_clear", std::string("9")},
                                                          {"total_retry", std::string("3")},
                                                          {"total_skip", std::string("1")},
                                                          {"stage_id", std::string("2_5")}};

// What LogEvent costs the main thread now: the event is queued, nothing is written.
void BM_AnalyticsLogEventQueued(benchmark::State& state) {
    wh::Log::SetStderr(false);
    StoreFixture f;
    long long allocations = 0, events = 0;
    for (auto _ : state) {
        long long a = whbench::Allocations();
        f.a->LogEvent("stage_start", STAGE_PARAMS);
        allocations += whbench::Allocations() - a;
        if (++events % 1000 == 0) {
            state.PauseTiming();
            f.rt.Frame();  // commits the queue, so it does not grow without end
            state.ResumeTiming();
        }
    }
    if (whbench::COUNTS_ALLOCATIONS)
        state.counters["allocs_per_event"] = double(allocations) / double(std::max(1LL, events));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsLogEventQueued);

// A headless frame that commits its events in one transaction (the writer's work, which a
// headless frame waits for): 1, 5 and 50 events a frame.
void BM_AnalyticsFrameCommit(benchmark::State& state) {
    wh::Log::SetStderr(false);
    StoreFixture f;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) f.a->LogEvent("stage_start", STAGE_PARAMS);
        f.rt.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnalyticsFrameCommit)
    ->Arg(1)
    ->Arg(5)
    ->Arg(50)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Every event committed on its own at once, as every event used to be, for comparison.
void BM_AnalyticsCommitEachEvent(benchmark::State& state) {
    wh::Log::SetStderr(false);
    StoreFixture f;
    for (auto _ : state) {
        f.a->LogEvent("stage_start", STAGE_PARAMS);
        f.a->Flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsCommitEachEvent)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_AnalyticsExport1000(benchmark::State& state) {
    wh::Log::SetStderr(false);
    StoreFixture f;
    for (int i = 0; i < 1000; ++i) f.a->LogEvent("stage_start", STAGE_PARAMS);
    if (!f.a->Flush()) return state.SkipWithError("the events were not written");
    for (auto _ : state) {
        std::ostringstream out;
        std::string error;
        wh::LocalAnalytics::Export(f.dir.string(), out, error);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AnalyticsExport1000)->Unit(benchmark::kMillisecond);

void BM_SkipCountCheck(benchmark::State& state) {
    wh::Log::SetStderr(false);
    wordhook::AdManager::SetAdSkipCount(wordhook::AdTag::InterstitialRetry, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            wordhook::AdManager::CheckShowAd(wordhook::AdTag::InterstitialRetry));
}
BENCHMARK(BM_SkipCountCheck);

void BM_RemoteConfigParse(benchmark::State& state) {
    const std::string body =
        R"({"ad_skip_num_clear": 0, "ad_skip_num_retry": 2, "ad_skip_num_skip": 1})";
    for (auto _ : state) {
        std::string error;
        std::vector<std::string> ignored;
        benchmark::DoNotOptimize(wh::LocalRemoteConfig::ParseValues(body, error, ignored));
    }
}
BENCHMARK(BM_RemoteConfigParse);

void BM_FacadeArrayFormWithoutService(benchmark::State& state) {
    std::vector<wordhook::LogParameter> ps = {
        {"total_start", std::string("12")},
        {"total_clear", std::string("9")},
        {"total_retry", std::string("3")},
        {"total_skip", std::string("1")},
        {"stage_id", wordhook::AnalyticsManager::StageIdText(13)}};
    for (auto _ : state) {
        wordhook::AnalyticsManager::LogEvent("stage_start", ps);
        if (state.iterations() % 512 == 0) wordhook::AnalyticsManager::TakeLoggedEvents();
    }
}
BENCHMARK(BM_FacadeArrayFormWithoutService);

std::map<std::string, double> g_medians;

class HeadlineReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            auto it = r.counters.find("median_us");
            if (!r.error_occurred && it != r.counters.end())
                g_medians[r.run_name.function_name] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    HeadlineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::pair<const char*, const char*> headlines[] = {
        {"BM_StageStartOnMainThread", "stage start, record + event + its frame"},
        {"BM_StageClearOnMainThread", "stage clear, record + event + its frame"},
        {"BM_StageEventOnMainThread", "stage event + its frame"}};
    for (auto& [name, what] : headlines)
        if (auto it = g_medians.find(name); it != g_medians.end())
            std::printf("headline: %s, main thread, median = %.1f us\n", what, it->second);
    return 0;
}
