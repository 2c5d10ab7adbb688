// Renders tiny scenes offscreen with the GL backend and checks known pixels.
#include "tests/engine/render/RenderFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlBackend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

// Builds small scenes from objects, materials and 2D sources, draws them through a real GL context
// and compares single pixels, whole frames or the renderer's counters with values worked out
// beforehand. Draw renders a frame and hands back its bytes, which At indexes by pixel. The later
// tests swap in a runtime with a registered scene, so that warm-ups happen during scene loading;
// there the order of Load, SetDrawEveryFrame and Start decides whether one runs. Counters add up
// over a renderer's life unless a test shows otherwise, so some tests compare before and after.
constexpr int W = 90, H = 160;

struct Rgb {
    int r, g, b;
};

class GlRender : public test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        OpenGl(W, H);
        RenderSettings::SetAmbientColor({1, 1, 1, 1});  // unlit-looking: colours stay exact
    }
    // Hides the base At, which returns a pointer into the frame, and copies red, green and blue
    // out instead. That lets callers pass a temporary, as in At(Draw(), x, y), and keep the result
    // after the vector is gone.
    Rgb At(const std::vector<uint8_t>& px, int x, int y) const {
        const uint8_t* p = RenderFixture::At(px, x, y);
        return {p[0], p[1], p[2]};
    }
    // The slack of 3 in 255 absorbs rounding: half of 255 is 127.5, which may come back as 127 or
    // 128.
    static void ExpectNear(Rgb got, Rgb want, const char* where) {
        EXPECT_NEAR(got.r, want.r, 3) << where;
        EXPECT_NEAR(got.g, want.g, 3) << where;
        EXPECT_NEAR(got.b, want.b, 3) << where;
    }
    // Reads the pixels the backend already holds, without drawing first, so two calls can show
    // whether something in between changed them.
    std::vector<uint8_t> ReadBack() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(renderer_->Backend().ReadPixels(px, w, h, error)) << error;
        return px;
    }
    // size counts only when no mesh is given. The renderer is returned so that a test can reach
    // both its object and its material.
    MeshRenderer* Quad(std::shared_ptr<Material> m, float size = 4,
                       std::shared_ptr<Mesh> mesh = nullptr) {
        return Object::Create("quad")->AddComponent<MeshRenderer>(
            mesh ? mesh : Mesh::Quad(size, size), std::move(m));
    }
};

TEST_F(GlRender, RedQuadIsRedWhereItShouldBe) {
    Camera* cam = MakeCamera();
    cam->SetBackgroundColor({0, 0, 1, 1});
    auto m = Material::Create(ShaderKind::Unlit);
    m->SetMainColor({1, 0, 0, 1});
    // The quad is 4 wide, so centred on x = 2 it covers 0 to 4 and its left edge runs through the
    // middle of the screen.
    Quad(m)->GetObject()->SetLocalPosition({2, 0, 0});  // right of the centre
    auto px = Draw();
    // Camera at distance 10 with 60° fov: the view is about 6.5 units wide.
    ExpectNear(At(px, W / 2 + 20, H / 2), {255, 0, 0}, "right of centre");
    // 20 of 90 pixels is about 1.4 world units, so one probe lands at x = 1.4 inside the quad and
    // this one at -1.4, on the background.
    ExpectNear(At(px, W / 2 - 20, H / 2), {0, 0, 255}, "left of centre");
    ExpectNear(At(px, 2, 2), {0, 0, 255}, "corner");
}

