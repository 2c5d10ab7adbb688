/*
 * Builds the start-up scene in code: a UI canvas with the logo, tagline and stars, and a camera, a
 * light and four lit tiles in the world. BuildScreen comes first because the pointers it returns
 * feed both StartMotion and the InitializeManager, which gets the logo and the list of skins.
 * Motion is split in two: the logo and stars run on endless tweens set up once, while each tile
 * carries a Spinner that advances it on every update. RegisterLogoScene only hands the builder to
 * the runtime; nothing is created at that point.
 */
#include "app/LogoScene.h"

#include "app/InitializeManager.h"
#include "base/SceneManager.h"
#include "engine/assets/ArtCache.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "skins/SkinContent.h"

#include <memory>
#include <vector>

namespace wordhook {
namespace {

// The logo sweeps BOB_PIXELS above and below its place, one sweep every BOB_SECONDS (π/2 s).
constexpr float LOGO_Y = 420, BOB_PIXELS = 12, BOB_SECONDS = 1.5708f;
// Both sides are 1.1 times the picture's (800 × 1.1 = 880, 360 × 1.1 = 396), so the logo is
// enlarged without being stretched; change them together.
constexpr wh::Vec2 LOGO_SIZE{880, 396};  // the skins' logos are 800 × 360
constexpr float STAR_SPACING = 120, STAR_DEGREES_PER_SECOND = 40, STAR_PHASE_DEGREES = 25;
constexpr int STAR_COUNT = 3;
constexpr wh::Color TAGLINE_COLOR{1, 1, 1, 0.95f};

// The start-up screen's elements, each object named after the field that holds it. The
// skin gives the background (behind the tiles' camera) and the logo.
struct LogoScreen {
    // These plain pointers serve only while the scene is being built; the manager, which outlives
    // this struct, is given a handle instead.
    wh::Image* logoImage = nullptr;
    wh::Text* taglineText = nullptr;
    std::vector<wh::Image*> stars;
};

LogoScreen BuildScreen() {
    LogoScreen s;
    wh::Object* canvas = wh::UiFactory::CreateCanvas("LogoCanvas");
    // Anchored to the top edge, so the negative y places it 420 below that edge. Its alpha starts
    // at 0 and no sprite is named here: the logo stays invisible until the start-up sequence gives
    // it a picture and fades it in.
    s.logoImage = wh::UiFactory::CreateImage({.name = "logoImage",
                                              .parent = canvas,
                                              .anchors = wh::UiAnchors::Top(),
                                              .position = {0, -LOGO_Y},
                                              .sizeDelta = LOGO_SIZE,
                                              .color = {1, 1, 1, 0},
                                              .raycastTarget = false});
    // The same words as the tagline, 3 to the right and 3 lower. A change to the text, size or
    // font size must be made in both, or the shadow no longer matches.
    wh::UiFactory::CreateText({.name = "taglineShadow",
                               .parent = canvas,
                               .position = {3, 57},
                               .sizeDelta = {860, 80},
                               .text = "hang every letter",
                               .fontSize = 56,
                               .color = {0.1f, 0.1f, 0.2f, 0.35f}});
    s.taglineText = wh::UiFactory::CreateText({.name = "taglineText",
                                               .parent = canvas,
                                               .position = {0, 60},
                                               .sizeDelta = {860, 80},
                                               .text = "hang every letter",
                                               .fontSize = 56,
                                               .color = TAGLINE_COLOR});
    // The integer division centres an odd count: for 3 stars, i - 1 gives x = -120, 0 and 120. An
    // even count would sit off centre, 4 stars running from -240 to 120.
    for (int i = 0; i < STAR_COUNT; ++i)
        s.stars.push_back(
            wh::UiFactory::CreateImage({.name = wh::ListName("stars", size_t(i)),
                                        .parent = canvas,
                                        .position = {STAR_SPACING * float(i - STAR_COUNT / 2), -80},
                                        .sizeDelta = {100, 100},
                                        .sprite = "art/icons/star.svg",
                                        .raycastTarget = false}));
    return s;
}

// The logo bobs gently up and down; the stars turn clockwise, each a little ahead of the last.
void StartMotion(const LogoScreen& s) {
    auto* logo = wh::RectTransform::Of(s.logoImage->GetObject());
    // Starts at the top of the sweep, so the tween runs from 12 above the authored place to 12
    // below it: y goes from -408 to -432 and the yoyo brings it back. The sine ease at both ends
    // makes this one smooth wave with a full cycle of about 3.14 s.
    logo->SetAnchoredPosition(logo->AnchoredPosition() + wh::Vec2{0, BOB_PIXELS});
    wh::TweenAnchoredPosY(logo, logo->AnchoredPosition().y - 2 * BOB_PIXELS, BOB_SECONDS)
        .SetEase(wh::Ease::InOutSine)
        .SetLoops(-1, wh::LoopType::Yoyo);
    for (size_t i = 0; i < s.stars.size(); ++i) {
        wh::Object* star = s.stars[i]->GetObject();
        // The stars start at 0, -25 and -50 degrees. The relative tween adds a full turn to each
        // star's own start, so these gaps last, and every restart lands on the angle just reached,
        // without a jump. Linear ease keeps the speed even across the restart; one turn takes 360
        // / 40 = 9 s.
        star->SetLocalRotation(wh::Quat::FromZ(-STAR_PHASE_DEGREES * float(i)));
        wh::TweenLocalRotation(star, {0, 0, -360}, 360 / STAR_DEGREES_PER_SECOND)
            .SetRelative()
            .SetEase(wh::Ease::Linear)
            .SetLoops(-1, wh::LoopType::Restart);
    }
}

// Turns a tile and scrolls its decal.
class Spinner : public wh::Component {
  public:
    // Degrees per second around y; the tilt around x follows at 0.4 of it. At 25, two seconds give
    // 50 degrees of turn and 20 of tilt.
    float speed = 30;
    void Update() override {
        auto* o = GetObject();
        angle_ += speed * float(wh::Runtime::Get().DeltaTime());
        o->SetLocalRotation(wh::Quat::FromEuler({angle_ * 0.4f, angle_, 0}));
        // An object without a renderer still turns, it just has no decal to scroll. The decal
        // moves a quarter of the texture per second along u and half as fast along v, so it drifts
        // diagonally.
        if (auto* r = o->GetComponent<wh::MeshRenderer>()) {
            offset_ += float(wh::Runtime::Get().DeltaTime()) * 0.25f;
            r->GetMaterial().SetTextureOffset("_DecalTex", {offset_, offset_ * 0.5f});
        }
    }

