// A frame's physics step for a pile of 12 letters on a hook between a floor and two walls,
// through our layer and through a plain Box2D world. Both worlds are built from one
// description (shapes, masses, materials, body flags, creation order) and must agree
// exactly (bodies, masses, poses, velocities) at every step a timed run simulates before
// either is timed: the ratio is printed only for matched worlds, and the program fails when
// they differ. Also the body-wide overlap query the hanging walk makes.
// Every benchmark reports its heap allocations per iteration.
#include "bench/support/AllocCounter.h"
#include "bench/support/PairedRun.h"
#include "bench/support/PlainBox2D.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/geometry/GlyphGeometry.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wh;

constexpr const char* WORD = "WORDHOOKGAME";
constexpr float DT = 1.0f / 60.0f;
constexpr int WARMUP_STEPS = 120;
// The timed runs step each pile this often after the warm-up, so both simulate the same 50 s.
constexpr int STEPS = 3000;
// The match check steps both worlds through everything a timed run simulates.
constexpr int CHECK_STEPS = WARMUP_STEPS + STEPS;

// ---------------------------------------------------------------- the one description

struct PileBody {
    std::string name;
    BodyType type = BodyType::Static;
    Vec2 position;    ///< units
    float angle = 0;  ///< degrees
    std::vector<Shape2D> shapes;
    PhysicsMaterial2D material;
};

struct PileDescription {
    Vec2 gravity{0, -9.81f};
    bool allowSleep = false;       ///< the pile stays awake, so every step solves every contact
    BodyDef letter;                ///< mass, damping and flags of every dynamic body
    std::vector<PileBody> bodies;  ///< in creation order
};

PileBody Fixed(const char* name, Vec2 position, std::vector<Shape2D> shapes) {
    PileBody b;
    b.name = name;
    b.position = position;
    b.shapes = std::move(shapes);
    return b;
}

// The hook bar with its peg, the letters in two rows above it, then a floor and two walls so
// the pile stays in contact for the whole run. Every surface names its material: nothing
// falls back to either library's default.
PileDescription DescribePile() {
    PileDescription d;
    d.letter.mass = 1;
    d.letter.angularDamping = 0.05f;
    const PhysicsMaterial2D surface{0.4f, 0.0f};
    d.bodies.push_back(
        Fixed("hook", {0, 3}, {Shape2D::Box({5, 0.3f}), Shape2D::Circle(0.3f, {-2.5f, 0.3f})}));
    GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
    std::string_view word = WORD;
    for (size_t i = 0; i < word.size(); ++i) {
        PileBody b;
        b.name = std::string(1, word[i]);
        b.type = BodyType::Dynamic;
        b.position = {-3.0f + float(i % 6) * 1.15f, 5.0f + float(i / 6) * 1.6f};
        b.angle = float(i) * 7.0f;
        if (auto g = glyphs.Build(char32_t(word[i])))
            for (auto& p : g->pieces) b.shapes.push_back(Shape2D::Polygon(p));
        d.bodies.push_back(std::move(b));
    }
    d.bodies.push_back(Fixed("floor", {0, -1}, {Shape2D::Box({9, 1})}));
    d.bodies.push_back(Fixed("wallLeft", {-4.5f, 3}, {Shape2D::Box({0.5f, 9})}));
    d.bodies.push_back(Fixed("wallRight", {4.5f, 3}, {Shape2D::Box({0.5f, 9})}));
    for (auto& b : d.bodies) b.material = surface;
    return d;
}

// A body's pose, velocities and simulated mass, read the same way from both worlds.
struct BodyState {
    Vec2 position, velocity;
    float angle = 0, angularVelocity = 0;  // degrees, degrees per second
    float mass = 0, inertia = 0;
    bool operator==(const BodyState&) const = default;
};

// ---------------------------------------------------------------- through our layer

struct WrapperScene {
    Runtime rt;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Rigidbody2D*> bodies;  // the dynamic ones, in creation order
    explicit WrapperScene(const PileDescription& d) {
        rt.RegisterScene("Bench", 0, [](Scene&) {});
        rt.Start();
        world = std::make_unique<PhysicsWorld>(d.gravity);
        world->SetAllowSleep(d.allowSleep);
        for (const PileBody& b : d.bodies) {
            Object* o = Object::Create(b.name);
            o->SetLocalPosition({b.position, 0});
            o->SetLocalRotation(Quat::FromZ(b.angle));
            if (b.type != BodyType::Static) {
                BodyDef def = d.letter;
                def.type = b.type;
                def.material = b.material;
                bodies.push_back(o->AddComponent<Rigidbody2D>(def));
            }
            o->AddComponent<Collider2D>(ColliderDef{b.shapes, false, 0, b.material});
        }
    }
    ~WrapperScene() { world.reset(); }
    void Step() { world->Step(DT); }
    int BodyCount() const { return world->BodyCount(); }
    std::vector<BodyState> States() const {
        std::vector<BodyState> out;
        for (Rigidbody2D* b : bodies)
            out.push_back({b->Position(), b->Velocity(), b->Rotation(), b->AngularVelocity(),
                           b->SimulatedMass(), b->SimulatedInertia()});
        return out;
    }
};

