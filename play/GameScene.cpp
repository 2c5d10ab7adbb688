#include "play/GameScene.h"

#include "ads/RewardButton.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "play/ClearParticle.h"
#include "play/FontSetData.h"
#include "play/GameManager.h"
#include "play/GameSceneLayout.h"
#include "play/PanelManager.h"
#include "play/PlayTutorial.h"
#include "play/ShapeTemplate.h"
#include "play/TrayBuilder.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"
#include "skins/SkinEffectObject.h"
#include "ui/DEBUG_HookType.h"
#include "ui/DebugAids.h"
#include "ui/FolderMenu.h"
#include "ui/TweenUI.h"

#include <functional>
#include <memory>

namespace wordhook {
namespace {

// Canvases from bottom to top: the play screen, the settings menu (under the result screens,
// like the exit button), the failure screen, the skip button (which stays reachable over the
// failure screen), the clear screen over everything.
constexpr int HUD_ORDER = 0, MENU_ORDER = 5, FAILED_ORDER = 10, SKIP_ORDER = 20, CLEAR_ORDER = 30;

using Handler = void (GameManager::*)();

// A click that reaches the live controller.
std::function<void()> Call(GameManager& gm, Handler h) {
    return [gm = gm.HandleAs<GameManager>(), h] {
        if (GameManager* g = gm.Get()) (g->*h)();
    };
}

template <class T>
wh::Handle<T> H(T* t) {
    return t ? t->template HandleAs<T>() : wh::Handle<T>{};
}

wh::Handle<wh::Object> H(wh::Object* o) {
    return o ? o->GetHandle() : wh::Handle<wh::Object>{};
}

// A full-screen canvas whose root is a fading group.
wh::CanvasGroup* GroupCanvas(const std::string& name, int order) {
    wh::Object* canvas = wh::UiFactory::CreateCanvas(name, order);
    return canvas->AddComponent<wh::CanvasGroup>();
}

// ---------------------------------------------------------------- the world

void BuildWorld(GameManager& gm, const GameSceneLayout& layout) {
    wh::Object* camObj = wh::Object::Create("targetCamera");
    camObj->SetLocalPosition(layout.cameraPosition);
    camObj->SetLocalRotation(wh::Quat::FromEuler(layout.cameraEuler));
    auto* cam = camObj->AddComponent<wh::Camera>();
    cam->SetClearFlags(wh::CameraClear::DepthOnly);  // the skin's background shows behind
    cam->SetFieldOfView(layout.cameraFieldOfView);
    gm.targetCamera = H(cam);

    wh::Object* lightObj = wh::Object::Create("mainLight");
    lightObj->SetLocalRotation(wh::Quat::FromEuler({35, -25, 0}));
    gm.mainLight = H(lightObj->AddComponent<wh::Light>());

    gm.screenEffectVolume =
        H(wh::Object::Create("screenEffectVolume")->AddComponent<wh::PostProcessVolume>());
}

// ---------------------------------------------------------------- the play screen

// The exit button: a round button of the skin's button look with its icon.
wh::Button* ExitButton(GameManager& gm, wh::Object* parent, const GameSceneLayout& layout) {
    wh::ButtonDef def = layout.exitButton;
    def.name = "exitButton", def.parent = parent;
    def.onClick = Call(gm, &GameManager::OnPressExit);
    wh::Button* b = wh::UiFactory::CreateButton(def);
    wh::ImageDef icon = layout.exitIcon;
    icon.name = "exitButtonIcon", icon.parent = b->GetObject();
    wh::Image* iconImage = wh::UiFactory::CreateImage(icon);
    auto* skin = b->GetObject()->AddComponent<SkinButtonObject>();
    skin->bgImage = H(b->GetObject()->GetComponent<wh::Image>());
    skin->iconImage = H(iconImage);
    return b;
}

// One numeral of the clear countdown: a large digit on a round badge.
wh::Object* Numeral(wh::Object* parent, int digit, const GameSceneLayout& layout) {
    wh::ImageDef def = layout.countdownBadge;
    def.name = "countdown" + std::to_string(digit), def.parent = parent;
    wh::Image* badge = wh::UiFactory::CreateImage(def);
    wh::TextDef text = layout.countdownText;
    text.name = def.name + "Text", text.parent = badge->GetObject();
    text.text = std::to_string(digit);
    wh::UiFactory::CreateText(text);
    badge->GetObject()->SetActive(false);
    return badge->GetObject();
}

void BuildHud(GameManager& gm, const GameSceneLayout& layout) {
    wh::Object* canvas = wh::UiFactory::CreateCanvas("GameCanvas", HUD_ORDER);
    wh::TextDef counter = layout.touchCountText;
    counter.name = "touchCountText", counter.parent = canvas, counter.text = "0/0";
    gm.touchCountText = H(wh::UiFactory::CreateText(counter));
    gm.exitButton = H(ExitButton(gm, canvas, layout));
    gm.countdown3 = H(Numeral(canvas, 3, layout));
    gm.countdown2 = H(Numeral(canvas, 2, layout));
    gm.countdown1 = H(Numeral(canvas, 1, layout));
    gm.panelManager = H(BuildTray(canvas));
}

// The lesson over the field: its sprites and arrows, its camera over the UI, its guide line.
void BuildTutorial(GameManager& gm) {
    PlayTutorial* t = BuildPlayTutorial(*gm.targetCamera, gm.panelManager.Get());
    gm.playTutorial = H(t);
    gm.tutorialSprites = t->tutorialSprites;
    gm.tutorialArrows = t->tutorialArrows;
    gm.tutorialCamera = t->tutorialCamera;
}

void BuildSkip(GameManager& gm, const GameSceneLayout& layout) {
    wh::ButtonDef def = layout.skipButton;
    def.name = "OnPressSkip", def.parent = wh::UiFactory::CreateCanvas("SkipCanvas", SKIP_ORDER);
    def.label = "SKIP", def.onClick = Call(gm, &GameManager::OnPressSkip);
    wh::Button* b = wh::UiFactory::CreateButton(def);
    auto* skin = b->GetObject()->AddComponent<SkinButtonObject>();
    skin->bgImage = H(b->GetObject()->GetComponent<wh::Image>());
}

// The settings menu behind its button.
void BuildMenu(const GameSceneLayout& layout) {
    wh::UiElementDef def = layout.menuRoot;
    def.name = "menuRoot", def.parent = wh::UiFactory::CreateCanvas("MenuCanvas", MENU_ORDER);
    wh::Object* root = wh::UiFactory::Create(def);
    BuildFolderMenu(root);
    // Styled like the exit button above it.
    wh::Object* button = root->Find("OpenMenu");
    auto* skin = button->AddComponent<SkinButtonObject>();
    skin->bgImage = H(button->GetComponent<wh::Image>());
    skin->iconImage = H(button->Find("OpenMenuIcon")->GetComponent<wh::Image>());
}

// A developer run: one copy of every hook structure, of which the dropdown leaves one active;
// it stands in for the stage's own structure. A new choice starts the stage again on it.
void BuildHookSwitch(GameManager& gm, const GameSceneLayout& layout) {
    if (!DebugAids::Enabled()) return;
    auto& rt = wh::Runtime::Get();
    wh::Object* structures = wh::Object::Create("DEBUG_HookObjects");
    std::vector<wh::Handle<wh::Object>> copies;
    for (const ShapeTemplate& t :
         *CachedShapeTemplates(rt.Config().contentDir, ShapeTemplate::Kind::Hook, nullptr))
        if (wh::Object* copy = rt.Instantiate(t.id, structures)) copies.push_back(H(copy));
    wh::ImageDef def = layout.hookSwitch;
    def.name = "dropdown", def.parent = wh::UiFactory::CreateCanvas("DebugCanvas", MENU_ORDER - 1);
    wh::Image* box = wh::UiFactory::CreateImage(def);
    wh::TextDef text = layout.hookSwitchText;
    text.name = "dropdownText", text.parent = box->GetObject();
    wh::Text* caption = wh::UiFactory::CreateText(text);
    auto* dropdown = box->GetObject()->AddComponent<wh::Dropdown>();
    dropdown->SetCaption(caption);
    auto* sw = box->GetObject()->AddComponent<DEBUG_HookType>();
    sw->dropdown = H(dropdown);
    sw->hookObjects = std::move(copies);
    sw->onUserChoice = [](int) { SceneManager::ReloadScene(); };
    gm.debugHookType = H(sw);
}

// ---------------------------------------------------------------- the result screens

// A label plate: the skin's base (sliced) with its frame over it and a caption in the
// plate's own ink.
void LabelPlate(wh::Object* parent, const std::string& prefix, const wh::ImageDef& plate,
                const std::string& caption, const GameSceneLayout& layout,
                wh::Handle<wh::Image>& base, wh::Handle<wh::Image>& frame,
                wh::Handle<wh::Text>& label) {
    wh::ImageDef def = plate;
    def.name = prefix + "LabelBgImage", def.parent = parent;
    wh::Image* b = wh::UiFactory::CreateImage(def);
    wh::ImageDef over = layout.labelFrame;
    over.name = prefix + "LabelImage", over.parent = b->GetObject();
    wh::Image* f = wh::UiFactory::CreateImage(over);
    wh::TextDef text = layout.labelText;
    text.name = prefix + "LabelText", text.parent = b->GetObject(), text.text = caption;
    label = H(wh::UiFactory::CreateText(text));
    base = H(b);
    frame = H(f);
}

// A caption of a result screen. Over the clear screen's light colour it takes the skin's label
// colour; over the failure screen's dark one it stays white.
wh::Text* Caption(wh::TextDef def, const std::string& name, wh::Object* parent,
                  const std::string& text, bool skinned) {
    def.name = name, def.parent = parent, def.text = text;
    wh::Text* t = wh::UiFactory::CreateText(def);
    if (skinned) t->GetObject()->AddComponent<SkinLabelObject>();
    return t;
}

// A big round result button: a clear quad that catches the press, the skin's picture over it
// and a caption below.
template <class B = wh::Button>
B* ResultButton(wh::Object* parent, const std::string& name, const wh::ImageDef& area,
                const std::string& imageName, const std::string& caption,
                const GameSceneLayout& layout, wh::Handle<wh::Image>& image,
                std::function<void()> click, bool skinned) {
    wh::ImageDef def = area;
    def.name = name, def.parent = parent;
    wh::Image* quad = wh::UiFactory::CreateImage(def);
    wh::ImageDef over = layout.resultPicture;
    over.name = imageName, over.parent = quad->GetObject();
    wh::Image* picture = wh::UiFactory::CreateImage(over);
    Caption(layout.resultCaption, name + "Text", quad->GetObject(), caption, skinned);
    auto* b = quad->GetObject()->AddComponent<B>();
    b->SetTargetGraphic(picture);
    b->onClick.AddListener(std::move(click));
    image = H(picture);
    return b;
}

// A short pop when the screen shows: down from a little above, a bounce of scale.
void Pop(wh::Object* o, float delay) {
    auto* t = o->AddComponent<TweenUI>();
    t->autoPlay = false;
    t->tweenParams = {{TweenType::Wait, 0, delay},
                      {TweenType::Scale, 1.12f, 0.16f, wh::Ease::OutQuad},
                      {TweenType::Scale, 1.0f, 0.14f, wh::Ease::InOutSine}};
}

// A result screen's background over the whole screen.
wh::Image* Cover(const std::string& name, wh::Object* root, const GameSceneLayout& layout) {
    wh::ImageDef def = layout.screenCover;
    def.name = name, def.parent = root;
    return wh::UiFactory::CreateImage(def);
}

void BuildFailed(GameManager& gm, const GameSceneLayout& layout) {
    wh::CanvasGroup* group = GroupCanvas("failedCanvas", FAILED_ORDER);
    wh::Object* root = group->GetObject();
    gm.failedCanvas = H(group);
    gm.failedBgImage = H(Cover("failedBgImage", root, layout));
    LabelPlate(root, "failed", layout.failedLabel, "OOPS!", layout, gm.failedLabelBgImage,
               gm.failedLabelImage, gm.failedLabelText);
    Pop(gm.failedLabelBgImage->GetObject(), 0);
    ResultButton(root, "OnPressRetry", layout.retryButton, "failedRetryImage", "RETRY", layout,
                 gm.failedRetryImage, Call(gm, &GameManager::OnPressRetry), false);
    auto* cont = ResultButton<RewardButton>(
        root, "OnPressReplay", layout.continueButton, "failedContinueImage", "CONTINUE", layout,
        gm.failedContinueImage, Call(gm, &GameManager::OnPressReplay), false);
    cont->adTag = AdTag::RewardContinue;
}

void BuildClearVariants(GameManager& gm, wh::Object* root, const GameSceneLayout& layout) {
    wh::UiElementDef starDef = layout.clearStarRoot;
    starDef.name = "clearStarRoot", starDef.parent = root;
    wh::Object* star = wh::UiFactory::Create(starDef);
    wh::ImageDef image = layout.clearStarImage;
    image.name = "clearStarImage", image.parent = star;
    wh::UiFactory::CreateImage(image);
    Caption(layout.clearStarText, "clearStarText", star, "STAR +1", true);
    Pop(star, 0.2f);
    wh::UiElementDef plainDef = layout.clearNoStarRoot;
    plainDef.name = "clearNoStarRoot", plainDef.parent = root;
    wh::Object* plain = wh::UiFactory::Create(plainDef);
    Caption(layout.clearNoStarText, "clearNoStarText", plain, "WELL DONE!", true);
    Pop(plain, 0.2f);
    // Both active under the hidden screen, so the skin styles their captions; the clear keeps one.
    gm.clearStarRoot = H(star);
    gm.clearNoStarRoot = H(plain);
}

void BuildClear(GameManager& gm, const GameSceneLayout& layout) {
    wh::CanvasGroup* group = GroupCanvas("clearCanvas", CLEAR_ORDER);
    wh::Object* root = group->GetObject();
    gm.clearCanvas = H(group);
    gm.clearBgImage = H(Cover("clearBgImage", root, layout));
    wh::UiElementDef burstDef = layout.clearParticle;
    burstDef.name = "clearParticle", burstDef.parent = root;
    wh::Object* burst = wh::UiFactory::Create(burstDef);
    auto* confetti = burst->AddComponent<ClearParticle>();
    confetti->Make();
    burst->SetActive(false);
    gm.clearParticle = H(burst);
    LabelPlate(root, "clear", layout.clearLabel, "CLEAR!", layout, gm.clearLabelBgImage,
               gm.clearLabelImage, gm.clearLabelText);
    Pop(gm.clearLabelBgImage->GetObject(), 0);
    BuildClearVariants(gm, root, layout);
    wh::Button* next =
        ResultButton(root, "OnPressNext", layout.nextButton, "clearNextImage", "NEXT", layout,
                     gm.clearNextImage, Call(gm, &GameManager::OnPressNext), true);
    Pop(next->GetObject(), 0.35f);
    // The confetti goes round NEXT and the words, never over them.
    for (wh::Object* o :
         {next->GetObject(), next->GetObject()->Find("OnPressNextText"),
          root->Find("clearStarRoot/clearStarText"), root->Find("clearNoStarRoot/clearNoStarText")})
        if (o) confetti->keepClear.push_back(H(wh::RectTransform::Of(o)));
}

// ---------------------------------------------------------------- the controller

void Author(GameManager& gm) {
    auto& rt = wh::Runtime::Get();
    gm.stageListData = rt.LoadResource<StageListData>("StageListData");
    gm.fontSetData = &LetterTemplates();
    const SkinCatalogues& skins = Skins();
    gm.skinDataList = &skins.skins;
    gm.fontSkinDataList = &skins.fontSkins;
    gm.fontDecalDataList = &skins.decals;
    // Overlap queries see the letters and the hooks, not the stars' trigger areas.
    gm.alphabetContactFilter = wh::ContactFilter2D{};
    gm.fingerPositionOffset = {0, 0, 0};
}

}  // namespace

void BuildGameScene(wh::Scene&) {
    auto* gm = wh::Object::Create("GameManager")->AddComponent<GameManager>();
    const GameSceneLayout& layout = GameSceneLayout::Portrait();
    Author(*gm);
    BuildWorld(*gm, layout);
    BuildHud(*gm, layout);
    BuildTutorial(*gm);
    BuildFailed(*gm, layout);
    BuildSkip(*gm, layout);
    BuildMenu(layout);
    BuildHookSwitch(*gm, layout);
    BuildClear(*gm, layout);
}

}  // namespace wordhook
