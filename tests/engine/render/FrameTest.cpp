// The frame the renderer builds from the scene, as the null backend sees it.
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

using Frame = test::RenderFixture;

// Builds a new quad mesh on each call, so tests can tell two objects apart by their mesh pointers
// even when they share a material.
MeshRenderer* AddMesh(const char* name, Vec3 pos, std::shared_ptr<Material> m, int layer = 0) {
    Object* o = Object::Create(name);
    o->SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>(Mesh::Quad(1, 1), std::move(m));
    r->SetLayer(layer);
    return r;
}

TEST_F(Frame, ACameraDrawsOnlyTheLayersOfItsMask) {
    auto& r = Renderer();
    // The second argument is a bit mask of layers: bit 0 lets this camera see layer 0, and bit 5
    // lets the next one see layer 5.
    MakeCamera(0, 1u << 0);
    MakeCamera(1, 1u << 5);  // a second camera for its own layer, drawn over the first
    auto mat = Material::Create(ShaderKind::Lit);
    AddMesh("World", {0, 0, 0}, mat, 0);
    AddMesh("Tutorial", {0, 0, 0}, mat, 5);
    const FrameList& f = r.BuildFrame();
    ASSERT_EQ(f.cameraCount, 2u);
    ASSERT_EQ(f.cameras[0].opaque.size(), 1u);
    ASSERT_EQ(f.cameras[1].opaque.size(), 1u);
    EXPECT_EQ(f.cameras[0].depth, 0);
    EXPECT_EQ(f.cameras[1].depth, 1);
    // Each camera has one draw, and the differing meshes show that it is not the same object seen
    // twice.
    EXPECT_NE(f.cameras[0].opaque[0].mesh, f.cameras[1].opaque[0].mesh);
}

TEST_F(Frame, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    auto& r = Renderer();
    MakeCamera();
    auto mat = Material::Create(ShaderKind::Lit);
    auto* a = AddMesh("A", {0, 0, 0}, mat);
    auto* b = AddMesh("B", {0, 0, 0}, mat);
    AddMesh("C", {0, 0, 0}, mat);
    // Two separate switches: A loses just its renderer component, while B's whole object goes
    // inactive. That leaves C.
    a->SetEnabled(false);
    b->GetObject()->SetActive(false);
    EXPECT_EQ(r.BuildFrame().cameras[0].opaque.size(), 1u);
    b->GetObject()->SetActive(true);
    // B returns with its object, while A stays out because its component is still disabled.
    EXPECT_EQ(r.BuildFrame().cameras[0].opaque.size(), 2u);
}

TEST_F(Frame, TransparentDrawsGoFarToNearWithinTheirSortingOrder) {
    auto& r = Renderer();
    MakeCamera();
    auto make = [](const char* n, float z, int order) {
        Object* o = Object::Create(n);
        o->SetLocalPosition({0, 0, z});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite({Texture::FromPixels(4, 4), "s", 100, 100, {}, 100});
        s->SetSortingOrder(order);
        return s;
    };
    // From a camera at z = -10 these lie 9, 13 and 15 units away. By distance alone "top" would be
    // drawn first, but its higher sorting order puts it last, over the others.
    auto* nearSprite = make("near", -1, 0);
    auto* farSprite = make("far", 3, 0);
    auto* onTop = make("top", 5, 1);
    const auto& t = r.BuildFrame().cameras[0].transparent;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].seq, farSprite->Sequence());
    EXPECT_EQ(t[1].seq, nearSprite->Sequence());
    EXPECT_EQ(t[2].seq, onTop->Sequence());
}

TEST_F(Frame, SpriteDisplaysAreSizedByPixelsPerUnitAndTinted) {
    auto& r = Renderer();
    MakeCamera();
    auto* s = Object::Create("coin")->AddComponent<SpriteRenderer>();
    // The size comes from the sprite's own 200 by 50 at 100 pixels per unit, giving 2 by 0.5
    // units; the 2 by 2 texture behind it has no say.
    s->SetSprite({Texture::FromPixels(2, 2), "coin", 200, 50, {}, 100});
    s->SetColor({1, 1, 1, 0.5f});
    const auto& t = r.BuildFrame().cameras[0].transparent;
    ASSERT_EQ(t.size(), 1u);
    // Elements 0 and 5 are the x and y scale of the model matrix, as the object is not rotated.
    EXPECT_FLOAT_EQ(t[0].model.m[0], 2.0f);
    EXPECT_FLOAT_EQ(t[0].model.m[5], 0.5f);
    EXPECT_EQ(t[0].material->MainColor().a, 0.5f);
}

