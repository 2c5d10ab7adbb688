// Real letters from the font dropped onto a real hook structure: once they come to rest, the
// hanging check marks exactly those that hang. The GL variant renders the pile with a skin and
// the current font skin into the build folder (play-previews/pile.png) for a person to look at.
#include "PlayFixture.h"
#include "tests/support/ArtStatics.h"

#include "engine/assets/ArtCache.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/UiSystem.h"
#include "play/FontSetData.h"
#include "play/StageTemplates.h"
#include "skins/SkinContent.h"

#include <filesystem>

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

const std::string CONTENT = std::string(WORDHOOK_SOURCE_DIR) + "/content";

// Drops the letters of `word` in a row above the bar, lets them settle, and checks.
std::vector<AlphabetObject*> DropWord(PlayFixture& f, wh::Runtime& rt, const std::string& word,
                                      GameManager* gm) {
    const FontSetData& set = RegisterLetterTemplates(rt, {}, "");
    std::vector<AlphabetObject*> pieces;
    for (size_t i = 0; i < word.size(); ++i) {
        wh::Object* o = rt.Instantiate(set.Find(std::string(1, word[i]))->templateName);
        auto* a = o->GetComponent<AlphabetObject>();
        a->body->SetPosition({-1.8f + 1.2f * float(i), 5.0f + 0.4f * float(i % 2)});
        a->Initialize();
        a->Release();
        gm->alphabetObjects.push_back(a->HandleAs<AlphabetObject>());
        pieces.push_back(a);
    }
    (void)f;
    for (int i = 0; i < 240; ++i) rt.Frame();  // four seconds
    GameManager::RequireCheck();
    gm->RunRequestedCheck();
    return pieces;
}

class Pile : public PlayFixture {};

TEST_F(Pile, LettersRestingOnTheBarHangAndTheOnesThatFellDoNot) {
    ASSERT_TRUE(RegisterStageTemplates(*rt, CONTENT));
    rt->Instantiate("hook_bar");
    gm->CollectHooks();
    ASSERT_EQ(gm->hookObjects.size(), 1u);
    auto pieces = DropWord(*this, *rt, "HOOK", gm);
    int marked = 0;
    for (auto* a : pieces) {
        float y = a->body->Position().y;
        // The bar's top is at y 3.75; anything still above it rests on the bar or on a letter.
        if (y > 3.75f) {
            EXPECT_TRUE(a->IsTouchingHook()) << a->Id() << " rests at y " << y;
        }
        if (y < 2.5f) {
            EXPECT_FALSE(a->IsTouchingHook()) << a->Id() << " fell to y " << y;
        }
        marked += a->IsTouchingHook();
    }
    EXPECT_GE(marked, 2) << "letters dropped onto a 3.2-unit bar";
}

// Draws with the content's art and the skins catalogue, and puts both back afterwards.
class PilePicture : public ::testing::Test {
  protected:
    whtest::ArtStatics art;
    void TearDown() override { SetSkins(nullptr); }
};

TEST_F(PilePicture, TheClassicSkinOverAPileOfLetters) {
    wh::RuntimeConfig cfg;
    cfg.contentDir = CONTENT;
    wh::Runtime rt(cfg);
    rt.RegisterScene("S", 0, [](wh::Scene&) {});
    wh::UiSystem::Install(rt);
    constexpr int W = 270, H = 480;
    std::string error;
    auto window = wh::Window::OpenOffscreen(W, H, error);
    ASSERT_NE(window, nullptr) << error;
    auto backend = wh::gl::CreateBackend(error);
    ASSERT_NE(backend, nullptr) << error;
    wh::Assets::SetContentDir(CONTENT);
    wh::ArtCache::Configure({wh::ArtCache::BuildCacheDir()}, "");
    wh::Assets::SetLoadPixels(true);
    auto renderer = std::make_unique<wh::RenderSystem>(std::move(backend));
    renderer->SetTarget({W, H, true});
    wh::InstallUiDrawing(*renderer);
    {
        wh::PhysicsWorld world;
        wh::ContentErrors errors;
        SetSkins(std::make_shared<SkinCatalogues>(LoadSkinCatalogues(CONTENT, errors)));
        RegisterSkinTemplates(rt);
        ASSERT_TRUE(RegisterStageTemplates(rt, CONTENT));
        const FontSetData& set = RegisterLetterTemplates(rt, {}, "");
        rt.Start();
        auto* gm = wh::Object::Create("GameManager")->AddComponent<GameManager>();
        wh::Object* cam = wh::Object::Create("Camera");
        cam->SetLocalPosition({0, 0.5f, -15});
        cam->AddComponent<wh::Camera>()->SetClearFlags(wh::CameraClear::DepthOnly);
        wh::Object* light = wh::Object::Create("Light");
        light->SetLocalRotation(wh::Quat::FromEuler({30, -20, 0}));
        const SkinData& skin = *Skins().skins.skinDataList[0];
        auto* l = light->AddComponent<wh::Light>();
        l->SetColor(skin.lightColor);
        l->SetIntensity(skin.lightIntensity);
        wh::RenderSettings::SetAmbientColor(skin.ambientColor);
        rt.Instantiate("hook_bar");
        gm->CollectHooks();
        skin.Initialize();
        const FontSkinData& font = *Skins().fontSkins.dataList[1];
        const FontSkinData& decal = *Skins().decals.dataList[1];
        std::string word = "HOOK";
        for (size_t i = 0; i < word.size(); ++i) {
            wh::Object* o = rt.Instantiate(set.Find(std::string(1, word[i]))->templateName);
            auto* a = o->GetComponent<AlphabetObject>();
            a->body->SetPosition({-0.7f + 1.4f * float(i % 2), 4.5f + 1.5f * float(i / 2)});
            a->Initialize();
            a->SetColorAndDecal(a->Id(), font, decal);
            a->Release();
        }
        for (int i = 0; i < 300; ++i) rt.Frame();
        renderer->CaptureNextFrame();
        renderer->RenderPhase();
        std::filesystem::path out = std::filesystem::path(WORDHOOK_BINARY_DIR) / "play-previews";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(renderer->SavePng((out / "pile.png").string(), error)) << error;
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->Backend().ReadPixels(px, w, h, error)) << error;
        // Some pixels differ from the plain background: the letters and the hook are drawn.
        size_t differing = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            differing += std::abs(int(px[i]) - int(px[0])) > 40;
        EXPECT_GT(differing, px.size() / 4 / 50);
        rt.Shutdown();
    }
    renderer.reset();
}

}  // namespace
