// A headless frame of the real play scene with twelve settled letters, side by side with a
// plain Box2D world of the same bodies stepped once, and the frame's heap allocations.
//
// The game starts in-process as `wordhook --headless` does (its modules registered with the
// runtime), its driver plays stage 1 ("SUN" on the bar), and twelve letters from the stage's
// own letter templates are let go in four columns of three on the bar until all of them rest
// (the stage stays in play: none of them came from the tray). A plain world is built from
// the scene's bodies (pose, velocities, awake state, mass, shapes in the body's frame,
// materials, trigger and layer flags) twice, and each must match: as the letters are let go,
// then settled side by side with the scene (the same rest poses within a centimetre: a
// tenth more gravity or half the friction moves a letter by far more); and as settled, one
// more step of each (poses within a tenth of a millimetre). Both times the same bodies and
// shapes, masses and inertias. Only matched worlds give the ratio, and that settled copy is
// the one timed.
#include "bench/support/AllocCounter.h"
#include "bench/support/HeadlessGame.h"
#include "bench/support/PairedRun.h"
#include "bench/support/PlainBox2D.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wh;
using wordhook::AlphabetObject;
using wordhook::GameManager;

// Four columns of three on the bar: letters with flat tops and bottoms stack.
constexpr const char* LETTERS = "HIEIHIEIHIEI";
constexpr int COLUMNS = 4;
constexpr float BAR_TOP = 3.75f;           // stage 1's bar: 3.2 units wide, its top at y 3.75
constexpr float COLUMN_GAP = 0.08f;        // units between neighbouring columns
constexpr float GAP = 0.25f;               // units of air under each letter as it is let go
constexpr int SETTLE_FRAMES = 600;         // ten seconds: the pile comes to rest and sleeps
constexpr int WARM_FRAMES = 120;           // two seconds more: pools and lists have grown to size
constexpr float MASS_TOLERANCE = 1e-5f;    // relative, mass and inertia
constexpr float BUILT_TOLERANCE = 1e-5f;   // units, as copied
constexpr float SETTLE_TOLERANCE = 1e-2f;  // units, after settling side by side
constexpr float DEGREES_PER_UNIT = 50.0f;  // a letter's turn that moves its corners as far
constexpr float MATCH_TOLERANCE = 1e-4f;   // units, after one step of each
constexpr double NOT_DRAWN_GOAL = 2.5;     // a frame not drawn: at most this many plain steps
constexpr double DRAWN_GOAL = 14;          // a frame the null renderer gets: likewise

// ---------------------------------------------------------------- the game and its pile

// The game as `wordhook --headless` starts it; its modules are statics, so once per process.
struct Game : whbench::HeadlessGame {
    std::string error;  // why the pile could not be set up; empty when it stands
    Game() : HeadlessGame("play") {
        Drive(
            "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"play\",\"stage\":1}\n"
            "{\"cmd\":\"frames\",\"n\":2}\n");
        error = LetGoPile();
    }
    std::string LetGoPile();
    std::string PileError() const;
};

// The box around a collider's shapes in its object's units: {minX, minY, maxX, maxY}.
std::array<float, 4> Bounds(const Collider2D& c) {
    std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Shape2D& s : c.Def().shapes)
        for (Vec2 p : s.points)
            b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x),
                 std::max(b[3], p.y)};
    return b;
}

// A new released piece of letter `id` from the stage's templates, or nullptr.
AlphabetObject* LetGo(Runtime& rt, GameManager& gm, char id) {
    auto it = std::find_if(gm.alphabetTemplates.begin(), gm.alphabetTemplates.end(),
                           [&](auto& e) { return e.id == std::string(1, id); });
    if (it == gm.alphabetTemplates.end()) return nullptr;
    Object* o = rt.Instantiate(it->templateName);
    auto* a = o ? o->GetComponent<AlphabetObject>() : nullptr;
    if (!a || !a->body || !o->GetComponent<Collider2D>()) return nullptr;
    return a;
}

