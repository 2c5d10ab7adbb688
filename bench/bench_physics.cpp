// A frame's physics step for a pile of 12 letters on a hook above a floor, through our layer
// and through a plain Box2D world holding the same shapes; the ratio is printed at the end.
// Also the body-wide overlap query the hanging walk makes, with its allocations.
#include "bench/support/AllocCounter.h"  // so the query benchmark can show it makes none
#include "tests/physics/LetterPile.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using namespace wh;

constexpr const char* WORD = "WORDHOOKGAME";
constexpr float DT = 1.0f / 60.0f;
constexpr int WARMUP_STEPS = 120;

// Floor and walls so the pile stays in contact for the whole run.
void AddBox(Object* parent, Vec2 pos, Vec2 size) {
    Object* o = Object::Create("wall", parent);
    o->SetLocalPosition({pos, 0});
    o->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box(size)}});
}

struct WrapperScene {
    Runtime rt;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Rigidbody2D*> bodies;
    WrapperScene() {
        rt.RegisterScene("Bench", 0, [](Scene&) {});
        rt.Start();
        world = std::make_unique<PhysicsWorld>();
        world->SetAllowSleep(false);
        GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
        bodies = test::BuildLetterPile(glyphs, WORD);
        Object* box = Object::Create("box");
        AddBox(box, {0, -1}, {9, 1});
        AddBox(box, {-4.5f, 3}, {0.5f, 9});
        AddBox(box, {4.5f, 3}, {0.5f, 9});
        for (int i = 0; i < WARMUP_STEPS; ++i) world->Step(DT);
    }
    ~WrapperScene() { world.reset(); }
};

// The same shapes straight in Box2D: one body per letter with its pieces as fixtures.
struct PlainScene {
    b2World world{b2Vec2(0, -9.81f)};
    PlainScene() {
        world.SetAllowSleeping(false);
        GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
        auto fixed = [&](Vec2 pos, std::vector<b2PolygonShape> polys,
                         std::vector<b2CircleShape> circles) {
            b2BodyDef d;
            d.position.Set(pos.x, pos.y);
            b2Body* b = world.CreateBody(&d);
            for (auto& p : polys) b->CreateFixture(&p, 0);
            for (auto& c : circles) b->CreateFixture(&c, 0);
        };
        auto box = [](Vec2 size) {
            b2PolygonShape s;
            s.SetAsBox(size.x / 2, size.y / 2);
            return s;
        };
        b2CircleShape peg;
        peg.m_radius = 0.3f;
        peg.m_p.Set(-2.5f, 0.3f);
        fixed({0, 3}, {box({5, 0.3f})}, {peg});
        std::string_view word = WORD;
        for (size_t i = 0; i < word.size(); ++i) {
            auto g = glyphs.Build(char32_t(word[i]));
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position.Set(-3.0f + float(i % 6) * 1.15f, 5.0f + float(i / 6) * 1.6f);
            d.angle = float(i) * 7.0f * DEG2RAD;
            d.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&d);
            float area = 0;
            for (auto& p : g->pieces)
                area += std::fabs(SignedArea(p));  // density: mass 1 per letter
            for (auto& p : g->pieces) {
                b2Vec2 v[8];
                for (size_t k = 0; k < p.size(); ++k) v[k].Set(p[k].x, p[k].y);
                b2PolygonShape s;
                s.Set(v, int32(p.size()));
                b2FixtureDef fd;
                fd.shape = &s;
                fd.density = 1.0f / area;
                fd.friction = 0.4f;
                b->CreateFixture(&fd);
            }
        }
        // Created in the same order as the wrapper's scene, so both solve in the same order.
        fixed({0, -1}, {box({9, 1})}, {});
        fixed({-4.5f, 3}, {box({0.5f, 9})}, {});
        fixed({4.5f, 3}, {box({0.5f, 9})}, {});
        for (int i = 0; i < WARMUP_STEPS; ++i) world.Step(DT, 8, 3);
    }
};

std::map<std::string, double> g_times;

void BM_PileStep_Wordhook(benchmark::State& state) {
    Log::SetStderr(false);
    WrapperScene s;
    for (auto _ : state) s.world->Step(DT);
    state.counters["bodies"] = double(s.world->BodyCount());
}
// The same number of steps for both, so both simulate the same 50 s of the pile.
constexpr int STEPS = 3000;
BENCHMARK(BM_PileStep_Wordhook)
    ->Iterations(STEPS)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PileStep_PlainBox2D(benchmark::State& state) {
    PlainScene s;
    for (auto _ : state) s.world.Step(DT, 8, 3);
    state.counters["bodies"] = double(s.world.GetBodyCount());
}
BENCHMARK(BM_PileStep_PlainBox2D)
    ->Iterations(STEPS)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Every letter's body-wide overlap query once, as one pass of the hanging walk makes.
void BM_OverlapEveryLetter(benchmark::State& state) {
    Log::SetStderr(false);
    WrapperScene s;
    std::vector<Collider2D*> found;
    found.reserve(64);
    ContactFilter2D filter;
    long found_total = 0;
    long long before = whbench::Allocations();
    for (auto _ : state)
        for (Rigidbody2D* b : s.bodies) found_total += b->Overlap(filter, found);
    whbench::ReportAllocations(state, "allocs_per_query", before,
                               int64_t(state.iterations()) * int64_t(s.bodies.size()));
    state.counters["found_per_letter"] =
        double(found_total) / double(std::max<int64_t>(1, state.iterations() * 12));
}
BENCHMARK(BM_OverlapEveryLetter)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name == "median")
                g_times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto a = g_times.find("BM_PileStep_Wordhook"), b = g_times.find("BM_PileStep_PlainBox2D");
    if (a != g_times.end() && b != g_times.end() && b->second > 0)
        std::printf("physics step, 12-letter pile: Wordhook layer / plain Box2D = %.3f\n",
                    a->second / b->second);
    return 0;
}