TEST_F(Frame, LineDisplayBuildsAStripAlongItsPoints) {
    auto& r = Renderer();
    MakeCamera();
    auto* line = Object::Create("guide")->AddComponent<LineRenderer>();
    line->SetWidth(0.2f);
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->GetMaterial().SetTextureOffset("_MainTex", {0.5f, 0});
    // Refers into the renderer's frame list, so everything about this line is checked before
    // BuildFrame runs again below.
    const auto& t = r.BuildFrame().cameras[0].transparent;
    ASSERT_EQ(t.size(), 1u);
    const Mesh* m = t[0].mesh;
    // Each of the three points gives a vertex on either side, and each of the two segments two
    // triangles: 6 vertices and 2 × 6 = 12 indices.
    ASSERT_EQ(m->Vertices().size(), 6u);
    EXPECT_EQ(m->Indices().size(), 12u);
    EXPECT_NEAR(m->Vertices()[0].position.y, 0.1f, 1e-5f);  // half the width on each side
    EXPECT_NEAR(m->Vertices()[1].position.y, -0.1f, 1e-5f);
    // Vertex 2 belongs to the second point, 1 unit along the line: 1 / 0.2 = 5 repeats of the
    // texture.
    EXPECT_NEAR(m->Vertices()[2].uv.x, 5.0f, 1e-5f);  // tiled: one unit of length per width
    EXPECT_EQ(t[0].material->GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
    line->SetPositions({{0, 0, 0}});
    EXPECT_TRUE(r.BuildFrame().cameras[0].transparent.empty());  // one point draws nothing
}

TEST_F(Frame, MainLightAndAmbientReachEveryPass) {
    auto& r = Renderer();
    MakeCamera();
    RenderSettings::SetAmbientColor({0.2f, 0.3f, 0.4f, 1});
    Object* lo = Object::Create("Light");
    lo->SetLocalRotation(Quat::FromEuler({90, 0, 0}));
    auto* l = lo->AddComponent<Light>();
    l->SetColor({1, 0.5f, 0.5f, 1});
    l->SetIntensity(2);
    const LightData& d = r.BuildFrame().cameras[0].light;
    EXPECT_EQ(d.ambient, (Color{0.2f, 0.3f, 0.4f, 1}));
    // The intensity is already multiplied into the colour, 2 × (1, 0.5, 0.5), while alpha stays at
    // 1.
    EXPECT_EQ(d.color, (Color{2, 1, 1, 1}));
    EXPECT_NEAR(d.direction.y, -1, 1e-5f);  // turned 90° about x: shining down
}

TEST_F(Frame, TheVolumeWithTheHighestPriorityWinsBlendedByItsWeight) {
    auto& r = Renderer();
    EXPECT_FALSE(r.BuildFrame().postActive);
    auto low = std::make_shared<PostProcessProfile>();
    low->vignetteIntensity = 1;
    auto high = std::make_shared<PostProcessProfile>();
    high->saturation = 0;
    auto* a = Object::Create("low")->AddComponent<PostProcessVolume>();
    a->SetProfile(low);
    auto* b = Object::Create("high")->AddComponent<PostProcessVolume>();
    b->SetProfile(high);
    b->SetPriority(5);
    b->SetWeight(0.5f);
    const FrameList& f = r.BuildFrame();
    EXPECT_TRUE(f.postActive);
    // The weight blends from the neutral saturation of 1 towards the profile's 0, so 0.5 lands
    // halfway.
    EXPECT_FLOAT_EQ(f.post.saturation, 0.5f);
    // The lower volume adds nothing while the higher one is enabled: one volume wins, and its
    // weight blends with the defaults, not with the loser.
    EXPECT_FLOAT_EQ(f.post.vignetteIntensity, 0);
    b->SetEnabled(false);
    EXPECT_FLOAT_EQ(r.BuildFrame().post.vignetteIntensity, 1);
}

TEST_F(Frame, PassesInterleaveCamerasAndLayersByOrder) {
    auto& r = Renderer();
    // The source runs while a frame is being built, so registering it before BuildFrame is enough
    // for its layers to appear.
    r.AddSource2D([](DrawList2D& ui) {
        ui.SetLayer(-100);  // background behind the world
        ui.Quad({0, 0, 10, 10}, nullptr, Color::White());
        ui.SetLayer(1000);  // the overlay, after post-processing
        ui.Quad({0, 0, 10, 10}, nullptr, Color::White());
    });
    MakeCamera(0);
    const FrameList& f = r.BuildFrame();
    // The camera's pass falls between the two layers, so the background is drawn before the world
    // and the overlay after it.
    ASSERT_EQ(f.passes.size(), 3u);
    EXPECT_EQ(f.passes[0].kind, PassRef::LayerKind);
    EXPECT_EQ(f.passes[1].kind, PassRef::CameraKind);
    EXPECT_EQ(f.passes[2].order, 1000);
}

TEST_F(Frame, NullBackendCountsDrawsAndUploadsEachTextureOnce) {
    auto& r = Renderer();
    // Without this, a headless renderer skips drawing in RenderPhase and the counters below would
    // stay at zero.
    r.SetDrawEveryFrame(true);
    MakeCamera();
    auto mat = Material::Create(ShaderKind::Letter);
    mat->SetTexture("_MainTex", Texture::FromPixels(4, 4));
    for (int i = 0; i < 30; ++i) AddMesh("letter", {float(i), 0, 0}, mat);
    r.RenderPhase();
    r.RenderPhase();
    // The unchecked cast relies on the fixture's renderer running on the null backend.
    auto& null = static_cast<NullBackend&>(r.Backend());
    // Draw calls count the last frame alone, 30 and not 60, whereas frames and uploads add up
    // across both phases.
    EXPECT_EQ(r.Stats().drawCalls, 30);
    EXPECT_EQ(r.Stats().frames, 2);
    EXPECT_EQ(r.Stats().textureUploads, 1);
    EXPECT_EQ(null.TextureSlots(), 1u);
    std::vector<uint8_t> px;
    int w, h;
    std::string error;
    // The null backend has no pixels to give, so it must fail with a message naming the option
    // that selects a real one.
    EXPECT_FALSE(r.Backend().ReadPixels(px, w, h, error));
    EXPECT_NE(error.find("--render gl"), std::string::npos);
}

// Enough draws that a sort which did not break ties by enable order would shuffle them.
TEST_F(Frame, OpaqueDrawsGroupByShaderAndMaterialInTheOrderTheyWereEnabled) {
    auto& r = Renderer();
    MakeCamera();
    auto a = Material::Create(ShaderKind::Lit), b = Material::Create(ShaderKind::Lit);
    auto unlit = Material::Create(ShaderKind::Unlit);
    std::vector<MeshRenderer*> made;
    // Cycles through three materials and spreads the positions, so neither creation order nor
    // distance happens to match the expected grouping.
    for (int i = 0; i < 60; ++i)
        made.push_back(AddMesh("m", {float(i % 7), 0, float(i % 5)},
                               i % 3 == 0   ? unlit
                               : i % 3 == 1 ? a
                                            : b));
    const auto& o = r.BuildFrame().cameras[0].opaque;
    ASSERT_EQ(o.size(), made.size());
    for (size_t i = 1; i < o.size(); ++i) {
        const DrawItem &prev = o[i - 1], &d = o[i];
        if (prev.material->Shader() != d.material->Shader()) {
            EXPECT_LT(prev.material->Shader(), d.material->Shader()) << i;
        } else if (prev.material != d.material) {
            // Materials of one shader are ordered by address, so whether a or b comes first may
            // vary between runs; what matters is that each stays in one block.
            EXPECT_LT(prev.material, d.material) << i;
        } else {
            EXPECT_LT(prev.seq, d.seq) << "draws of one material keep their enable order, at " << i;
        }
    }
}

TEST_F(Frame, TransparentDrawsAtOneDistanceKeepTheirEnableOrder) {
    auto& r = Renderer();
    MakeCamera();
    std::vector<uint64_t> seqs;
    for (int i = 0; i < 40; ++i) {
        Object* o = Object::Create("s");
        // Distance is measured along the view, not in a straight line: the last sprite is about 40
        // units from the camera, yet ties with the first at 10.
        o->SetLocalPosition({float(i), 0, 0});  // all at the same depth along the view
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite({Texture::FromPixels(4, 4), "s", 4, 4, {}, 100});
        seqs.push_back(s->Sequence());
    }
    const auto& t = r.BuildFrame().cameras[0].transparent;
    ASSERT_EQ(t.size(), seqs.size());
    // With all depths equal, the sequence number alone decides, so overlapping sprites do not swap
    // places from frame to frame.
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].seq, seqs[i]) << i;
}