// Columns side by side on the bar (the first row's widths and a gap), each letter let go a
// little above the one below it.
std::string Game::LetGoPile() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->stageData) return "the play scene did not start";
    std::string_view letters = LETTERS;
    std::vector<AlphabetObject*> pieces;
    std::vector<float> columnX(COLUMNS, 0), columnTop(COLUMNS, BAR_TOP);
    float width = -COLUMN_GAP;
    for (char id : letters) {
        AlphabetObject* a = LetGo(*rt, *gm, id);
        if (!a) return "no letter template for " + std::string(1, id);
        pieces.push_back(a);
    }
    for (int col = 0; col < COLUMNS; ++col) {
        auto b = Bounds(*pieces[size_t(col)]->GetObject()->GetComponent<Collider2D>());
        columnX[size_t(col)] = width + COLUMN_GAP + (b[2] - b[0]) / 2;
        width = columnX[size_t(col)] + (b[2] - b[0]) / 2;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        AlphabetObject* a = pieces[i];
        auto b = Bounds(*a->GetObject()->GetComponent<Collider2D>());
        size_t col = i % COLUMNS;
        float x = columnX[col] - width / 2 - (b[0] + b[2]) / 2;
        a->body->SetPosition({x, columnTop[col] + GAP - b[1]});
        columnTop[col] += GAP + (b[3] - b[1]);
        a->Initialize();
        a->Release();
        gm->alphabetObjects.push_back(a->HandleAs<AlphabetObject>());
    }
    GameManager::RequireCheck();
    return "";
}

// Why the pile does not stand as the benchmark needs it; empty when all twelve rest.
std::string Game::PileError() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return "the play scene is gone";
    int resting = 0;
    for (auto& a : gm->alphabetObjects)
        if (a && a->body && a->body->Position().y > BAR_TOP && a->body->IsSleeping()) ++resting;
    if (!gm->Playing()) return "the stage ended while the pile settled";
    if (resting != int(std::string_view(LETTERS).size()))
        return std::to_string(resting) + " of 12 letters rest on the bar";
    return "";
}

Game& TheGame() {
    static Game game;
    return game;
}

// ---------------------------------------------------------------- the plain world

// A body's pose, velocities and simulated mass, read the same way from both worlds.
struct BodyState {
    Vec2 position, velocity;
    float angle = 0, angularVelocity = 0;  // degrees, degrees per second
    float mass = 0, inertia = 0;
    int shapes = 0;
};

b2BodyType PlainType(BodyType t) {
    return t == BodyType::Dynamic     ? b2_dynamicBody
           : t == BodyType::Kinematic ? b2_kinematicBody
                                      : b2_staticBody;
}

// One collider's shapes as fixtures of `body`, through the same float operations as ours.
int AddPlainFixtures(b2Body* body, const Collider2D& c, const PhysicsWorld& world) {
    const Object* o = c.GetObject();
    Mat4 toWorld = o->WorldMatrix();
    const b2Transform& xf = body->GetTransform();
    auto toBody = [&](Vec2 local) {
        Vec3 w = toWorld.TransformPoint({local, 0});
        b2Vec2 v = b2MulT(xf, b2Vec2(w.x, w.y));
        return b2Vec2(v.x, v.y);
    };
    Vec3 ls = o->LossyScale();
    float radiusScale = std::max(std::fabs(ls.x), std::fabs(ls.y));
    Rigidbody2D* rb = c.AttachedRigidbody();
    PhysicsMaterial2D m = rb && rb->HasMaterial()
                              ? rb->Material()
                              : c.Def().material.value_or(PhysicsMaterial2D::Default());
    int made = 0;
    for (const Shape2D& s : c.Def().shapes) {
        b2PolygonShape poly;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (s.type == Shape2D::Type::Circle) {
            circle.m_radius = s.radius * radiusScale;
            circle.m_p = toBody(s.center);
            fd.shape = &circle;
        } else {
            std::vector<b2Vec2> pts;
            for (Vec2 p : s.Corners()) pts.push_back(toBody(p));
            poly.Set(pts.data(), int32(pts.size()));
            fd.shape = &poly;
        }
        fd.density = 1.0f;
        fd.isSensor = c.Def().isTrigger;
        fd.friction = m.friction;
        fd.restitution = m.bounciness;
        fd.filter.categoryBits = uint16_t(1u << c.Def().layer);
        uint16_t mask = 0;
        for (int l = 0; l < PhysicsWorld::MAX_LAYERS; ++l)
            if (world.LayersCollide(c.Def().layer, l)) mask |= uint16_t(1u << l);
        fd.filter.maskBits = mask;
        body->CreateFixture(&fd);
        ++made;
    }
    return made;
}

