// Every skin of our catalogue applied to one set of skinned elements (background, buttons,
// letter panels, stage buttons in their three looks, a passage badge, the clear label),
// rendered offscreen. The pictures land in the build folder (skin-previews/) for a person to
// look at; the test checks that the skins really look different from one another.
#include "tests/support/ArtStatics.h"
#include "tests/support/OffscreenUi.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "skins/SkinContent.h"
#include "skins/SkinEffectObject.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

using namespace wordhook;

namespace {

constexpr int W = 270, H = 480;

class SkinPreview : public ::testing::Test {
  protected:
    whtest::ArtStatics art_;  // first in, last out: put back after everything drawn with it
    void SetUp() override {
        wh::RuntimeConfig cfg;
        cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
        rt = std::make_unique<wh::Runtime>(cfg);
        rt->RegisterScene("Preview", 0, [](wh::Scene&) {});
        wh::UiSystem::Install(*rt);
        std::string error;
        ASSERT_TRUE(gl.Open(W, H, error)) << error;
        wh::Assets::SetContentDir(cfg.contentDir);
        wh::ArtCache::Configure({wh::ArtCache::BuildCacheDir()}, "");
        wh::Assets::SetLoadPixels(true);
        wh::ContentErrors errors;
        SetSkins(std::make_shared<SkinCatalogues>(LoadSkinCatalogues(cfg.contentDir, errors)));
        ASSERT_TRUE(errors.Empty());
        RegisterSkinTemplates(*rt);
        rt->Start();
    }
    void TearDown() override {
        rt->Shutdown();
        gl.Close();
        rt.reset();
        SetSkins(nullptr);
    }

    // A panel-style element set: base image with a frame child and a label on top.
    // Wide elements stretch as nine-slices; near-square ones show their art as drawn.
    static ImageSetObject* Set(wh::Object* parent, const char* name, wh::Vec2 pos, wh::Vec2 size,
                               const std::string& label, float fontSize) {
        auto type = size.x > 1.5f * size.y || size.x > 600 ? wh::Image::Type::Sliced
                                                           : wh::Image::Type::Simple;
        wh::Image* base =
            wh::UiFactory::CreateImage(name, parent, {}, wh::Color::White(), pos, size);
        base->SetType(type);
        wh::Image* frame = wh::UiFactory::CreateImage("frame", base->GetObject(), {},
                                                      wh::Color::White(), {}, size);
        frame->SetType(type);
        wh::RectTransform::Of(frame->GetObject())->Stretch();
        wh::Text* text =
            wh::UiFactory::CreateText("text", base->GetObject(), label, fontSize, {}, size);
        auto* set = base->GetObject()->AddComponent<ImageSetObject>();
        set->baseImage = base->HandleAs<wh::Image>();
        set->frameImage = frame->HandleAs<wh::Image>();
        set->objectGraphic = text->HandleAs<wh::Graphic>();
        return set;
    }

    void BuildScreen(const SkinData& skin) {
        wh::Object* canvas = wh::UiFactory::CreateCanvas("Canvas");
        wh::Text* title =
            wh::UiFactory::CreateText("title", canvas, "Block 1", 72, {0, 780}, {900, 120});
        title->GetObject()->AddComponent<SkinLabelObject>();
        // A stage-select block with one stage button of each look, and the passage badge.
        ImageSetObject* block = Set(canvas, "block", {0, 330}, {900, 640}, "", 40);
        skin.stageSelectBlock.Apply(block);
        const SkinSpriteSet* looks[] = {&skin.stageSelectButtonCleared,
                                        &skin.stageSelectButtonUnlocked,
                                        &skin.stageSelectButtonLocked};
        const char* words[] = {"CAT", "SUN", "HAT"};
        for (int i = 0; i < 3; ++i) {
            ImageSetObject* b = Set(block->GetObject(), "stage", {-270.0f + 270.0f * float(i), 60},
                                    {230, 230}, words[i], 54);
            looks[i]->Apply(b);
        }
        wh::Image* star = wh::UiFactory::CreateImage("star", block->GetObject(), {},
                                                     wh::Color::White(), {-270, -150}, {110, 110});
        skin.stageSelectButtonStar.Apply(star, false);
        ImageSetObject* badge = Set(block->GetObject(), "badge", {150, -170}, {150, 150}, "", 40);
        wh::Image* lock = wh::UiFactory::CreateImage("lock", badge->baseImage->GetObject(), {},
                                                     wh::Color::White(), {}, {90, 90});
        skin.stageSelectPassageLocked.Apply(badge->baseImage.Get(), badge->frameImage.Get(), lock);
        // The clear label and a button.
        ImageSetObject* label = Set(canvas, "clearLabel", {0, -180}, {760, 220}, "", 40);
        skin.clearLabel.Apply(label->baseImage.Get(), label->frameImage.Get(), nullptr);
        wh::UiFactory::CreateText("clearText", label->baseImage->GetObject(), "CLEAR!", 90, {},
                                  {760, 220})
            ->SetColor(wh::Color::White());
        wh::Button* button =
            wh::UiFactory::CreateButton("OnPressNext", canvas, "Next", {0, -440}, {420, 150});
        auto* sb = button->GetObject()->AddComponent<SkinButtonObject>();
        sb->bgImage = button->GetObject()->GetComponent<wh::Image>()->HandleAs<wh::Image>();
        sb->Awake();  // added after its object was built: look for the frame again
        // The tray: one page of letter panels.
        const char* letters[] = {"W", "O", "R", "D"};
        for (int i = 0; i < 4; ++i) {
            ImageSetObject* p = Set(canvas, "panel", {-360.0f + 240.0f * float(i), -740},
                                    {200, 200}, letters[i], 120);
            skin.panel.Apply(p);
        }
        for (int i = 0; i < 2; ++i) {
            wh::Image* dot =
                wh::UiFactory::CreateImage("dot", canvas, "skins/ui/badge.svg", wh::Color::White(),
                                           {-30.0f + 60.0f * float(i), -880}, {28, 28});
            dot->SetColor(i == 0 ? skin.dotCurrentColor : skin.dotOtherColor);
        }
        skin.Initialize();  // background plus every skin-aware component above
    }

    std::unique_ptr<wh::Runtime> rt;
    whtest::OffscreenUi gl;
};

TEST_F(SkinPreview, EverySkinLooksClearlyDifferent) {
    const auto& list = Skins().skins.skinDataList;
    std::filesystem::path out = std::filesystem::path(WORDHOOK_BINARY_DIR) / "skin-previews";
    std::filesystem::create_directories(out);
    std::vector<std::array<double, 3>> means;
    for (const auto& skin : list) {
        rt->LoadScene("Preview");
        rt->Frame();  // the previous skin's screen goes
        BuildScreen(*skin);
        rt->Frame();
        std::vector<uint8_t> px = gl.Capture(out / (skin->name + ".png"));
        ASSERT_FALSE(px.empty());
        std::array<double, 3> m{};
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            for (int c = 0; c < 3; ++c) m[c] += px[i + c];
        for (auto& v : m) v /= double(px.size() / 4);
        means.push_back(m);
    }
    ASSERT_GE(means.size(), 4u);
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b) {
            double d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(means[a][c] - means[b][c]);
            EXPECT_GT(d, 20) << list[a]->name << " and " << list[b]->name << " look alike";
        }
}

}  // namespace
