// The player record: a first clear with its evaluation, save and flush; and loading a
// record that holds 1,000 cleared stages.
#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace wordhook;

namespace {
fs::path TempDir() {
    auto dir = fs::temp_directory_path() / ("wordhook-bench-progress-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

struct Env {
    fs::path dir = TempDir();
    wh::Runtime rt{[] {
        wh::RuntimeConfig c;
        c.contentDir = WORDHOOK_SOURCE_DIR "/content";
        return c;
    }()};
    Env() {
        wh::Log::SetStderr(false);
        ProgressModule::RegisterContent();
        SettingManager::RegisterResource(rt);
    }
    ~Env() {
        PlayerRecord::Unload();
        wh::Prefs::Close();
        fs::remove_all(dir);
    }
    void FreshStore() {
        PlayerRecord::Unload();
        wh::Prefs::Close();
        for (const char* s : {"", "-wal", "-shm"})
            fs::remove(dir / (std::string("prefs.sqlite3") + s));
        wh::Prefs::Open((dir / "prefs.sqlite3").string());
        PlayerRecord::Initialize();
    }
};

// Clears stages 0, 1, 2, … of a fresh record (so every clear is a first clear and rows,
// columns and whole blocks complete along the way); a record is started afresh every 900.
void BM_AddClearStage(benchmark::State& state) {
    Env env;
    env.FreshStore();
    std::vector<double> us;
    int id = 0;
    for (auto _ : state) {
        if (id == 900) {
            state.PauseTiming();
            env.FreshStore();
            id = 0;
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        bool added = PlayerRecord::AddClearStage(id++);
        auto t1 = std::chrono::steady_clock::now();
        if (!added) state.SkipWithError("not a first clear");
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ReportPercentiles(state, us);
}
BENCHMARK(BM_AddClearStage)->Unit(benchmark::kMicrosecond);

// Loads a record with 1,000 cleared stages (and 300 stars, a few skins): reading the
// keys from the open store and parsing every list.
void BM_LoadRecord1000Cleared(benchmark::State& state) {
    Env env;
    env.FreshStore();
    std::string list = "{\"value\":[", stars = list;
    for (int i = 0; i < 1000; ++i) list += (i ? "," : "") + std::to_string(i);
    for (int i = 0; i < 300; ++i) stars += (i ? "," : "") + std::to_string(i * 3);
    auto& store = wh::Prefs::Store();
    store.SetString("CLEAR_STAGE_LIST", list + "]}");
    store.SetString("STAR_EARNED_STAGE_LIST", stars + "]}");
    store.SetString("UNLOCKED_SKIN_LIST", R"({"value":[0,1,2,3]})");
    store.SetInt("SAVE_VERSION", PlayerRecord::SAVE_VERSION);
    store.Save();
    for (auto _ : state) {
        PlayerRecord::Unload();
        PlayerRecord::Initialize();
        benchmark::DoNotOptimize(PlayerRecord::GetClearedCount());
    }
    if (PlayerRecord::GetClearedCount() != 1000) state.SkipWithError("the record did not load");
}
BENCHMARK(BM_LoadRecord1000Cleared)->Unit(benchmark::kMicrosecond);

// The same, opening the store file first, as a start of the app does.
void BM_OpenStoreAndLoadRecord1000Cleared(benchmark::State& state) {
    Env env;
    env.FreshStore();
    std::string list = "{\"value\":[";
    for (int i = 0; i < 1000; ++i) list += (i ? "," : "") + std::to_string(i);
    wh::Prefs::Store().SetString("CLEAR_STAGE_LIST", list + "]}");
    wh::Prefs::Store().Save();
    std::string path = (env.dir / "prefs.sqlite3").string();
    for (auto _ : state) {
        PlayerRecord::Unload();
        wh::Prefs::Open(path);
        PlayerRecord::Initialize();
        benchmark::DoNotOptimize(PlayerRecord::GetClearedCount());
    }
}
BENCHMARK(BM_OpenStoreAndLoadRecord1000Cleared)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