// Every simulated body of the scene, copied as it is now. The play scene's bodies are made
// from a default BodyDef with their mass set (damping, sleep permission as the default).
struct PlainScene {
    b2World world;
    std::vector<Rigidbody2D*> ours;  // the scene's bodies, in the order of `bodies`
    std::vector<b2Body*> bodies;
    std::vector<int> shapes;
    int fixed = 0;  // bodies of body-less colliders
    explicit PlainScene(const PhysicsWorld& w) : world(b2Vec2(w.Gravity().x, w.Gravity().y)) {
        world.SetAllowSleeping(true);
        std::vector<Rigidbody2D*> rbs;
        std::vector<Collider2D*> colliders;
        Runtime::Get().FindAll(rbs);
        Runtime::Get().FindAll(colliders);
        const BodyDef defaults;
        for (Rigidbody2D* rb : rbs) {
            if (!rb->Simulated()) continue;
            b2BodyDef bd;
            bd.type = PlainType(rb->Type());
            bd.position.Set(rb->Position().x, rb->Position().y);
            bd.angle = rb->Rotation() * DEG2RAD;
            bd.linearVelocity.Set(rb->Velocity().x, rb->Velocity().y);
            bd.angularVelocity = rb->AngularVelocity() * DEG2RAD;
            bd.awake = rb->IsAwake();
            bd.gravityScale = rb->GravityScale();
            bd.fixedRotation = rb->FreezeRotation();
            bd.bullet = rb->GetCollisionDetection() == CollisionDetection::Continuous;
            bd.linearDamping = defaults.linearDamping;
            bd.angularDamping = defaults.angularDamping;
            bd.allowSleep = defaults.allowSleep;
            b2Body* body = world.CreateBody(&bd);
            int n = 0;
            for (Collider2D* c : rb->AttachedColliders())
                if (c->Simulated()) n += AddPlainFixtures(body, *c, w);
            if (rb->Type() == BodyType::Dynamic) whbench::SetPlainMass(body, rb->Mass());
            ours.push_back(rb);
            bodies.push_back(body);
            shapes.push_back(n);
        }
        for (Collider2D* c : colliders) {
            if (!c->Simulated() || c->AttachedRigidbody()) continue;
            b2BodyDef bd;
            Vec2 p = c->GetObject()->WorldPosition().XY();
            bd.position.Set(p.x, p.y);
            bd.angle = c->GetObject()->WorldRotation().ZDegrees() * DEG2RAD;
            AddPlainFixtures(world.CreateBody(&bd), *c, w);
            ++fixed;
        }
    }
    void Step() {
        world.Step(float(Runtime::FIXED_DT), PhysicsWorld::VELOCITY_ITERATIONS,
                   PhysicsWorld::POSITION_ITERATIONS);
    }
};

BodyState Ours(const Rigidbody2D& b) {
    int shapes = 0;
    for (Collider2D* c : b.AttachedColliders()) shapes += c->ShapeCount();
    return {b.Position(),      b.Velocity(),         b.Rotation(), b.AngularVelocity(),
            b.SimulatedMass(), b.SimulatedInertia(), shapes};
}