TEST_F(GlRender, LetterDecalShowsAtStrengthOneAndNotAtZero) {
    MakeCamera()->SetBackgroundColor({0, 0, 0, 1});
    auto m = Material::Create(ShaderKind::Letter);
    m->SetMainColor({1, 0, 0, 1});
    m->SetTexture("_DecalTex", Texture::White());
    m->SetColor("_DecalColor", {0, 1, 0, 1});
    auto* r = Quad(m);
    r->GetMaterial().SetFloat("_Decal", 1);
    ExpectNear(At(Draw(), W / 2, H / 2), {0, 255, 0}, "decal at 1");
    r->GetMaterial().SetFloat("_Decal", 0);
    ExpectNear(At(Draw(), W / 2, H / 2), {255, 0, 0}, "decal at 0");
    // Halfway gives 127.5 in both red and green: the decal is blended over the main colour in
    // proportion to its strength, not added to it.
    r->GetMaterial().SetFloat("_Decal", 0.5f);
    ExpectNear(At(Draw(), W / 2, H / 2), {128, 128, 0}, "decal at 0.5");
}

TEST_F(GlRender, LetterSidesAndBackArePlainColour) {
    MakeCamera()->SetBackgroundColor({0, 0, 0, 1});
    // The normals point along +z, away from the camera, so the camera sees the back of this quad.
    auto back = std::make_shared<Mesh>();
    back->Set({{{-2, -2, 0}, {0, 0, 1}, {0, 0}},
               {{2, -2, 0}, {0, 0, 1}, {1, 0}},
               {{2, 2, 0}, {0, 0, 1}, {1, 1}},
               {{-2, 2, 0}, {0, 0, 1}, {0, 1}}},
              {0, 1, 2, 0, 2, 3});
    auto m = Material::Create(ShaderKind::Letter);
    m->SetMainColor({1, 0, 0, 1});
    m->SetColor("_SideColor", {0, 0, 1, 1});
    // Even at full decal strength the pixel has to be _SideColor, so neither the main colour nor
    // the decal may reach this face.
    m->SetFloat("_Decal", 1);
    Quad(m, 4, back);
    ExpectNear(At(Draw(), W / 2, H / 2), {0, 0, 255}, "back face");
}

TEST_F(GlRender, LightingDarkensSurfacesTurnedAwayFromTheLight) {
    // Replaces the fixture's full white ambient, under which a missing light would not show. With
    // the light gone, 0.2 * 255 = 51 is left.
    RenderSettings::SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
    MakeCamera()->SetBackgroundColor({0, 0, 0, 1});
    Object* lo = Object::Create("light");
    auto* light = lo->AddComponent<Light>();  // shines along +z, onto the face (normal -z)
    auto m = Material::Create(ShaderKind::Lit);
    Quad(m);
    ExpectNear(At(Draw(), W / 2, H / 2), {255, 255, 255}, "lit face");
    // Half a turn about y flips the light's direction from +z to -z, so the face the camera sees
    // gets nothing from it.
    lo->SetLocalRotation(Quat::FromEuler({0, 180, 0}));  // now from behind
    ExpectNear(At(Draw(), W / 2, H / 2), {51, 51, 51}, "ambient only");
    (void)light;
}

TEST_F(GlRender, UiQuadsCutOutsAndPostProcessing) {
    auto& r = *renderer_;
    r.AddSource2D([](DrawList2D& ui) {
        ui.SetLayer(0);
        ui.Quad({0, 0, 1080, 1920}, nullptr, Color::White());
        // UI units are 1080 by 1920 on a 90 by 160 target, 12 to a pixel. The red ends at 540 / 12
        // = 45 and 960 / 12 = 80, just short of the centre pixel, which stays white.
        ui.Quad({0, 0, 540, 960}, nullptr, {1, 0, 0, 1});  // top-left quarter
        ui.SetLayer(1000);                                 // overlay: dim all but a hole
        ui.SetMask(Mask2D::WriteMask);
        // Marks the hole: 440 to 640 across and 860 to 1060 down, or roughly pixels 37 to 53 and
        // 72 to 88, around the centre at 45, 80.
        ui.Quad({440, 860, 200, 200}, nullptr, Color::White());
        // The mask has to be written before the dimming quad is held against it; in the other
        // order there would be no hole yet to leave out.
        ui.SetMask(Mask2D::OutsideMask);
        ui.Quad({0, 0, 1080, 1920}, nullptr, {0, 0, 0, 0.5f});
    });
    auto px = Draw();
    ExpectNear(At(px, 10, 10), {128, 0, 0}, "red quarter under the dimming");
    ExpectNear(At(px, 80, 150), {128, 128, 128}, "white under the dimming");
    ExpectNear(At(px, W / 2, H / 2), {255, 255, 255}, "the hole");

    // The 2D source stays registered, so the second Draw repeats the same UI and differs only by
    // the volume.
    auto tint = std::make_shared<PostProcessProfile>();
    tint->tint = {0, 1, 0, 1};
    Object::Create("volume")->AddComponent<PostProcessVolume>()->SetProfile(tint);
    px = Draw();
    ExpectNear(At(px, W / 2, H / 2), {0, 255, 0}, "tinted scene in the hole");
    ExpectNear(At(px, 80, 150), {0, 128, 0}, "overlay drawn after the tint");
}

