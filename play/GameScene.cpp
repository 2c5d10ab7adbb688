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
// The menu button sits under the exit button, centred with it: clear of the counter at the
// top, the skip button on the right and the tray at the bottom.
constexpr float MENU_BUTTON = 160;
constexpr wh::Vec2 MENU_POSITION{40 + (168 - MENU_BUTTON) / 2, -(40 + 168 + 24)};
// A developer run's hook switch: under the skip button, its list opening over the field.
constexpr wh::Vec2 SWITCH_POSITION{-40, -(40 + 168 + 24)};
constexpr wh::Vec2 SWITCH_SIZE{420, 96};
// The play field: about y −5.4 … 8.4 on screen, a letter as wide as a tray panel; the
// structures hang from y 3.5 … 7.6 and the stars sit on or just above them. The camera stands a
// little to the right of and above the field's middle and looks at it, so the letters show their
// sides and read as solid.
constexpr wh::Vec3 CAMERA_POSITION{1.3f, 3.0f, -12};
constexpr wh::Vec3 CAMERA_EULER{7.1f, -6.2f, 0};  // degrees: down and to the left, at (0, 1.5, 0)
constexpr float CAMERA_FOV = 60;
constexpr wh::Color NUMERAL_COLOR{0.15f, 0.2f, 0.3f, 1}, BADGE_COLOR{1, 1, 1, 0.92f};
constexpr wh::Color LABEL_TEXT{1, 1, 1, 1}, CAPTION{1, 1, 1, 1};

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

void BuildWorld(GameManager& gm) {
    wh::Object* camObj = wh::Object::Create("targetCamera");
    camObj->SetLocalPosition(CAMERA_POSITION);
    camObj->SetLocalRotation(wh::Quat::FromEuler(CAMERA_EULER));
    auto* cam = camObj->AddComponent<wh::Camera>();
    cam->SetClearFlags(wh::CameraClear::DepthOnly);  // the skin's background shows behind
    cam->SetFieldOfView(CAMERA_FOV);
    gm.targetCamera = H(cam);

    wh::Object* lightObj = wh::Object::Create("mainLight");
    lightObj->SetLocalRotation(wh::Quat::FromEuler({35, -25, 0}));
    gm.mainLight = H(lightObj->AddComponent<wh::Light>());

    gm.screenEffectVolume =
        H(wh::Object::Create("screenEffectVolume")->AddComponent<wh::PostProcessVolume>());
}

// ---------------------------------------------------------------- the play screen

// A round button of the skin's button look with an icon (the exit button).
wh::Button* IconButton(const std::string& name, wh::Object* parent, wh::UiAnchors anchors,
                       wh::Vec2 position, const std::string& icon, std::function<void()> click) {
    wh::Button* b = wh::UiFactory::CreateButton({.name = name,
                                                 .parent = parent,
                                                 .anchors = anchors,
                                                 .position = position,
                                                 .sizeDelta = {168, 168},
                                                 .sprite = "art/ui/circle.svg",
                                                 .onClick = std::move(click)});
    wh::Image* iconImage = wh::UiFactory::CreateImage({.name = name + "Icon",
                                                       .parent = b->GetObject(),
                                                       .sizeDelta = {96, 96},
                                                       .sprite = icon,
                                                       .raycastTarget = false});
    auto* skin = b->GetObject()->AddComponent<SkinButtonObject>();
    skin->bgImage = H(b->GetObject()->GetComponent<wh::Image>());
    skin->iconImage = H(iconImage);
    return b;
}

// One numeral of the clear countdown: a large digit on a round badge.
wh::Object* Numeral(wh::Object* parent, int digit) {
    std::string name = "countdown" + std::to_string(digit);
    wh::Image* badge = wh::UiFactory::CreateImage({.name = name,
                                                   .parent = parent,
                                                   .anchors = wh::UiAnchors::Bottom(),
                                                   .position = {0, 470},
                                                   .sizeDelta = {300, 300},
                                                   .sprite = "art/ui/circle.svg",
                                                   .color = BADGE_COLOR,
                                                   .raycastTarget = false});
    wh::UiFactory::CreateText({.name = name + "Text",
                               .parent = badge->GetObject(),
                               .anchors = wh::UiAnchors::Stretch(),
                               .sizeDelta = {0, 0},
                               .text = std::to_string(digit),
                               .fontSize = 240,
                               .color = NUMERAL_COLOR,
                               .wrap = false});
    badge->GetObject()->SetActive(false);
    return badge->GetObject();
}