BodyState Plain(const b2Body& b, int shapes) {
    b2Vec2 c = b.GetLocalCenter(), p = b.GetPosition(), v = b.GetLinearVelocity();
    return {{p.x, p.y},
            {v.x, v.y},
            b.GetAngle() * RAD2DEG,
            b.GetAngularVelocity() * RAD2DEG,
            b.GetMass(),
            b.GetInertia() - b.GetMass() * b2Dot(c, c),
            shapes};
}

// Our layer took the shapes into the body's frame where the piece was made, the copy takes
// them where it is now: the same shapes to the last few bits.
bool Near(float a, float b) {
    return std::fabs(a - b) <= MASS_TOLERANCE * std::max(std::fabs(a), std::fabs(b));
}

// The first difference between the scene's bodies and the plain world's; empty when none.
// Shape counts must agree, masses and inertias within MASS_TOLERANCE, positions within `tol`
// units and angles within `tol` × DEGREES_PER_UNIT degrees.
std::string Compare(const PlainScene& plain, const PhysicsWorld& ours, float tol) {
    if (ours.BodyCount() != plain.world.GetBodyCount())
        return "bodies: ours " + std::to_string(ours.BodyCount()) + ", plain " +
               std::to_string(plain.world.GetBodyCount());
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
        BodyState a = Ours(*plain.ours[i]), b = Plain(*plain.bodies[i], plain.shapes[i]);
        std::string name = plain.ours[i]->GetObject()->Name();
        if (a.shapes != b.shapes) return name + ": shape counts differ";
        if (!Near(a.mass, b.mass) || !Near(a.inertia, b.inertia))
            return name + ": masses differ (" + std::to_string(a.mass) + " and " +
                   std::to_string(b.mass) + ", inertia " + std::to_string(a.inertia) + " and " +
                   std::to_string(b.inertia) + ")";
        if ((a.position - b.position).Length() > tol ||
            std::fabs(a.angle - b.angle) > tol * DEGREES_PER_UNIT)
            return name + ": poses differ by " +
                   std::to_string((a.position - b.position).Length()) + " units and " +
                   std::to_string(std::fabs(a.angle - b.angle)) + " degrees";
    }
    return "";
}

// ---------------------------------------------------------------- the benchmarks

std::string g_match = "not checked";
double g_frameAllocs = -1;

// The scene copied as the letters are let go (nothing touches yet but the bar, so no contact
// history is missing from the copy), then both through the settling: a material, a flag or
// a mass copied wrongly moves some letter by far more than the tolerance on the way. Then the
// settled scene copied again, one more frame of the scene and one step of the copy.
std::string CheckWorldsMatch() {
    Game& game = TheGame();
    if (!game.error.empty()) return game.error;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return "no physics world";
    w->SyncTransforms();
    PlainScene atLetGo(*w);
    std::string why = Compare(atLetGo, *w, BUILT_TOLERANCE);
    if (!why.empty()) return "as let go, " + why;
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
        game.rt->Frame();
        atLetGo.Step();
    }
    why = Compare(atLetGo, *w, SETTLE_TOLERANCE);
    if (!why.empty()) return "after settling, " + why;
    why = game.PileError();
    if (!why.empty()) return why;
    PlainScene plain(*w);
    why = Compare(plain, *w, BUILT_TOLERANCE);
    if (!why.empty()) return "as built, " + why;
    game.rt->Frame();
    plain.Step();
    why = Compare(plain, *w, MATCH_TOLERANCE);
    return why.empty() ? "" : "after one step, " + why;
}