TEST_F(GlRender, GradeAppliesContrastSaturationAndBrightness) {
    renderer_->AddSource2D([](DrawList2D& ui) {
        ui.Quad({0, 0, 1080, 1920}, nullptr, {1, 0, 0, 1});
    });
    auto p = std::make_shared<PostProcessProfile>();
    p->saturation = 0;  // red becomes its luminance grey
    p->brightness = 0.1f;
    Object::Create("volume")->AddComponent<PostProcessVolume>()->SetProfile(p);
    auto px = Draw();
    // Red weighs 0.2126 in the luminance and brightness is added after that: 0.3126 * 255 = 79.7,
    // which rounds to 80.
    int grey = int(std::lround((0.2126f + 0.1f) * 255));
    ExpectNear(At(px, W / 2, H / 2), {grey, grey, grey}, "grey plus brightness");
}

TEST_F(GlRender, VignetteDarkensCornersMoreThanTheCentre) {
    renderer_->AddSource2D([](DrawList2D& ui) {
        ui.Quad({0, 0, 1080, 1920}, nullptr, Color::White());
    });
    auto p = std::make_shared<PostProcessProfile>();
    p->vignetteIntensity = 1;
    Object::Create("volume")->AddComponent<PostProcessVolume>()->SetProfile(p);
    auto px = Draw();
    // Loose bounds on purpose of the shape alone: the centre must stay nearly white and the corner
    // nearly black, whatever the exact falloff between them.
    EXPECT_GT(At(px, W / 2, H / 2).r, 240);
    EXPECT_LT(At(px, 0, 0).r, 60);
}

TEST_F(GlRender, LineTextureOffsetScrollsAndSpritesDrawTheirTexture) {
    MakeCamera()->SetBackgroundColor({0, 0, 0, 1});
    // Left half red, right half clear: scrolling by half a tile swaps what a pixel shows.
    uint8_t px[8] = {255, 0, 0, 255, 0, 0, 0, 0};
    auto tex = Texture::FromPixels(2, 1, px);
    // Nearest sampling keeps the two texels apart; linear filtering would mix red with clear
    // around their border.
    tex->SetLinear(false);
    auto* line = Object::Create("line")->AddComponent<LineRenderer>();
    line->SetWidth(1);
    // Stretch lays one tile over the whole line, so the texture coordinate runs from 0 to 1 across
    // its 8 units.
    line->SetTextureMode(LineTextureMode::Stretch);
    line->SetPositions({{-4, 1, 0}, {4, 1, 0}});
    line->GetMaterial().SetTexture("_MainTex", tex);
    // World x = -1 lies at 3/8 of the line: red until the texture moves by half.
    Vec3 probe = Camera::Main()->WorldToScreenPoint({-1, 1, 0});
    // WorldToScreenPoint answers in 1080 by 1920 units, so the point is scaled to the target and
    // cut down to the pixel that holds it.
    int x = int(probe.x / 1080 * W), y = int(probe.y / 1920 * H);
    ExpectNear(At(Draw(), x, y), {255, 0, 0}, "before scrolling");
    // The probe's coordinate goes from 0.375 to 0.875, into the clear texel, and the black
    // background shows through.
    line->GetMaterial().SetTextureOffset("_MainTex", {0.5f, 0});
    ExpectNear(At(Draw(), x, y), {0, 0, 0}, "scrolled by half");

    uint8_t green[4] = {0, 255, 0, 255};
    auto* sprite = Object::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->GetObject()->SetLocalPosition({0, -2, 0});
    sprite->SetSprite({Texture::FromPixels(1, 1, green), "g", 100, 100, {}, 100});
    Vec3 c = Camera::Main()->WorldToScreenPoint({0, -2, 0});
    ExpectNear(At(Draw(), int(c.x / 1080 * W), int(c.y / 1920 * H)), {0, 255, 0}, "sprite");
    // Half alpha over the black background leaves 255 * 0.5, about 128, of green.
    sprite->SetColor({1, 1, 1, 0.5f});
    ExpectNear(At(Draw(), int(c.x / 1080 * W), int(c.y / 1920 * H)), {0, 128, 0},
               "half-faded sprite");
}