  private:
    float angle_ = 0, offset_ = 0;
};

// The camera that draws the tiles between the background and the screen canvas, its light
// and a soft vignette.
void BuildCameraAndLight() {
    wh::Object* camObj = wh::Object::Create("Main Camera");
    camObj->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<wh::Camera>();
    // Clearing depth alone keeps the colours already on the target, so the background stays
    // visible behind the tiles.
    cam->SetClearFlags(wh::CameraClear::DepthOnly);
    cam->SetFieldOfView(60);

    wh::Object* lightObj = wh::Object::Create("Directional Light");
    lightObj->SetLocalRotation(wh::Quat::FromEuler({35, -25, 0}));
    lightObj->AddComponent<wh::Light>()->SetIntensity(0.9f);
    wh::RenderSettings::SetAmbientColor({0.45f, 0.45f, 0.55f, 1});

    auto volume = wh::Object::Create("PostProcess")->AddComponent<wh::PostProcessVolume>();
    auto profile = std::make_shared<wh::PostProcessProfile>();
    profile->vignetteIntensity = 0.45f;
    profile->saturation = 1.1f;
    volume->SetProfile(profile);
}

// Four lit letter tiles turning along the bottom of the screen, decals scrolling.
void BuildTiles() {
    std::string error;
    auto pattern = wh::Assets::LoadTexture("art/patterns/stripes.svg", error);
    auto decal = wh::Assets::LoadTexture("art/decals/sparkles.svg", error);
    // What the tiles have in common is set once on this material before any renderer takes it;
    // what differs is set per renderer in the loop.
    auto shared = wh::Material::Create(wh::ShaderKind::Letter);
    shared->SetTexture("_MainTex", pattern);
    shared->SetTexture("_DecalTex", decal);
    shared->SetFloat("_Decal", 1);
    auto box = wh::Mesh::Box({1.2f, 1.2f, 0.5f});
    const wh::Color colors[4] = {
        {1, 0.55f, 0.2f, 1}, {0.3f, 0.75f, 1, 1}, {0.55f, 0.9f, 0.35f, 1}, {1, 0.4f, 0.6f, 1}};
    for (int i = 0; i < 4; ++i) {
        wh::Object* tile = wh::Object::Create(wh::ListName("Tile", size_t(i)));
        // The centres are x = -2.25, -0.75, 0.75 and 2.25, symmetric about the middle; boxes 1.2
        // wide leave gaps of 0.3 when they face the camera.
        tile->SetLocalPosition({-2.25f + 1.5f * float(i), -4.3f, 0});
        auto* r = tile->AddComponent<wh::MeshRenderer>(box, shared);
        wh::Material& m = r->GetMaterial();  // each tile its own colours
        m.SetMainColor(colors[i]);
        m.SetColor("_DecalColor", {1, 1, 0.85f, 1});
        // The sides take 60 % of the face colour, so the edges stand out as the tile turns: red 1
        // becomes 0.6.
        m.SetColor("_SideColor", {colors[i].r * 0.6f, colors[i].g * 0.6f, colors[i].b * 0.6f, 1});
        // Speeds of 25, 35, 45 and 55 keep the tiles from turning in step.
        tile->AddComponent<Spinner>()->speed = 25.0f + 10.0f * float(i);
    }
}

}  // namespace

void BuildLogoScene(wh::Scene&) {
    LogoScreen screen = BuildScreen();
    StartMotion(screen);
    BuildCameraAndLight();
    BuildTiles();
    auto* manager = wh::Object::Create("InitializeManager")->AddComponent<InitializeManager>();
    // The fields the manager's class marks as authored are filled in here. The skin list is
    // borrowed by address, so it must outlive the manager.
    manager->logoImage = screen.logoImage->HandleAs<wh::Image>();
    manager->skinDataList = &Skins().skins;
}

int RegisterLogoScene(wh::Runtime& rt) {
    rt.RegisterScene(LOGO_SCENE, LOGO_SCENE_INDEX, BuildLogoScene);
    return 0;
}

}  // namespace wordhook
