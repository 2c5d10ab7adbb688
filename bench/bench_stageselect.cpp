// The stage-select scene of the real game, started in-process as `wordhook --headless` does:
//
// - its set-up (the scene built, then its controller's start: every panel and passage of the
//   catalogue made and laid out, the list scrolled) with the shipped 6 blocks and with a
//   generated catalogue of 60 (the shipped blocks over and over), from an empty scene;
// - one frame of its busiest moment: every button of the first block blinking, the first
//   passage's lock falling and spinning, the next block's buttons waiting to open, and 20
//   coins in the air (a new burst sets off whenever the last one has landed), with and
//   without the null renderer's draw lists. CPU time and heap allocations per frame.
//
// - one frame of the shop's busiest moment: the header counting a gain of coins up (a new
//   count whenever the last has ended) while the page's entries and tabs run, with and
//   without the null renderer's draw lists.
//
// The record has one cleared stage and both lessons seen, so no lesson stops the clock.
#include "bench/support/AllocCounter.h"
#include "bench/support/HeadlessGame.h"
#include "counters/CoinCounter.h"
#include "counters/CoinParticle.h"
#include "counters/CoinParticleItem.h"

#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"
#include "skinselect/SkinSelectManager.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace wh;
using wordhook::StageSelectManager;

constexpr const char* EMPTY_SCENE = "BenchEmpty";
constexpr int EMPTY_INDEX = 99;
constexpr int WARM_FRAMES = 120;     // two seconds: pools, lists and tweens have grown to size
constexpr int FLIGHT_COINS = 20;     // the most coins one flight shows
constexpr float SLOW_FALL = 1.0e4f;  // seconds: the lock falls for the whole run
constexpr int LONG_BLINK = 1000000;  // blinks: the first block blinks for the whole run

struct Game : whbench::HeadlessGame {
    std::shared_ptr<const wordhook::StageListData> shipped;
    Game()
        : HeadlessGame("stageselect", [](Runtime& r) {
              r.RegisterScene(EMPTY_SCENE, EMPTY_INDEX, [](Scene&) {});
          }) {
        Drive("{\"cmd\":\"frames\",\"n\":1}\n");  // the start-up scene has run its first frame
        Prefs::Store().SetInt(StageSelectManager::TUTORIAL_KEY, 2);
        Prefs::Store().SetInt(StageSelectManager::TUTORIAL_NEWSKIN_KEY, 1);
        wordhook::PlayerRecord::AddClearStage(4);
        shipped = rt->LoadResource<wordhook::StageListData>("StageListData");
    }
    /// False when the scene did not load: a benchmark then measures nothing.
    bool Load(const char* scene) {
        wordhook::SceneManager::LoadScene(scene);
        rt->Frame();
        return rt->ActiveScene().Name() == scene;
    }
    /// The stage select with `blocks` blocks: built, its catalogue swapped before its start.
    void OpenStageSelect(std::shared_ptr<const wordhook::StageListData> list) {
        Load(wordhook::STAGE_SELECT_SCENE);
        if (auto* m = StageSelectManager::Instance()) m->stageList = std::move(list);
        rt->Frame();  // the controller's start: the set-up
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

// The shipped blocks repeated until there are `blocks` of them.
std::shared_ptr<const wordhook::StageListData> Catalogue(int blocks) {
    const auto& shipped = *TheGame().shipped;
    auto list = std::make_shared<wordhook::StageListData>(shipped);
    list->stageBlocks.clear();
    for (int i = 0; i < blocks; ++i)
        list->stageBlocks.push_back(shipped.stageBlocks[size_t(i) % shipped.stageBlocks.size()]);
    return list;
}

void BM_StageSelectSetUp(benchmark::State& state) {
    Log::SetStderr(false);
    Game& game = TheGame();
    auto list = Catalogue(int(state.range(0)));
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.Load(EMPTY_SCENE)) return state.SkipWithError("no empty scene to start from");
        long long before = whbench::Allocations();
        state.ResumeTiming();
        game.OpenStageSelect(list);
        state.PauseTiming();
        allocations += whbench::Allocations() - before;
        state.ResumeTiming();
    }
    auto* m = StageSelectManager::Instance();
    if (!m || int(m->stageBlocks.size()) != state.range(0))
        return state.SkipWithError("the scene did not build every block");
    state.counters["blocks"] = double(m->stageBlocks.size());
    if (whbench::COUNTS_ALLOCATIONS)
        state.counters["allocs_per_setup"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_StageSelectSetUp)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);

int Flying(const std::vector<Handle<wordhook::CoinParticleItem>>& pool) {
    int n = 0;
    for (const auto& item : pool) n += item && item->IsPlaying();
    return n;
}