TEST_F(GlRender, ABrokenShaderReportsItsNameAndTheCompilerLog) {
    std::string error;
    // A failed build returns 0, which GL never uses as a program's name. The vertex source comes
    // from the library, so the undeclared name in the fragment source is what fails.
    EXPECT_EQ(
        gl::CompileProgramSource("mesh.vert", ShaderLibrary::Source("mesh.vert"), "broken.frag",
                                 "out vec4 c;\nvoid main() { c = vec4(undeclaredThing); }\n",
                                 GlslFlavor::Core330, error),
        0u);
    EXPECT_NE(error.find("broken.frag does not compile"), std::string::npos) << error;
    EXPECT_NE(error.find("undeclaredThing"), std::string::npos) << error;
    // error still holds the first failure's text, which does not mention missing.frag, so the
    // search below succeeds only if this call wrote its own message.
    EXPECT_EQ(gl::CompileProgram("mesh.vert", "missing.frag", GlslFlavor::Core330, error), 0u);
    EXPECT_NE(error.find("missing.frag"), std::string::npos);
}

TEST_F(GlRender, TheSameFrameGivesTheSameBytes) {
    MakeCamera();
    auto m = Material::Create(ShaderKind::Letter);
    m->SetTexture("_MainTex", Texture::White());
    Quad(m)->GetObject()->SetLocalRotation(Quat::FromEuler({20, 30, 10}));
    renderer_->AddSource2D([](DrawList2D& ui) {
        ui.SetLayer(5);
        ui.QuadRotated({100, 100, 400, 300}, 17, nullptr, {0.3f, 0.6f, 0.9f, 0.7f});
    });
    auto a = Draw();
    auto b = Draw();
    // Exact equality without the usual slack: slanted edges and a part-transparent quad would
    // reveal even a one-step difference in rounding.
    EXPECT_EQ(a, b);
}

