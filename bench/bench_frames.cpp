// Whole frames in their steady state, each with its heap allocations per frame:
// - a toolkit screen (every kind of element) while a finger sweeps its scroll view: routing,
//   raycast, layout, the toolkit's draw list and the 2D list, drawn by the null backend;
// - a pile of twelve letters on a hook, stirred by a turning paddle below it so touching pairs
//   keep beginning and ending;
// - the game's own logo scene as the game runs it headless, not drawn and drawn every frame;
// - a failed stage of the play scene: a letter let go lies below the dead line, so every
//   frame it reports the failure again and the failure's canvas is shown again.
#include "bench/support/AllocCounter.h"
#include "bench/support/HeadlessGame.h"
#include "tests/engine/physics/StirredPile.h"
#include "tests/engine/ui/ToolkitScreen.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int WARM_FRAMES = 120;  // two seconds: pools, caches and lists have grown to size

// Runs `frame` once per iteration after warming up; reports allocations per frame.
template <class F>
void MeasureFrames(benchmark::State& state, F frame) {
    for (int i = 0; i < WARM_FRAMES; ++i) frame();
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
}

// ---------------------------------------------------------------- the toolkit screen

void BM_UiSteadyFrame(benchmark::State& state) {
    wh::Log::SetStderr(false);
    wh::RuntimeConfig cfg;
    cfg.contentDir = WORDHOOK_CONTENT;
    wh::Runtime rt(cfg);
    wh::Assets::SetContentDir(cfg.contentDir);
    rt.RegisterScene("Bench", 0, [](wh::Scene&) {});
    wh::UiSystem::Install(rt);
    wh::RenderSystem renderer;
    renderer.SetDrawEveryFrame(true);
    wh::InstallUiDrawing(renderer);
    renderer.Install(rt);
    rt.Start();
    wh::test::ToolkitScreen screen;
    screen.Press();
    MeasureFrames(state, [&] {
        screen.Sweep();
        rt.Frame();
    });
    state.counters["elements"] = screen.elements;
    state.counters["uiBatches"] = renderer.Stats().batches2D;
    wh::UiEventSystem::Reset();
    rt.Shutdown();
}
BENCHMARK(BM_UiSteadyFrame)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the stirred pile

void BM_PhysicsPileFrame(benchmark::State& state) {
    wh::Log::SetStderr(false);
    wh::Runtime rt;
    rt.RegisterScene("Bench", 0, [](wh::Scene&) {});
    rt.Start();
    auto world = std::make_unique<wh::PhysicsWorld>();
    world->SetAllowSleep(false);
    wh::GlyphBuilder glyphs(wh::GlyphBuilder::DefaultFontPath());
    wh::test::BuildStirredPile(glyphs, "WORDHOOKGAME");
    long long begunBefore = 0;
    int64_t frames = 0;
    MeasureFrames(state, [&] {
        if (frames == WARM_FRAMES) begunBefore = wh::test::PairCounter::begun;
        rt.Frame();
        ++frames;
    });
    frames -= WARM_FRAMES;
    state.counters["pairs_begun_per_frame"] =
        double(wh::test::PairCounter::begun - begunBefore) / double(frames > 0 ? frames : 1);
    state.counters["bodies"] = double(world->BodyCount());
    world.reset();
    rt.Shutdown();
}
BENCHMARK(BM_PhysicsPileFrame)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the logo scene

// The game as `wordhook --headless` starts it, once per process (its modules are statics);
// its runtime lives to the end, so these benchmarks come last.
using Game = whbench::HeadlessGame;

Game& TheGame() {
    static Game game("frames");
    return game;
}

void BM_LogoSceneFrame(benchmark::State& state) {
    wh::Log::SetStderr(false);
    Game& game = TheGame();
    auto& renderer = wh::RenderSystem::Get();
    renderer.SetDrawEveryFrame(state.range(0) != 0);  // drawn: the null backend gets every frame
    MeasureFrames(state, [&] { game.rt->Frame(); });
    state.counters["uiBatches"] = renderer.Stats().batches2D;
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    renderer.SetDrawEveryFrame(false);
}
BENCHMARK(BM_LogoSceneFrame)->Arg(0)->Arg(1)->ArgName("drawn")->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a failed stage

// Stage 1 with a letter of its own let go under the dead line, held there (no gravity).
wordhook::GameManager* FailStage(Game& game) {
    game.Drive("{\"cmd\":\"play\",\"stage\":1}\n{\"cmd\":\"frames\",\"n\":2}\n");
    auto* gm = wordhook::GameManager::Instance();
    if (!gm || gm->alphabetTemplates.empty()) return nullptr;
    wh::Object* o = game.rt->Instantiate(gm->alphabetTemplates.front().templateName);
    auto* a = o ? o->GetComponent<wordhook::AlphabetObject>() : nullptr;
    if (!a || !a->body) return nullptr;
    a->body->SetPosition({0, wordhook::AlphabetObject::DEAD_LINE - 2});
    a->body->SetGravityScale(0);
    a->Initialize();
    a->Release();
    gm->alphabetObjects.push_back(a->HandleAs<wordhook::AlphabetObject>());
    return gm;
}

void BM_FailedStageFrame(benchmark::State& state) {
    wh::Log::SetStderr(false);
    Game& game = TheGame();
    auto& renderer = wh::RenderSystem::Get();
    wordhook::GameManager* gm = FailStage(game);
    if (!gm) return state.SkipWithError("the stage did not start");
    renderer.SetDrawEveryFrame(state.range(0) != 0);
    MeasureFrames(state, [&] { game.rt->Frame(); });
    renderer.SetDrawEveryFrame(false);
    gm = wordhook::GameManager::Instance();
    if (!gm || !gm->isFailed) state.SkipWithError("the stage did not fail");
}
BENCHMARK(BM_FailedStageFrame)->Arg(0)->Arg(1)->ArgName("drawn")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
