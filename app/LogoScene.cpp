#include "app/LogoScene.h"

#include "analytics/AnalyticsManager.h"
#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "progress/PlayerRecord.h"

#include <cmath>
#include <memory>

namespace wordhook {
namespace {

std::shared_ptr<wh::Sprite> Art(const char* path) {
    std::string error;
    auto s = wh::Assets::LoadSprite(path, error);
    if (!s) wh::Log::Error("{}", error);
    return s;
}

// Draws the screen-space part each frame: background gradient, logo, title.
class LogoScreen : public wh::Component {
  public:
    void Awake() override {
        logo_ = Art("art/logo.svg");
        panel_ = Art("art/ui/panel.svg");
        star_ = Art("art/icons/star.svg");
    }
    void Update() override {
        auto& ui = wh::RenderSystem::Get().UI();
        ui.SetLayer(-100);
        const wh::Color top{0.16f, 0.42f, 0.78f, 1}, bottom{0.42f, 0.16f, 0.52f, 1};
        const wh::Color corners[4] = {top, top, bottom, bottom};
        ui.QuadColors({0, 0, 1080, 1920}, nullptr, corners);
        ui.SetLayer(10);
        float t = float(wh::Runtime::Get().Time());
        if (logo_)
            ui.Quad({220, 330 + 12 * std::sin(t * 2), 640, 640}, logo_->texture.get(),
                    wh::Color::White());
        if (panel_) ui.NineSlice({110, 1040, 860, 220}, *panel_, {1, 1, 1, 0.92f});
        if (auto* font = wh::FontAtlas::Default()) {
            float w = font->MeasureWidth("WORDHOOK", 112);
            ui.Text(*font, 112, "WORDHOOK", {540 - w / 2 + 4, 1196}, {0.1f, 0.1f, 0.2f, 0.25f});
            ui.Text(*font, 112, "WORDHOOK", {540 - w / 2, 1190}, {0.95f, 0.45f, 0.18f, 1});
            float s = font->MeasureWidth("hang every letter", 48);
            ui.Text(*font, 48, "hang every letter", {540 - s / 2, 1380}, {1, 1, 1, 0.9f});
        }
        if (star_)
            for (int i = 0; i < 3; ++i)
                ui.QuadRotated({380.0f + i * 120, 1420, 100, 100}, t * 40 + i * 25,
                               star_->texture.get(), wh::Color::White());
    }

  private:
    std::shared_ptr<wh::Sprite> logo_, panel_, star_;
};

// Turns a tile and scrolls its decal.
class Spinner : public wh::Component {
  public:
    float speed = 30;
    void Update() override {
        auto* o = GetObject();
        angle_ += speed * float(wh::Runtime::Get().DeltaTime());
        o->SetLocalRotation(wh::Quat::FromEuler({angle_ * 0.4f, angle_, 0}));
        if (auto* r = o->GetComponent<wh::MeshRenderer>()) {
            offset_ += float(wh::Runtime::Get().DeltaTime()) * 0.25f;
            r->GetMaterial().SetTextureOffset("_DecalTex", {offset_, offset_ * 0.5f});
        }
    }

  private:
    float angle_ = 0, offset_ = 0;
};

}  // namespace

void BuildLogoScene(wh::Scene&) {
    AnalyticsManager::Initialize();
    PlayerRecord::Initialize();
    wh::Object::Create("LogoScreen")->AddComponent<LogoScreen>();

    wh::Object* camObj = wh::Object::Create("Main Camera");
    camObj->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<wh::Camera>();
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

    std::string error;
    auto pattern = wh::Assets::LoadTexture("art/patterns/stripes.svg", error);
    auto decal = wh::Assets::LoadTexture("art/decals/sparkles.svg", error);
    auto shared = wh::Material::Create(wh::ShaderKind::Letter);
    shared->SetTexture("_MainTex", pattern);
    shared->SetTexture("_DecalTex", decal);
    shared->SetFloat("_Decal", 1);
    auto box = wh::Mesh::Box({1.2f, 1.2f, 0.5f});
    const wh::Color colors[4] = {
        {1, 0.55f, 0.2f, 1}, {0.3f, 0.75f, 1, 1}, {0.55f, 0.9f, 0.35f, 1}, {1, 0.4f, 0.6f, 1}};
    for (int i = 0; i < 4; ++i) {
        wh::Object* tile = wh::Object::Create("Tile_" + std::to_string(i));
        tile->SetLocalPosition({-2.4f + 1.6f * float(i), -4.3f, 0});
        auto* r = tile->AddComponent<wh::MeshRenderer>(box, shared);
        wh::Material& m = r->GetMaterial();  // each tile its own colours
        m.SetMainColor(colors[i]);
        m.SetColor("_DecalColor", {1, 1, 0.85f, 1});
        m.SetColor("_SideColor", {colors[i].r * 0.6f, colors[i].g * 0.6f, colors[i].b * 0.6f, 1});
        tile->AddComponent<Spinner>()->speed = 25.0f + 10.0f * float(i);
    }
}

int RegisterLogoScene(wh::Runtime& rt) {
    rt.RegisterScene(LOGO_SCENE, LOGO_SCENE_INDEX, BuildLogoScene);
    return 0;
}

}  // namespace wordhook