// An image whose middle changes: the backend sends only the changed rectangle, and the
// picture is the one a fresh upload of the whole changed image gives.
TEST_F(GlRender, AChangedRectangleUploadsAloneAndDrawsAsAFullUploadWould) {
    auto image = Texture::FromPixels(64, 64);
    image->SetLinear(false);  // texel for texel
    // Opaque alpha, and colours that repeat every 251 bytes while a row is 256 long, so
    // neighbouring rows differ and a misplaced upload shows.
    for (size_t i = 0; i < image->MutablePixels().size(); ++i)
        image->MutablePixels()[i] = uint8_t(i % 4 == 3 ? 255 : (i * 7) % 251);
    // The source captures this pointer by reference and reads it at each Draw, so assigning it
    // later swaps the image without adding a second source.
    const Texture* shown = image.get();
    renderer_->AddSource2D([&shown](DrawList2D& ui) {
        ui.SetLayer(0);
        ui.Quad({0, 0, 1080, 1920}, shown, Color::White());
    });
    Draw();
    const PixelRect changed{8, 40, 20, 12};
    auto& px = image->MutablePixels();
    for (int y = changed.y; y < changed.y + changed.h; ++y)
        for (int x = changed.x; x < changed.x + changed.w; ++x) {
            // Rows are stored one after another, 4 bytes a texel: x = 8, y = 40 starts at (40 * 64
            // + 8) * 4 = 10272.
            uint8_t* p = &px[(size_t(y) * 64 + size_t(x)) * 4];
            // Both products fit a byte, since x stops at 27 (243) and y at 51 (255).
            p[0] = 255, p[1] = uint8_t(x * 9), p[2] = uint8_t(y * 5);
        }
    image->MarkDirty(changed);
    // Taken after the first Draw, so the difference covers the second alone: 20 * 12 = 240 texels,
    // not the image's 4096.
    int64_t texels = renderer_->Stats().texelUploads;
    auto partial = Draw();
    EXPECT_EQ(renderer_->Stats().texelUploads - texels, int64_t(changed.w) * changed.h);

    // A new texture with the same changed pixels has nothing uploaded yet, so its first draw must
    // send the whole image.
    auto fresh = Texture::FromPixels(64, 64, image->Pixels().data());
    fresh->SetLinear(false);
    shown = fresh.get();
    auto whole = Draw();
    EXPECT_TRUE(partial == whole) << "the partly uploaded image draws differently";
}

// A texture without mipmaps (a glyph atlas) on a world surface: sampled from its one level.
TEST_F(GlRender, ATextureWithoutMipmapsStillShowsOnAWorldSurface) {
    MakeCamera()->SetBackgroundColor({0, 0, 1, 1});
    const uint8_t red[4 * 4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                    255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                    255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                    255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    auto atlas = Texture::FromPixels(4, 4, red);
    // In GL a texture whose filter asks for mip levels it lacks is incomplete and samples as
    // black, so a red centre shows that the filter matches the single level.
    atlas->SetMipmaps(false);
    auto m = Material::Create(ShaderKind::Unlit);
    m->SetTexture("_MainTex", atlas);
    Quad(m, 2)->GetObject()->SetLocalPosition({0, 0, 30});  // far: drawn smaller than itself
    auto px = Draw();
    ExpectNear(At(px, W / 2, H / 2), {255, 0, 0}, "centre");
}

TEST_F(GlRender, MipLevelsAreMadeOnlyForATextureAWorldSurfaceDraws) {
    MakeCamera()->SetBackgroundColor({0, 0, 1, 1});
    std::vector<uint8_t> red(64 * 64 * 4, 255);
    // Starts at green and steps a whole texel, clearing green and blue and leaving red and alpha
    // at 255.
    for (size_t i = 1; i < red.size(); i += 4) red[i] = red[i + 1] = 0;
    auto picture = Texture::FromPixels(64, 64, red.data());
    // Without mipmaps switched on, the zero expected after the first Draw would prove nothing.
    ASSERT_TRUE(picture->Mipmaps());
    renderer_->AddSource2D([&](DrawList2D& ui) {
        ui.SetLayer(0);
        ui.Quad({0, 0, 1080, 1920}, picture.get(), Color::White());
    });
    auto px = Draw();
    ExpectNear(At(px, W / 2, H / 2), {255, 0, 0}, "the screen image");
    EXPECT_EQ(renderer_->Stats().levelUploads, 0) << "a screen image samples level 0 only";
    auto m = Material::Create(ShaderKind::Unlit);
    m->SetTexture("_MainTex", picture);
    // At distance 40 the view is about 46 units high, so 2 units take some 7 pixels for 64 texels,
    // and smaller levels are needed.
    Quad(m, 2)->GetObject()->SetLocalPosition({0, 0, 30});  // far: drawn smaller than itself
    Draw();
    // The count rises by one for the whole set, though a 64 by 64 texture has six levels below the
    // full one.
    EXPECT_EQ(renderer_->Stats().levelUploads, 1) << "its levels, once a mesh samples them";
    Draw();
    EXPECT_EQ(renderer_->Stats().levelUploads, 1) << "and not again";
}

TEST(PendingWindow, OpensOnAThreadOfItsOwnAndDrawsOnTheThreadThatTakesIt) {
    PendingWindow opening(32, 32);
    std::string error;
    // Take comes before CreateBackend, which needs the window's context to be current on this
    // thread.
    std::unique_ptr<Window> window = opening.Take(error);
    ASSERT_NE(window, nullptr) << error;
    auto backend = gl::CreateBackend(error);  // asks the context current here for its version
    ASSERT_NE(backend, nullptr) << error;
    RenderSystem renderer;
    renderer.SetBackend(std::move(backend));
    renderer.SetTarget({32, 32, true});
    // The request applies to the next frame, so it has to precede RenderPhase for ReadPixels to
    // find that frame.
    renderer.CaptureNextFrame();
    renderer.RenderPhase();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.Backend().ReadPixels(px, w, h, error)) << error;
    EXPECT_EQ(w, 32);
    renderer.SetBackend(nullptr);  // GL objects go before the context
}

