// Costs of the services on the main thread: a durable analytics write (one fsync per
// event), the export, the skip-count check, parsing a remote configuration body, and the
// facade's array-form conversion.
#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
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

const std::vector<wh::AnalyticsParameter> STAGE_PARAMS = {{"total_start", std::string("12")},
                                                          {"total_clear", std::string("9")},
                                                          {"total_retry", std::string("3")},
                                                          {"total_skip", std::string("1")},
                                                          {"stage_id", std::string("2_5")}};

void BM_AnalyticsDurableLogEvent(benchmark::State& state) {
    wh::Log::SetStderr(false);
    StoreFixture f;
    for (auto _ : state) f.a->LogEvent("stage_start", STAGE_PARAMS);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsDurableLogEvent)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsExport1000(benchmark::State& state) {
    wh::Log::SetStderr(false);
    StoreFixture f;
    for (int i = 0; i < 1000; ++i) f.a->LogEvent("stage_start", STAGE_PARAMS);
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
        R"({"ad_skip_num_clear": 0, "ad_skip_num_retry": 2, "ad_skip_num_skip": "1"})";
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

}  // namespace

BENCHMARK_MAIN();
