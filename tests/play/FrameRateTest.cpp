// The star's spin and the letter's decal scroll follow game time, not frames: at 20, 30 and
// 60 frames per second, and at half speed, the same game time gives the same turn and offset.
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "play/AlphabetObject.h"
#include "play/StarObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace wordhook;

namespace {

struct Rate {
    const char* name;
    int fps;
    double timeScale;
};
void PrintTo(const Rate& r, std::ostream* os) {
    *os << r.name;
}

// A windowed runtime, so each frame lasts as long as the test says.
class FrameRate : public ::testing::TestWithParam<Rate> {
  protected:
    void SetUp() override {
        wh::RuntimeConfig cfg;
        cfg.headless = false;
        rt = std::make_unique<wh::Runtime>(cfg);
        rt->RegisterScene("S", 0, [](wh::Scene&) {});
        world = std::make_unique<wh::PhysicsWorld>();
        rt->Start();
        rt->SetTimeScale(GetParam().timeScale);
    }
    void TearDown() override {
        world.reset();
        rt.reset();
    }
    // Steps frames of the case's length until `gameSeconds` of game time have passed.
    void RunFor(double gameSeconds) {
        const double dt = 1.0 / GetParam().fps;
        const int frames = int(std::lround(gameSeconds / (dt * GetParam().timeScale)));
        for (int i = 0; i < frames; ++i) rt->Frame(dt);
        ASSERT_NEAR(rt->Time(), gameSeconds, 1e-9);
    }
    std::unique_ptr<wh::Runtime> rt;
    std::unique_ptr<wh::PhysicsWorld> world;
};

TEST_P(FrameRate, TheStarTurnsByItsSpeedTimesGameTime) {
    wh::Object* star = wh::Object::Create("star");
    wh::Object* spinning = wh::Object::Create("mesh", star);
    auto* s = star->AddComponent<StarObject>();
    s->starTransform = spinning->GetHandle();
    s->rotateSpeed = 45;
    RunFor(2.0);
    const wh::Quat q = spinning->LocalRotation();
    EXPECT_NEAR(2.0f * std::atan2(q.y, q.w) * wh::RAD2DEG, 90, 1e-2) << "about its up axis";
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.z, 0, 1e-6);
}

TEST_P(FrameRate, TheDecalScrollsBySpeedTimesGameTime) {
    wh::Object* o = wh::Object::Create("piece");
    o->AddComponent<wh::Rigidbody2D>();
    auto* face = wh::Object::Create("Face", o)->AddComponent<wh::MeshRenderer>();
    face->SetSharedMaterial(wh::Material::Create(wh::ShaderKind::Letter));
    auto* a = o->AddComponent<AlphabetObject>();
    a->frontRenderer = face->HandleAs<wh::MeshRenderer>();
    a->decalMove = {0.5f, -0.25f};
    a->Initialize();  // held: it stays where it is
    RunFor(2.0);
    EXPECT_NEAR(a->decalOffset.x, 1.0, 1e-4);
    EXPECT_NEAR(a->decalOffset.y, -0.5, 1e-4);
    EXPECT_EQ(face->GetMaterial().GetTextureOffset("_DecalTex"), a->decalOffset);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRate,
                         ::testing::Values(Rate{"fps20", 20, 1}, Rate{"fps30", 30, 1},
                                           Rate{"fps60", 60, 1}, Rate{"fps60HalfSpeed", 60, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