// A scene with one of everything that uploads: a mesh, its texture and a label's glyphs.
void BuildShowcase(Scene&) {
    // Runs inside the scene load, so what it creates exists in time for the warm-up that follows.
    Object* cam = Object::Create("Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto mat = Material::Create(ShaderKind::Letter);
    mat->SetTexture("_MainTex", Texture::FromPixels(8, 8));
    Object::Create("tile")->AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), mat);
}

// Uses a real Runtime with two scenes instead of the shared fixture, because these tests depend on
// when loads, warm-ups and frames happen.
class FrameLoads : public ::testing::Test {
  protected:
    void SetUp() override {
        rt_ = std::make_unique<Runtime>();
        rt_->RegisterScene("Empty", 0, [](Scene&) {});
        rt_->RegisterScene("Showcase", 1, BuildShowcase);
        renderer_ = std::make_unique<RenderSystem>();
        renderer_->AddSource2D([this](DrawList2D& ui) {
            ++sourceCalls_;
            // Reads label_ on each call, so a test can change the text between two frames.
            ui.Text(*FontAtlas::Default(), 48, label_, {100, 100}, Color::White());
        });
        renderer_->Install(*rt_);
    }
    void TearDown() override {
        // The runtime shuts down while the renderer installed in it still exists; then the
        // renderer goes before the runtime it was installed in.
        rt_->Shutdown();
        renderer_.reset();
        rt_.reset();
    }
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<RenderSystem> renderer_;
    // Counts how often a 2D list was filled, which shows that a frame was built even if nothing
    // was drawn.
    int sourceCalls_ = 0;
    std::string label_ = "Load";
};