void BuildHud(GameManager& gm) {
    wh::Object* canvas = wh::UiFactory::CreateCanvas("GameCanvas", HUD_ORDER);
    gm.touchCountText = H(wh::UiFactory::CreateText({.name = "touchCountText",
                                                     .parent = canvas,
                                                     .anchors = wh::UiAnchors::Top(),
                                                     .position = {0, -48},
                                                     .sizeDelta = {480, 150},
                                                     .text = "0/0",
                                                     .fontSize = 120,
                                                     .wrap = false}));
    gm.exitButton = H(IconButton("exitButton", canvas, wh::UiAnchors::TopLeft(), {40, -40},
                                 "art/icons/arrow_left.svg", Call(gm, &GameManager::OnPressExit)));
    gm.countdown3 = H(Numeral(canvas, 3));
    gm.countdown2 = H(Numeral(canvas, 2));
    gm.countdown1 = H(Numeral(canvas, 1));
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

void BuildSkip(GameManager& gm) {
    wh::Object* canvas = wh::UiFactory::CreateCanvas("SkipCanvas", SKIP_ORDER);
    wh::Button* b = wh::UiFactory::CreateButton({.name = "OnPressSkip",
                                                 .parent = canvas,
                                                 .anchors = wh::UiAnchors::TopRight(),
                                                 .position = {-40, -40},
                                                 .sizeDelta = {250, 168},
                                                 .sprite = "art/ui/button.svg",
                                                 .sliced = true,
                                                 .label = "SKIP",
                                                 .labelFontSize = 64,
                                                 .labelColor = LABEL_TEXT,
                                                 .onClick = Call(gm, &GameManager::OnPressSkip)});
    auto* skin = b->GetObject()->AddComponent<SkinButtonObject>();
    skin->bgImage = H(b->GetObject()->GetComponent<wh::Image>());
}

// The settings menu behind its button.
void BuildMenu() {
    wh::Object* canvas = wh::UiFactory::CreateCanvas("MenuCanvas", MENU_ORDER);
    wh::Object* root = wh::UiFactory::Create({.name = "menuRoot",
                                              .parent = canvas,
                                              .anchors = wh::UiAnchors::TopLeft(),
                                              .position = MENU_POSITION,
                                              .sizeDelta = {MENU_BUTTON, MENU_BUTTON}});
    BuildFolderMenu(root);
    // Styled like the exit button above it.
    wh::Object* button = root->Find("OpenMenu");
    auto* skin = button->AddComponent<SkinButtonObject>();
    skin->bgImage = H(button->GetComponent<wh::Image>());
    skin->iconImage = H(button->Find("OpenMenuIcon")->GetComponent<wh::Image>());
}

// A developer run: one copy of every hook structure, of which the dropdown leaves one active;
// it stands in for the stage's own structure. A new choice starts the stage again on it.
void BuildHookSwitch(GameManager& gm) {
    if (!DebugAids::Enabled()) return;
    auto& rt = wh::Runtime::Get();
    wh::Object* structures = wh::Object::Create("DEBUG_HookObjects");
    std::vector<wh::Handle<wh::Object>> copies;
    for (const ShapeTemplate& t :
         *CachedShapeTemplates(rt.Config().contentDir, ShapeTemplate::Kind::Hook, nullptr))
        if (wh::Object* copy = rt.Instantiate(t.id, structures)) copies.push_back(H(copy));
    wh::Object* canvas = wh::UiFactory::CreateCanvas("DebugCanvas", MENU_ORDER - 1);
    wh::Image* box = wh::UiFactory::CreateImage({.name = "dropdown",
                                                 .parent = canvas,
                                                 .anchors = wh::UiAnchors::TopRight(),
                                                 .position = SWITCH_POSITION,
                                                 .sizeDelta = SWITCH_SIZE,
                                                 .sprite = "art/ui/button.svg",
                                                 .sliced = true});
    wh::Text* caption = wh::UiFactory::CreateText({.name = "dropdownText",
                                                   .parent = box->GetObject(),
                                                   .anchors = wh::UiAnchors::Stretch(),
                                                   .sizeDelta = {-40, 0},
                                                   .fontSize = 44,
                                                   .color = NUMERAL_COLOR,
                                                   .wrap = false});
    auto* dropdown = box->GetObject()->AddComponent<wh::Dropdown>();
    dropdown->SetCaption(caption);
    auto* sw = box->GetObject()->AddComponent<DEBUG_HookType>();
    sw->dropdown = H(dropdown);
    sw->hookObjects = std::move(copies);
    sw->onUserChoice = [](int) { SceneManager::ReloadScene(); };
    gm.debugHookType = H(sw);
}

// ---------------------------------------------------------------- the result screens

// A label plate: the skin's base (sliced) with its frame over it and a caption.
void LabelPlate(wh::Object* parent, const std::string& prefix, wh::Vec2 position,
                const std::string& caption, wh::Handle<wh::Image>& base,
                wh::Handle<wh::Image>& frame) {
    wh::Image* b = wh::UiFactory::CreateImage({.name = prefix + "LabelBgImage",
                                               .parent = parent,
                                               .position = position,
                                               .sizeDelta = {820, 246},
                                               .sliced = true,
                                               .raycastTarget = false});
    wh::Image* f = wh::UiFactory::CreateImage({.name = prefix + "LabelImage",
                                               .parent = b->GetObject(),
                                               .anchors = wh::UiAnchors::Stretch(),
                                               .sizeDelta = {0, 0},
                                               .sliced = true,
                                               .raycastTarget = false});
    wh::UiFactory::CreateText({.name = prefix + "LabelText",
                               .parent = b->GetObject(),
                               .anchors = wh::UiAnchors::Stretch(),
                               .sizeDelta = {0, 0},
                               .text = caption,
                               .fontSize = 124,
                               .color = LABEL_TEXT,
                               .wrap = false});
    base = H(b);
    frame = H(f);
}

// A caption of a result screen. Over the clear screen's light colour it takes the skin's label
// colour; over the failure screen's dark one it stays white.
wh::Text* Caption(const wh::TextDef& def, bool skinned) {
    wh::Text* t = wh::UiFactory::CreateText(def);
    if (skinned) t->GetObject()->AddComponent<SkinLabelObject>();
    return t;
}

// A big round result button: a clear quad that catches the press, the skin's picture over it
// and a caption below.
template <class B = wh::Button>
B* ResultButton(wh::Object* parent, const std::string& name, wh::Vec2 position,
                const std::string& imageName, const std::string& caption,
                wh::Handle<wh::Image>& image, std::function<void()> click, bool skinned) {
    wh::Image* quad = wh::UiFactory::CreateImage({.name = name,
                                                  .parent = parent,
                                                  .position = position,
                                                  .sizeDelta = {330, 330},
                                                  .color = {1, 1, 1, 0}});
    wh::Image* picture = wh::UiFactory::CreateImage({.name = imageName,
                                                     .parent = quad->GetObject(),
                                                     .anchors = wh::UiAnchors::Stretch(),
                                                     .sizeDelta = {0, 0}});
    Caption({.name = name + "Text",
             .parent = quad->GetObject(),
             .anchors = wh::UiAnchors::Bottom(),
             .position = {0, -110},
             .sizeDelta = {420, 90},
             .text = caption,
             .fontSize = 60,
             .color = CAPTION,
             .wrap = false},
            skinned);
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

void BuildFailed(GameManager& gm) {
    wh::CanvasGroup* group = GroupCanvas("failedCanvas", FAILED_ORDER);
    wh::Object* root = group->GetObject();
    gm.failedCanvas = H(group);
    gm.failedBgImage = H(wh::UiFactory::CreateImage({.name = "failedBgImage",
                                                     .parent = root,
                                                     .anchors = wh::UiAnchors::Stretch(),
                                                     .sizeDelta = {0, 0}}));
    LabelPlate(root, "failed", {0, 420}, "OOPS!", gm.failedLabelBgImage, gm.failedLabelImage);
    Pop(gm.failedLabelBgImage->GetObject(), 0);
    ResultButton(root, "OnPressRetry", {-230, -80}, "failedRetryImage", "RETRY",
                 gm.failedRetryImage, Call(gm, &GameManager::OnPressRetry), false);
    auto* cont = ResultButton<RewardButton>(
        root, "OnPressReplay", {230, -80}, "failedContinueImage", "CONTINUE",
        gm.failedContinueImage, Call(gm, &GameManager::OnPressReplay), false);
    cont->adTag = AdTag::RewardContinue;
}

void BuildClearVariants(GameManager& gm, wh::Object* root) {
    wh::Object* star = wh::UiFactory::Create(
        {.name = "clearStarRoot", .parent = root, .position = {0, 110}, .sizeDelta = {420, 420}});
    wh::UiFactory::CreateImage({.name = "clearStarImage",
                                .parent = star,
                                .sizeDelta = {340, 340},
                                .sprite = "art/icons/star.svg",
                                .raycastTarget = false});
    Caption({.name = "clearStarText",
             .parent = star,
             .anchors = wh::UiAnchors::Bottom(),
             .position = {0, -20},
             .sizeDelta = {420, 100},
             .text = "STAR +1",
             .fontSize = 64,
             .color = CAPTION,
             .wrap = false},
            true);
    Pop(star, 0.2f);
    wh::Object* plain = wh::UiFactory::Create(
        {.name = "clearNoStarRoot", .parent = root, .position = {0, 110}, .sizeDelta = {700, 300}});
    Caption({.name = "clearNoStarText",
             .parent = plain,
             .anchors = wh::UiAnchors::Stretch(),
             .sizeDelta = {0, 0},
             .text = "WELL DONE!",
             .fontSize = 96,
             .color = CAPTION,
             .wrap = false},
            true);
    Pop(plain, 0.2f);
    // Both active under the hidden screen, so the skin styles their captions; the clear keeps one.
    gm.clearStarRoot = H(star);
    gm.clearNoStarRoot = H(plain);
}

void BuildClear(GameManager& gm) {
    wh::CanvasGroup* group = GroupCanvas("clearCanvas", CLEAR_ORDER);
    wh::Object* root = group->GetObject();
    gm.clearCanvas = H(group);
    gm.clearBgImage = H(wh::UiFactory::CreateImage({.name = "clearBgImage",
                                                    .parent = root,
                                                    .anchors = wh::UiAnchors::Stretch(),
                                                    .sizeDelta = {0, 0}}));
    wh::Object* burst = wh::UiFactory::Create({.name = "clearParticle",
                                               .parent = root,
                                               .anchors = wh::UiAnchors::Stretch(),
                                               .sizeDelta = {0, 0}});
    burst->AddComponent<ClearParticle>()->Make();
    burst->SetActive(false);
    gm.clearParticle = H(burst);
    LabelPlate(root, "clear", {0, 520}, "CLEAR!", gm.clearLabelBgImage, gm.clearLabelImage);
    Pop(gm.clearLabelBgImage->GetObject(), 0);
    BuildClearVariants(gm, root);
    wh::Button* next = ResultButton(root, "OnPressNext", {0, -380}, "clearNextImage", "NEXT",
                                    gm.clearNextImage, Call(gm, &GameManager::OnPressNext), true);
    Pop(next->GetObject(), 0.35f);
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
    Author(*gm);
    BuildWorld(*gm);
    BuildHud(*gm);
    BuildTutorial(*gm);
    BuildFailed(*gm);
    BuildSkip(*gm);
    BuildMenu();
    BuildHookSwitch(*gm);
    BuildClear(*gm);
}

}  // namespace wordhook