// Frames of the settled scene; `drawn`: the null backend gets every frame, so the renderer
// builds its lists as a windowed run does.
void MeasureFrames(benchmark::State& state, bool drawn, double* allocsPerFrame) {
    Log::SetStderr(false);
    if (!g_match.empty()) return state.SkipWithError(("worlds differ: " + g_match).c_str());
    Game& game = TheGame();
    auto& renderer = RenderSystem::Get();
    renderer.SetDrawEveryFrame(drawn);
    for (int i = 0; i < WARM_FRAMES; ++i) game.rt->Frame();
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        game.rt->Frame();
        ++frames;
    }
    // Read before the counters below allocate their entries.
    if (whbench::COUNTS_ALLOCATIONS && allocsPerFrame)
        *allocsPerFrame =
            double(whbench::Allocations() - before) / double(std::max<int64_t>(1, frames));
    renderer.SetDrawEveryFrame(false);
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    GameManager* gm = GameManager::Instance();
    state.counters["letters"] = gm ? double(gm->alphabetObjects.size()) : 0;
    state.counters["bodies"] = double(PhysicsWorld::Current()->BodyCount());
    if (!gm || !gm->Playing()) state.SkipWithError("the stage ended during the run");
}

void BM_PlaySceneFrame(benchmark::State& state) {
    MeasureFrames(state, false, &g_frameAllocs);
}
BENCHMARK(BM_PlaySceneFrame)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PlaySceneFrameDrawn(benchmark::State& state) {
    MeasureFrames(state, true, nullptr);
}
BENCHMARK(BM_PlaySceneFrameDrawn)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PlaySceneBodies_PlainBox2D(benchmark::State& state) {
    if (!g_match.empty()) return state.SkipWithError(("worlds differ: " + g_match).c_str());
    PlainScene plain(*PhysicsWorld::Current());
    for (int i = 0; i < WARM_FRAMES; ++i) plain.Step();
    long long before = whbench::Allocations();
    for (auto _ : state) plain.Step();
    whbench::ReportAllocations(state, "allocs_per_step", before, state.iterations());
    state.counters["bodies"] = double(plain.world.GetBodyCount());
}
BENCHMARK(BM_PlaySceneBodies_PlainBox2D)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    whbench::InitializeInterleaved(argc, argv);
    Log::SetStderr(false);
    g_match = CheckWorldsMatch();
    if (g_match.empty())
        std::printf(
            "worlds match: the same bodies, shapes and masses; rest poses within %g after "
            "settling side by side, poses within %g a step after copying the settled pile\n",
            double(SETTLE_TOLERANCE), double(MATCH_TOLERANCE));
    else
        std::printf("worlds differ (%s): no ratio\n", g_match.c_str());
    const std::map<std::string, double> times = whbench::RunKeepingMedians();
    auto plain = times.find("BM_PlaySceneBodies_PlainBox2D");
    if (g_match.empty() && plain != times.end() && plain->second > 0) {
        std::printf("headline: plain Box2D step of the play scene's bodies, CPU us = %.2f\n",
                    plain->second);
        // The goals, as ratios to the plain step measured in the same run.
        const struct {
            const char* benchmark;
            const char* what;
            double goal;
        } frames[] = {
            {"BM_PlaySceneFrame", "play scene frame (not drawn)", NOT_DRAWN_GOAL},
            {"BM_PlaySceneFrameDrawn", "play scene frame drawn (null renderer)", DRAWN_GOAL}};
        for (const auto& f : frames) {
            auto it = times.find(f.benchmark);
            if (it == times.end()) continue;
            double ratio = it->second / plain->second;
            std::printf(
                "headline: %s / plain Box2D step, 12 settled letters = %.2f (%.1f us; goal at "
                "most %g: %s)\n",
                f.what, ratio, it->second, f.goal, ratio <= f.goal ? "met" : "missed");
        }
    }
    if (g_frameAllocs >= 0)
        std::printf("headline: play scene frame, heap allocations per frame = %g\n", g_frameAllocs);
    return g_match.empty() ? 0 : 1;
}