TEST_F(FrameLoads, ASceneLoadWarmsUpSoItsFirstFrameUploadsNothing) {
    // Set before Start, so the load of the first scene is warmed up as well; the total of five
    // built frames includes it.
    renderer_->SetDrawEveryFrame(true);
    rt_->Start();
    rt_->Frame();
    // A live reference to the counters, which is why the values to compare with are copied out
    // before each step.
    const FrameStats& stats = renderer_->Stats();
    int64_t warmUps = stats.warmUps;
    // Only requests the load; it takes place inside the next Frame, after the old scene has been
    // drawn once more.
    rt_->LoadScene("Showcase");
    rt_->Frame();  // the old scene's last frame, then the load and its warm-up
    EXPECT_EQ(stats.warmUps, warmUps + 1);
    int textures = stats.textureUploads, meshes = stats.meshUploads;
    rt_->Frame();  // the new scene's first frame
    EXPECT_EQ(stats.textureUploads, textures) << "uploaded during the load, not now";
    EXPECT_EQ(stats.meshUploads, meshes);
    EXPECT_EQ(stats.frames, 3);
    EXPECT_EQ(renderer_->BuiltFrames(), 5) << "three frames, and a warm-up at each of two loads";
}

TEST_F(FrameLoads, FramesNobodyDrawsAreNeverBuiltNorWarmedUp) {
    rt_->Start();  // headless: not drawing every frame
    for (int i = 0; i < 5; ++i) rt_->Frame();
    rt_->LoadScene("Showcase");
    for (int i = 0; i < 5; ++i) rt_->Frame();
    EXPECT_EQ(sourceCalls_, 0) << "no 2D list was filled";
    EXPECT_EQ(renderer_->Stats().warmUps, 0);
    EXPECT_EQ(renderer_->Stats().frames, 0);
    EXPECT_EQ(renderer_->BuiltFrames(), 0);
}

TEST_F(FrameLoads, ANewGlyphUploadsOnlyItsOwnRectangle) {
    renderer_->SetDrawEveryFrame(true);
    rt_->Start();
    rt_->Frame();
    const FrameStats& stats = renderer_->Stats();
    int64_t before = stats.texelUploads;
    rt_->Frame();
    EXPECT_EQ(stats.texelUploads, before) << "known glyphs upload nothing";
    label_ = "Load@";  // one glyph the atlas has not seen at this size
    rt_->Frame();
    // Fetched after the frame has already added the glyph, so this lookup gives its size without
    // affecting the upload counted.
    const Glyph& g = FontAtlas::Default()->GetGlyph('@', 48);
    EXPECT_EQ(stats.texelUploads - before, int64_t(g.w) * int64_t(g.h));
    // Guards the check above, which an empty glyph with no uploads would also pass.
    EXPECT_GT(g.w * g.h, 100) << "a real glyph";
}

TEST_F(Frame, AZeroSizedTargetSkipsDrawingWithoutFailing) {
    auto& r = Renderer();
    r.SetDrawEveryFrame(true);
    r.SetTarget({0, 0, false});  // a minimised window
    r.RenderPhase();
    EXPECT_FALSE(r.DrewLastFrame());
    // The same renderer has to draw again once the window has a size, with no new setup.
    r.SetTarget({540, 960, false});
    r.RenderPhase();
    EXPECT_TRUE(r.DrewLastFrame());
}

}  // namespace
}  // namespace wh