// ---------------------------------------------------------------- straight in Box2D

b2BodyType PlainType(BodyType t) {
    return t == BodyType::Dynamic     ? b2_dynamicBody
           : t == BodyType::Kinematic ? b2_kinematicBody
                                      : b2_staticBody;
}

// Where a body's shapes go: our layer takes each authored point through the object's
// transform (position, rotation as a quaternion) into the world and back into the body's
// frame. The plain world gets its vertices through the same float operations, so both Box2D
// worlds start from the same numbers and must then stay bit for bit the same.
struct BodyFrame {
    Mat4 toWorld;
    b2Vec2 position;
    float angle = 0;  // radians, as the body is created with
    b2Transform xf;
    BodyFrame(Vec2 at, float angleDegrees) {
        Quat q = Quat::FromZ(angleDegrees);
        toWorld = Mat4::TRS({at, 0}, q, {1, 1, 1});
        Vec3 p = toWorld.TransformPoint({0, 0, 0});
        position.Set(p.x, p.y);
        angle = q.ZDegrees() * DEG2RAD;
        xf.Set(position, angle);
    }
    Vec2 ToBody(Vec2 local) const {
        Vec3 w = toWorld.TransformPoint({local, 0});
        b2Vec2 v = b2MulT(xf, b2Vec2(w.x, w.y));
        return {v.x, v.y};
    }
};

// One authored shape as a Box2D shape in the body's frame (boxes as their four corners).
void AddPlainFixture(b2Body* body, const BodyFrame& frame, const Shape2D& s,
                     const PhysicsMaterial2D& m) {
    b2PolygonShape poly;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (s.type == Shape2D::Type::Circle) {
        Vec2 c = frame.ToBody(s.center);
        circle.m_radius = s.radius;
        circle.m_p.Set(c.x, c.y);
        fd.shape = &circle;
    } else {
        std::vector<Vec2> pts;
        if (s.type == Shape2D::Type::Box) {
            Vec2 h = s.size * 0.5f;
            float c = std::cos(s.angle * DEG2RAD), n = std::sin(s.angle * DEG2RAD);
            for (Vec2 k : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                pts.push_back(frame.ToBody(s.center + Vec2{k.x * c - k.y * n, k.x * n + k.y * c}));
        } else {
            for (Vec2 p : s.points) pts.push_back(frame.ToBody(p));
        }
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t k = 0; k < pts.size(); ++k) v[k].Set(pts[k].x, pts[k].y);
        poly.Set(v, int32(pts.size()));
        fd.shape = &poly;
    }
    fd.density = 1.0f;
    fd.friction = m.friction;
    fd.restitution = m.bounciness;
    body->CreateFixture(&fd);
}