// A scene with every kind of draw: lit and transparent meshes, UI layers with a cut-out hole
// and an overlay, text and post-processing.
void BuildEverything(Scene&) {
    Object* cam = Object::Create("Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    Object::Create("Light")->AddComponent<Light>();
    auto lit = Material::Create(ShaderKind::Lit);
    lit->SetTexture("_MainTex", Texture::FromPixels(8, 8));
    Object::Create("box")->AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), lit);
    Object* s = Object::Create("sprite");
    s->SetLocalPosition({1, 0, 0});
    s->AddComponent<SpriteRenderer>()->SetSprite({Texture::FromPixels(4, 4), "s", 4, 4, {}, 100});
    auto profile = std::make_shared<PostProcessProfile>();
    profile->vignetteIntensity = 0.4f;
    Object::Create("volume")->AddComponent<PostProcessVolume>()->SetProfile(profile);
}

// No mask, WriteMask and OutsideMask are the three UI states the warm-up tests count; the text
// shares the unmasked one with the first quad.
void DrawEverything2D(DrawList2D& ui) {
    ui.SetLayer(0);
    ui.Quad({0, 0, 400, 400}, nullptr, {1, 0, 0, 1});
    ui.Text(*FontAtlas::Default(), 40, "Warm", {100, 600}, Color::White());
    ui.SetLayer(1000);
    ui.SetMask(Mask2D::WriteMask);
    ui.Quad({440, 860, 200, 200}, nullptr, Color::White());
    ui.SetMask(Mask2D::OutsideMask);
    ui.Quad({0, 0, 1080, 1920}, nullptr, {0, 0, 0, 0.5f});
}

class GlLoads : public GlRender {
  protected:
    // The fixture's runtime gives way to one whose first scene is BuildEverything.
    void Load() {
        rt_->Shutdown();
        rt_.reset();
        rt_ = std::make_unique<Runtime>();
        rt_->RegisterScene("Everything", 0, BuildEverything);
        renderer_->AddSource2D(DrawEverything2D);
        // Installed before Start, because the warm-up runs while the first scene loads. Start is
        // left to the test, which first chooses whether every frame is drawn.
        renderer_->Install(*rt_);
    }
};

TEST_F(GlLoads, AWarmedUpSceneDrawsItsFirstFrameInNoNewShaderState) {
    Load();
    // Has to be set before Start: the load runs a warm-up only when every frame is to be drawn.
    renderer_->SetDrawEveryFrame(true);
    rt_->Start();  // the first scene loads: the warm-up runs
    EXPECT_EQ(renderer_->Stats().warmUps, 1);
    EXPECT_EQ(renderer_->Stats().frames, 0) << "a warm-up is not a frame";
    rt_->Frame();
    EXPECT_TRUE(renderer_->DrewLastFrame());
    EXPECT_GT(renderer_->Stats().drawCalls, 4);
    // firstDraws counts draws in a state not used before, so zero means the warm-up had already
    // met each state of this frame.
    EXPECT_EQ(renderer_->Stats().firstDraws, 0);
}

