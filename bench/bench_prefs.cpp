// Save latency of the preference store: one flush of a whole player record's worth of
// keys (the record's tables of whole numbers and lists, the version), as every progress
// change does.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "progress/StoredKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The process id in the directory name keeps simultaneous runs apart. The caller owns the
// directory and has to remove it.
std::string TempStore() {
    auto dir =
        std::filesystem::temp_directory_path() / ("wordhook-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "prefs.sqlite3").string();
}

// Adds median and p99 of the measured durations (microseconds) as counters.
void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    // Sorts the caller's vector in place, so the order in which the samples were taken is lost.
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // With 300 samples this reads index 297, and the median above reads index 150, the upper of
    // the two middle values.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_SaveRecord(benchmark::State& state) {
    std::string path = TempStore();
    std::vector<double> us;
    {
        wh::PreferenceStore store(path);
        std::string list = R"({"value":[)";
        for (int i = 0; i < state.range(0); ++i) list += (i ? "," : "") + std::to_string(i);
        list += "]}";
        int64_t n = 0;
        for (auto _ : state) {
            ++n;
            for (const wordhook::StoredKey& k : wordhook::RECORD_INT_KEYS) store.SetInt(k.key, n);
            for (const wordhook::StoredKey& k : wordhook::RECORD_LIST_KEYS)
                store.SetString(k.key, list);
            store.SetInt(wordhook::SAVE_VERSION_KEY.key, 10103);
            auto t0 = std::chrono::steady_clock::now();
            bool ok = store.Save();
            auto t1 = std::chrono::steady_clock::now();
            if (!ok) state.SkipWithError("Save failed");
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    ReportPercentiles(state, us);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SaveRecord)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