struct PlainScene {
    b2World world;
    std::vector<b2Body*> bodies;  // the dynamic ones, in creation order
    explicit PlainScene(const PileDescription& d) : world(b2Vec2(d.gravity.x, d.gravity.y)) {
        world.SetAllowSleeping(d.allowSleep);
        for (const PileBody& b : d.bodies) {
            BodyFrame frame(b.position, b.angle);
            b2BodyDef bd;
            bd.type = PlainType(b.type);
            bd.position = frame.position;
            bd.angle = frame.angle;
            if (b.type != BodyType::Static) {
                bd.gravityScale = d.letter.gravityScale;
                bd.fixedRotation = d.letter.freezeRotation;
                bd.bullet = d.letter.collisionDetection == CollisionDetection::Continuous;
                bd.linearDamping = d.letter.linearDamping;
                bd.angularDamping = d.letter.angularDamping;
                bd.allowSleep = d.letter.allowSleep;
            }
            b2Body* body = world.CreateBody(&bd);
            for (auto& s : b.shapes) AddPlainFixture(body, frame, s, b.material);
            if (b.type != BodyType::Static) {
                whbench::SetPlainMass(body, d.letter.mass);
                bodies.push_back(body);
            }
        }
    }
    void Step() {
        world.Step(DT, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    }
    int BodyCount() const { return world.GetBodyCount(); }
    std::vector<BodyState> States() const {
        std::vector<BodyState> out;
        for (b2Body* b : bodies) {
            b2Vec2 c = b->GetLocalCenter(), p = b->GetPosition(), v = b->GetLinearVelocity();
            out.push_back({{p.x, p.y},
                           {v.x, v.y},
                           b->GetAngle() * RAD2DEG,
                           b->GetAngularVelocity() * RAD2DEG,
                           b->GetMass(),
                           b->GetInertia() - b->GetMass() * b2Dot(c, c)});
        }
        return out;
    }
};

// ---------------------------------------------------------------- the match check

struct MatchResult {
    bool matched = false;
    std::string why;  ///< the first difference found
};

// Both worlds hold the same floats, so every dynamic body must agree exactly: pose,
// velocities, mass and inertia. A material, a mass or a flag set differently shows within a
// few steps (one surface's friction alone moves letters by units).
MatchResult CompareStates(const WrapperScene& ours, const PlainScene& plain, int step) {
    MatchResult r;
    std::vector<BodyState> a = ours.States(), b = plain.States();
    if (ours.BodyCount() != plain.BodyCount() || a.size() != b.size()) {
        r.why = "bodies: ours " + std::to_string(ours.BodyCount()) + ", plain " +
                std::to_string(plain.BodyCount());
        return r;
    }
    for (size_t i = 0; i < a.size() && r.why.empty(); ++i)
        if (!(a[i] == b[i]))
            r.why = "body " + std::to_string(i) + " differs after step " + std::to_string(step) +
                    " (position off by " +
                    std::to_string((a[i].position - b[i].position).Length()) + " units)";
    r.matched = r.why.empty();
    return r;
}

// Builds both worlds from the description and compares them as built and after every step
// of everything a timed run simulates.
MatchResult CheckWorldsMatch(const PileDescription& d) {
    Log::SetStderr(false);
    WrapperScene ours(d);
    PlainScene plain(d);
    MatchResult r = CompareStates(ours, plain, 0);
    for (int i = 1; i <= CHECK_STEPS && r.matched; ++i) {
        ours.Step();
        plain.Step();
        r = CompareStates(ours, plain, i);
    }
    return r;
}

// ---------------------------------------------------------------- the benchmarks

const PileDescription& Pile() {
    static const PileDescription d = DescribePile();
    return d;
}
MatchResult g_match;

void BM_PileStep_Wordhook(benchmark::State& state) {
    Log::SetStderr(false);
    if (!g_match.matched) return state.SkipWithError(("worlds differ: " + g_match.why).c_str());
    WrapperScene s(Pile());
    for (int i = 0; i < WARMUP_STEPS; ++i) s.Step();
    long long before = whbench::Allocations();
    for (auto _ : state) s.Step();
    whbench::ReportAllocations(state, "allocs_per_step", before, state.iterations());
    state.counters["bodies"] = double(s.BodyCount());
}
BENCHMARK(BM_PileStep_Wordhook)
    ->Iterations(STEPS)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PileStep_PlainBox2D(benchmark::State& state) {
    if (!g_match.matched) return state.SkipWithError(("worlds differ: " + g_match.why).c_str());
    PlainScene s(Pile());
    for (int i = 0; i < WARMUP_STEPS; ++i) s.Step();
    long long before = whbench::Allocations();
    for (auto _ : state) s.Step();
    whbench::ReportAllocations(state, "allocs_per_step", before, state.iterations());
    state.counters["bodies"] = double(s.BodyCount());
}
BENCHMARK(BM_PileStep_PlainBox2D)
    ->Iterations(STEPS)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Every letter's body-wide overlap query once, as one pass of the hanging walk makes.
void BM_OverlapEveryLetter(benchmark::State& state) {
    Log::SetStderr(false);
    WrapperScene s(Pile());
    for (int i = 0; i < WARMUP_STEPS; ++i) s.Step();
    std::vector<Collider2D*> found;
    found.reserve(64);
    ContactFilter2D filter;
    long found_total = 0;
    long long before = whbench::Allocations();
    for (auto _ : state)
        for (Rigidbody2D* b : s.bodies) found_total += b->Overlap(filter, found);
    int64_t queries = int64_t(state.iterations()) * int64_t(s.bodies.size());
    whbench::ReportAllocations(state, "allocs_per_query", before, queries);
    state.counters["found_per_letter"] =
        double(found_total) / double(std::max<int64_t>(1, queries));
}
BENCHMARK(BM_OverlapEveryLetter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    whbench::InitializeInterleaved(argc, argv);
    g_match = CheckWorldsMatch(Pile());
    if (g_match.matched)
        std::printf("worlds match: identical bodies, poses and velocities through %d steps\n",
                    CHECK_STEPS);
    else
        std::printf("worlds differ (%s): no ratio\n", g_match.why.c_str());
    const std::map<std::string, double> times = whbench::RunKeepingMedians();
    auto a = times.find("BM_PileStep_Wordhook"), b = times.find("BM_PileStep_PlainBox2D");
    if (g_match.matched && a != times.end() && b != times.end() && b->second > 0)
        std::printf(
            "headline: physics step, 12-letter pile, our layer / plain Box2D (matched "
            "worlds) = %.3f\n",
            a->second / b->second);
    return g_match.matched ? 0 : 1;
}
