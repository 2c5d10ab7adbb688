// The hanging check over chains of 10, 50 and 100 letters: its time should grow linearly,
// and a warm check allocates nothing.
#include "bench/support/AllocCounter.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"
#include "play/HookObject.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace wordhook;

// A hook bar with a column of unit boxes standing on it, each overlapping the one below.
struct Chain {
    wh::Runtime rt;
    std::unique_ptr<wh::PhysicsWorld> world;
    GameManager* gm = nullptr;
    explicit Chain(int n) {
        rt.RegisterScene("Bench", 0, [](wh::Scene&) {});
        world = std::make_unique<wh::PhysicsWorld>();
        rt.Start();
        gm = wh::Object::Create("GameManager")->AddComponent<GameManager>();
        wh::Object* hook = wh::Object::Create("hook");
        hook->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({2, 0.3f})}});
        auto* h = hook->AddComponent<HookObject>();
        h->SetComponents();
        gm->hookObjects.push_back(h->HandleAs<HookObject>());
        for (int i = 0; i < n; ++i) {
            wh::Object* o = wh::Object::Create("piece");
            o->SetLocalPosition({0, 0.6f + 0.95f * float(i), 0});
            o->AddComponent<wh::Rigidbody2D>();
            o->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
            auto* a = o->AddComponent<AlphabetObject>();
            a->Initialize();
            a->Release();
            gm->alphabetObjects.push_back(a->HandleAs<AlphabetObject>());
        }
    }
    ~Chain() { world.reset(); }
};

void BM_HangingCheck(benchmark::State& state) {
    Chain chain(int(state.range(0)));
    auto check = [&] {
        GameManager::RequireCheck();
        chain.gm->RunRequestedCheck();
    };
    check();
    check();  // warm: lists and the collider cache have grown to size
    if (chain.gm->TouchingCount() != state.range(0)) state.SkipWithError("chain does not hang");
    long long before = whbench::Allocations();
    int64_t checks = 0;
    for (auto _ : state) {
        check();
        ++checks;
    }
    whbench::ReportAllocations(state, "allocs_per_check", before, checks);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HangingCheck)->Arg(10)->Arg(50)->Arg(100)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