// Everything the scene animates after a clear that completes a block and unlocks the next,
// stretched so that it all goes on at once for as long as the benchmark runs.
std::string StartBusiestMoment(StageSelectManager& m) {
    if (m.stageBlocks.size() < 2 || m.stageBlockLocks.empty()) return "too few blocks";
    wordhook::StageBlockObject& first = *m.stageBlocks[0];
    for (const auto& b : first.GetStageButtons()) b->bingoAnimationCount = LONG_BLINK;
    first.PlayBingoAnimation({4, 0, 1, 2, 3, 5, 6, 7, 8}, 4);
    wordhook::StageBlockLockObject& passage = *m.stageBlockLocks[0];
    passage.falldownTime = SLOW_FALL;
    passage.PlayUnlockAnimation();
    m.stageBlocks[1]->PlayUnlockAnimation(SLOW_FALL);
    return "";
}

// A new burst from the centre button whenever the last one has landed.
void KeepCoinsFlying(StageSelectManager& m) {
    if (Flying(m.coinParticle->coins) > 0) return;
    wordhook::PlayerRecord::PrevAddCoin = FLIGHT_COINS;
    m.OnAddCoin(m.stageBlocks[0]->GetStageButtons()[4]->GetObject());
}

void MeasureBusiestFrame(benchmark::State& state, bool drawn) {
    Log::SetStderr(false);
    Game& game = TheGame();
    if (!game.Load(EMPTY_SCENE)) return state.SkipWithError("no empty scene to start from");
    game.OpenStageSelect(game.shipped);
    StageSelectManager* m = StageSelectManager::Instance();
    if (!m) return state.SkipWithError("no stage select");
    if (std::string why = StartBusiestMoment(*m); !why.empty())
        return state.SkipWithError(why.c_str());
    auto& renderer = RenderSystem::Get();
    renderer.SetDrawEveryFrame(drawn);
    // Past the lock's 2 s wait: from here it falls, the block blinks and coins fly.
    for (int i = 0; i < WARM_FRAMES + 60; ++i) {
        KeepCoinsFlying(*m);
        game.rt->Frame();
    }
    long long before = whbench::Allocations();
    int64_t frames = 0;
    double flying = 0;
    for (auto _ : state) {
        KeepCoinsFlying(*m);
        game.rt->Frame();
        flying += Flying(m->coinParticle->coins);
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    renderer.SetDrawEveryFrame(false);
    state.counters["coins_flying"] = flying / double(frames > 0 ? frames : 1);
    auto lock = m->stageBlockLocks[0]->GetLockState();
    if (lock != wordhook::StageBlockLockObject::LockState::Falling)
        state.SkipWithError("the lock was not falling");
}

void BM_StageSelectBusiestFrame(benchmark::State& state) {
    MeasureBusiestFrame(state, false);
}
BENCHMARK(BM_StageSelectBusiestFrame)->Unit(benchmark::kMicrosecond);

void BM_StageSelectBusiestFrameDrawn(benchmark::State& state) {
    MeasureBusiestFrame(state, true);
}
BENCHMARK(BM_StageSelectBusiestFrameDrawn)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the shop

constexpr int SHOP_GAIN = 150;  // coins counted up in the header each time

void MeasureShopFrame(benchmark::State& state, bool drawn) {
    Log::SetStderr(false);
    Game& game = TheGame();
    if (!game.Load(wordhook::SKIN_SELECT_SCENE)) return state.SkipWithError("no shop");
    game.rt->Frame();  // its start: the pages built
    auto* shop = wordhook::SkinSelectManager::Instance();
    wordhook::CoinCounter* counter = shop ? shop->coinCounter.Get() : nullptr;
    if (!counter) return state.SkipWithError("no coin counter in the shop");
    auto& renderer = RenderSystem::Get();
    renderer.SetDrawEveryFrame(drawn);
    wh::Tween count;
    auto keepCounting = [&] {
        if (count.IsPlaying()) return;
        wordhook::PlayerRecord::PrevAddCoin = SHOP_GAIN;
        count = counter->UpdateCoinTextWithAnimation();
    };
    for (int i = 0; i < WARM_FRAMES; ++i) {
        keepCounting();
        game.rt->Frame();
    }
    long long before = whbench::Allocations();
    int64_t frames = 0;
    double counting = 0;
    for (auto _ : state) {
        keepCounting();
        game.rt->Frame();
        counting += count.IsPlaying();
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    renderer.SetDrawEveryFrame(false);
    state.counters["counting"] = counting / double(frames > 0 ? frames : 1);
}

void BM_ShopBusiestFrame(benchmark::State& state) {
    MeasureShopFrame(state, false);
}
BENCHMARK(BM_ShopBusiestFrame)->Unit(benchmark::kMicrosecond);

void BM_ShopBusiestFrameDrawn(benchmark::State& state) {
    MeasureShopFrame(state, true);
}
BENCHMARK(BM_ShopBusiestFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