TEST_F(GlLoads, AWarmUpDrawsOnlyTheFirstDrawOfEachShaderStateNewToIt) {
    Load();
    // Two more layers drawn in a state the scene uses already.
    renderer_->AddSource2D([](DrawList2D& ui) {
        // These layers add draws to the frame but no new state, which keeps the warm-up's count
        // below the frame's.
        for (int layer : {2, 3}) {
            ui.SetLayer(layer);
            ui.Quad({0, 500, 300, 300}, nullptr, {0, 1, 0, 1});
        }
    });
    renderer_->SetDrawEveryFrame(true);
    rt_->Start();  // the first scene's warm-up
    // Saved now because the figure describes the latest warm-up only: the explicit one below sets
    // it back to 0.
    int warm = renderer_->Stats().warmUpDraws;
    rt_->Frame();
    EXPECT_GE(warm, 6) << "lit, sprite, three UI states, post";
    EXPECT_LT(warm, renderer_->Stats().drawCalls) << "not the whole frame a second time";
    renderer_->WarmUp();
    EXPECT_EQ(renderer_->Stats().warmUpDraws, 0) << "every state of the scene is warm already";
}

TEST_F(GlLoads, WithoutAWarmUpTheFirstFrameDrawsInNewStates) {
    Load();
    rt_->Start();  // not drawing every frame: no warm-up
    // Switched on only after the load, so the frame itself meets the states that a warm-up would
    // have drawn.
    renderer_->SetDrawEveryFrame(true);
    rt_->Frame();
    EXPECT_EQ(renderer_->Stats().warmUps, 0);
    EXPECT_GE(renderer_->Stats().firstDraws, 6) << "lit, sprite, three UI states, post";
}

TEST_F(GlLoads, AWarmUpLeavesTheLastFrameToReadBack) {
    Load();
    rt_->Start();
    renderer_->SetDrawEveryFrame(true);
    rt_->Frame();
    auto before = ReadBack();
    renderer_->WarmUp();
    // One, not two: Start ran none, since drawing every frame was switched on after it.
    EXPECT_EQ(renderer_->Stats().warmUps, 1);
    EXPECT_TRUE(ReadBack() == before) << "the warm-up drew over the last frame";
}

// A GL error made between frames reaches the log at the end of the next checked frame: every
// frame at an interval of 0; at a long one the first frame, and then not the very next.
TEST_F(GlRender, AGlErrorIsLoggedByTheNextCheckedFrame) {
    MakeCamera()->SetBackgroundColor({0, 0, 0, 1});
    // glEnable answers an unknown capability by recording GL_INVALID_ENUM and changing nothing
    // else, so the drawing itself is unaffected.
    const GLenum NOT_A_CAPABILITY = 0x7FFF;
    struct Case {
        const char* name;
        double interval;
        std::vector<bool> logged;  // after each frame, an error made just before it
    };
    for (const Case& c :
         {Case{"every frame", 0, {true, true, true}}, Case{"once an hour", 3600, {true, false}}}) {
        std::string error;
        auto backend = gl::CreateBackend(error, c.interval);
        ASSERT_NE(backend, nullptr) << error;
        renderer_.reset();  // one renderer at a time
        // A new backend brings a new cadence, so the first frame is checked in both cases,
        // whatever ran before.
        Renderer(std::move(backend)).SetTarget({W, H, true});
        for (size_t i = 0; i < c.logged.size(); ++i) {
            // A capture per frame, so that a message logged for one frame cannot satisfy the next.
            LogCapture log;
            glEnable(NOT_A_CAPABILITY);
            Draw();
            EXPECT_EQ(log.Contains("GL error"), c.logged[i]) << c.name << ", frame " << i;
        }
        // In the hourly case the second error is never collected by the backend. GL keeps an error
        // until it is read, so it is drained here before it can turn up in later checks.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

}  // namespace
}  // namespace wh
