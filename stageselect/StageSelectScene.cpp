#include "stageselect/StageSelectScene.h"

#include "counters/CoinCounter.h"
#include "counters/CoinParticle.h"
#include "counters/CoinParticleItem.h"
#include "counters/CounterHeader.h"

#include "ads/RewardButton.h"
#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"
#include "skins/SkinEffectObject.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"
#include "ui/FolderMenu.h"
#include "ui/TweenUI.h"

#include <functional>
#include <iterator>
#include <type_traits>

namespace wordhook {
namespace {

// Reference pixels of the 1080×1920 screen. A panel is a little narrower than the screen,
// a button a comfortable thumb target; one panel fills most of a screen's height.
constexpr float PANEL_WIDTH = 960;
constexpr float TITLE_HEIGHT = 150;
constexpr float BUTTON_SIZE = 270;
constexpr float BUTTON_GAP = 30;
constexpr float GRID_SIDE = 3 * BUTTON_SIZE + 2 * BUTTON_GAP;
constexpr float PANEL_HEIGHT = TITLE_HEIGHT + GRID_SIDE + (PANEL_WIDTH - GRID_SIDE) / 2;
constexpr float PANEL_GAP = 80;
constexpr float LIST_TOP = 160;  ///< room above the first panel: the header and a margin
constexpr float TITLE_FONT = 80;
constexpr float WORD_FONT = 50;
constexpr float STAR_SCALE = 0.45f;  ///< of the star sprite's own size
constexpr float STAR_INSET = 46;     ///< from the button's top-right corner to the star's centre
constexpr wh::Color CLEAR{0, 0, 0, 0};
constexpr float PASSAGE_HEIGHT = 200;  ///< the passage sprite's own height
constexpr float LOCK_SIZE = 180;
constexpr float LOCK_INSET = 70;  ///< the padlock inside its panel
constexpr float COIN_BUTTON_W = 300;
constexpr float COIN_BUTTON_H = 130;
constexpr float COIN_BUTTON_X = 190;  ///< each coin button's centre from the passage's middle
constexpr float COIN_ICON = 84;
constexpr float COIN_FONT = 60;
constexpr wh::Color COIN_TEXT{0.15f, 0.27f, 0.33f, 1};
constexpr wh::Color LOCKED_BASE{0.6f, 0.6f, 0.6f, 1};
constexpr wh::Color LOCKED_ICON{0.35f, 0.35f, 0.35f, 1};
constexpr float HEADER_HEIGHT = 140;  ///< the counters and the two buttons above the list
constexpr float COUNTER_X = 190;      ///< each counter's centre from the screen's middle
constexpr float HEADER_BUTTON = 110;  ///< the round buttons at the header's two ends
constexpr float HEADER_MARGIN = 20;   ///< from the screen's edge to those buttons
constexpr float HEADER_ICON = 64;
constexpr float BADGE_SIZE = 50;   ///< the new-skin badge on the skin-select button's corner
constexpr float BADGE_INSET = 20;  ///< its centre inside the corner: it pulses within the screen
constexpr wh::Color BADGE_COLOR{0.9f, 0.22f, 0.2f, 1};
constexpr float BADGE_PULSE = 1.2f;  ///< the badge grows to this and back, looping
constexpr float BADGE_PULSE_SECONDS = 0.4f;
// The lessons' overlay, above the list, the header and the flying coins.
constexpr int TUTORIAL_ORDER = 20;
constexpr wh::Color TUTORIAL_DIM{0.05f, 0.07f, 0.12f, 0.7f};
constexpr float CUTOUT_SIZE = BUTTON_SIZE + 16;  ///< a hole a little larger than a button
constexpr wh::Color CUTOUT_RING{1, 0.85f, 0.3f, 1};
constexpr int CUTOUT_COUNT = 3;
constexpr float FINGER_W = 128, FINGER_H = 160;  ///< the finger sprite's own size
constexpr float FINGER_TIP_X = 58.0f / 128;      ///< where its tip sits, share of its width
constexpr float FINGER_BOB = 24;                 ///< pixels the fingers bob down and back
constexpr float FINGER_BOB_SECONDS = 0.3f;
constexpr float FINGER_BIG_SCALE = 1.6f;
constexpr float FINGER_REACH = 56;  ///< the small finger's tip lies this far below the word
constexpr float LINE_LENGTH = 800, LINE_THICKNESS = 36;
constexpr wh::Color LINE_COLOR{1, 0.78f, 0.2f, 0.6f};  ///< the words show through it
constexpr float MESSAGE_W = 960, MESSAGE_H = 280, MESSAGE_BOTTOM = 100;
constexpr float MESSAGE_FONT = 54;
constexpr wh::Color MESSAGE_PLATE{0.13f, 0.2f, 0.28f, 0.96f};
// What the lessons say: the stages, the lines, the skin shop.
const char* const LESSON_TEXTS[] = {
    "Tap a stage to play it. Every stage of an open level can be played in any order.",
    "Clear three stages in a row, a column or a diagonal to win coins!",
    "You can afford a new look! Tap the palette at the top to dress up your letters.",
};
// The default canvas plane: 0.01 world units per pixel, an orthographic view of half-height
// 9.6 units looking at the origin, so world sprites and the UI line up.
constexpr float CAMERA_HALF_HEIGHT = 9.6f;
constexpr float FLYING_SCALE = 0.55f;  ///< of the icon's own 128 pixels
constexpr int FLYING_ORDER = 100;      ///< over the other world sprites
constexpr int FLYING_LAYER = 9;        ///< drawn by the particle camera only
constexpr float FLYING_DEPTH = 10;     ///< the particle camera draws over the scene's canvas

wh::Image* Stretched(const char* name, wh::Object* parent, const char* sprite, bool raycast) {
    return wh::UiFactory::CreateImage({.name = name,
                                       .parent = parent,
                                       .anchors = wh::UiAnchors::Stretch(),
                                       .sizeDelta = {0, 0},
                                       .sprite = sprite,
                                       .sliced = true,
                                       .raycastTarget = raycast});
}

// A button: its base image clicks; frame, star mark and word lie over it. The sprites are
// what it shows before the skin styles it.
StageButtonObject* BuildButton(wh::Object* grid, int cell) {
    wh::Button* b = wh::UiFactory::CreateButton({.name = wh::ListName("stageButtons", size_t(cell)),
                                                 .parent = grid,
                                                 .sizeDelta = {BUTTON_SIZE, BUTTON_SIZE},
                                                 .sprite = "skins/ui/stage_button.svg",
                                                 .sliced = true});
    wh::Object* o = b->GetObject();
    auto* s = o->AddComponent<StageButtonObject>();
    s->button = b->HandleAs<wh::Button>();
    s->buttonImage = o->GetComponent<wh::Image>()->HandleAs<wh::Image>();
    s->frameImage =
        Stretched("frameImage", o, "skins/ui/stage_frame.svg", false)->HandleAs<wh::Image>();
    s->themeText = wh::UiFactory::CreateText({.name = "themeText",
                                              .parent = o,
                                              .anchors = wh::UiAnchors::Stretch(),
                                              .sizeDelta = {0, 0},
                                              .fontSize = WORD_FONT,
                                              .wrap = false})
                       ->HandleAs<wh::Text>();
    // The mark takes its sprite's own size when shown; the scale makes that a corner badge.
    wh::Image* star = wh::UiFactory::CreateImage({.name = "starImage",
                                                  .parent = o,
                                                  .anchors = {{1, 1}, {1, 1}, {0.5f, 0.5f}},
                                                  .position = {-STAR_INSET, -STAR_INSET},
                                                  .sprite = "skins/ui/star.svg",
                                                  .nativeSize = true,
                                                  .raycastTarget = false});
    star->GetObject()->SetLocalScale({STAR_SCALE, STAR_SCALE, 1});
    s->starImage = star->HandleAs<wh::Image>();
    return s;
}

// The block panel template: base and frame, the title across the top, the 3×3 grid.
wh::Object* BuildBlock(wh::Object* parent) {
    wh::Object* root = wh::UiFactory::Create(
        {.name = "stageBlockTemplate", .parent = parent, .sizeDelta = {PANEL_WIDTH, PANEL_HEIGHT}});
    auto* block = root->AddComponent<StageBlockObject>();
    block->bgImage = Stretched("bgImage", root, "skins/ui/block.svg", false)->HandleAs<wh::Image>();
    block->frameImage =
        Stretched("frameImage", root, "skins/ui/block_frame.svg", false)->HandleAs<wh::Image>();
    block->stageText = wh::UiFactory::CreateText({.name = "stageText",
                                                  .parent = root,
                                                  .anchors = wh::UiAnchors::StretchTop(),
                                                  .sizeDelta = {0, TITLE_HEIGHT},
                                                  .fontSize = TITLE_FONT,
                                                  .wrap = false})
                           ->HandleAs<wh::Text>();
    wh::Object* grid = wh::UiFactory::Create({.name = "stageButtonGrid",
                                              .parent = root,
                                              .anchors = wh::UiAnchors::Top(),
                                              .position = {0, -TITLE_HEIGHT},
                                              .sizeDelta = {GRID_SIDE, GRID_SIDE}});
    auto* layout = grid->AddComponent<wh::GridLayout>();
    layout->SetColumns(3);
    layout->SetCellSize({BUTTON_SIZE, BUTTON_SIZE});
    layout->SetSpacing({BUTTON_GAP, BUTTON_GAP});
    for (int i = 0; i < StageBlockObject::BUTTON_COUNT; ++i)
        block->stageButtons[i] = BuildButton(grid, i)->HandleAs<StageButtonObject>();
    return root;
}

// A coin button of a passage: its base, frame, coin icon and the amount beside the icon.
template <class B>
ImageSetObject* BuildCoinButton(wh::Object* parent, const char* name, float x, const char* base,
                                wh::Handle<wh::Text>* amount) {
    wh::Image* image = wh::UiFactory::CreateImage({.name = name,
                                                   .parent = parent,
                                                   .position = {x, 0},
                                                   .sizeDelta = {COIN_BUTTON_W, COIN_BUTTON_H},
                                                   .sprite = base,
                                                   .sliced = true});
    wh::Object* o = image->GetObject();
    auto* set = o->AddComponent<ImageSetObject>();
    set->baseImage = image->HandleAs<wh::Image>();
    set->frameImage =
        Stretched("frameImage", o, "skins/ui/button_frame.svg", false)->HandleAs<wh::Image>();
    bool locked = !amount;
    wh::Image* icon =
        wh::UiFactory::CreateImage({.name = "iconImage",
                                    .parent = o,
                                    .position = {locked ? 0 : -COIN_BUTTON_W / 4, 0},
                                    .sizeDelta = {COIN_ICON, COIN_ICON},
                                    .sprite = locked ? "skins/ui/lock.svg" : "art/icons/coin.svg",
                                    .color = locked ? LOCKED_ICON : wh::Color::White(),
                                    .raycastTarget = false});
    set->objectGraphic = icon->HandleAs<wh::Graphic>();
    if (amount)
        *amount = wh::UiFactory::CreateText({.name = "coinText",
                                             .parent = o,
                                             .position = {COIN_BUTTON_W / 6, 0},
                                             .sizeDelta = {COIN_BUTTON_W / 2, COIN_BUTTON_H},
                                             .fontSize = COIN_FONT,
                                             .color = COIN_TEXT,
                                             .wrap = false})
                      ->HandleAs<wh::Text>();
    if constexpr (!std::is_same_v<B, void>) o->AddComponent<B>()->SetTargetGraphic(image);
    return set;
}

// The passage template: background and frame, the two coin buttons (the reward one over its
// placeholder), and the lock panel covering them.
wh::Object* BuildPassage(wh::Object* parent) {
    wh::Object* root = wh::UiFactory::Create({.name = "stageBlockLockTemplate",
                                              .parent = parent,
                                              .sizeDelta = {PANEL_WIDTH, PASSAGE_HEIGHT}});
    auto* lock = root->AddComponent<StageBlockLockObject>();
    lock->bgImage = wh::UiFactory::CreateImage({.name = "bgImage",
                                                .parent = root,
                                                .sizeDelta = {PANEL_WIDTH, PASSAGE_HEIGHT},
                                                .sprite = "skins/ui/passage.svg",
                                                .raycastTarget = false})
                        ->HandleAs<wh::Image>();
    lock->passageFrameImage =
        Stretched("passageFrameImage", root, "skins/ui/passage_frame.svg", false)
            ->HandleAs<wh::Image>();
    wh::Object* coins = wh::UiFactory::Create({.name = "coinButtonRoot",
                                               .parent = root,
                                               .anchors = wh::UiAnchors::Stretch(),
                                               .sizeDelta = {0, 0}});
    lock->coinButtonRoot = wh::RectTransform::Of(coins)->HandleAs<wh::RectTransform>();
    lock->freeCoinImage = BuildCoinButton<wh::Button>(coins, "freeCoinImage", -COIN_BUTTON_X,
                                                      "skins/ui/button.svg", &lock->freeCoinText)
                              ->HandleAs<ImageSetObject>();
    lock->rewardCoinLockImage = BuildCoinButton<void>(coins, "rewardCoinLockImage", COIN_BUTTON_X,
                                                      "skins/ui/button.svg", nullptr)
                                    ->HandleAs<ImageSetObject>();
    lock->rewardCoinLockImage->baseImage->SetColor(LOCKED_BASE);
    ImageSetObject* reward = BuildCoinButton<RewardButton>(
        coins, "rewardCoinImage", COIN_BUTTON_X, "skins/ui/button.svg", &lock->rewardCoinText);
    lock->rewardCoinImage = reward->HandleAs<ImageSetObject>();
    auto H = [lock](auto fn) {
        return [h = lock->HandleAs<StageBlockLockObject>(), fn] {
            if (h) (h.Get()->*fn)();
        };
    };
    lock->freeCoinImage->GetObject()->GetComponent<wh::Button>()->onClick.AddListener(
        H(&StageBlockLockObject::OnPressFreeCoin));
    auto* rb = reward->GetObject()->GetComponent<RewardButton>();
    rb->adTag = AdTag::RewardStageSelectCoin;
    rb->onClick.AddListener(H(&StageBlockLockObject::OnPressRewardCoin));
    wh::Image* panel = wh::UiFactory::CreateImage({.name = "lockBgImage",
                                                   .parent = root,
                                                   .sizeDelta = {LOCK_SIZE, LOCK_SIZE},
                                                   .sprite = "skins/ui/badge.svg"});
    lock->lockBgImage = panel->HandleAs<wh::Image>();
    lock->lockFrameImage =
        Stretched("lockFrameImage", panel->GetObject(), "skins/ui/badge_frame.svg", false)
            ->HandleAs<wh::Image>();
    lock->lockImage = wh::UiFactory::CreateImage({.name = "lockImage",
                                                  .parent = panel->GetObject(),
                                                  .anchors = wh::UiAnchors::Stretch(),
                                                  .sizeDelta = {-LOCK_INSET, -LOCK_INSET},
                                                  .sprite = "skins/ui/lock.svg",
                                                  .raycastTarget = false})
                          ->HandleAs<wh::Image>();
    return root;
}

// The full-screen scrolling list; its content stacks the panels from the top.
void BuildList(StageSelectManager* m, wh::Object* canvas) {
    wh::Image* view = wh::UiFactory::CreateImage({.name = "scrollRect",
                                                  .parent = canvas,
                                                  .anchors = wh::UiAnchors::Stretch(),
                                                  .sizeDelta = {0, 0},
                                                  .color = CLEAR});
    auto* scroll = view->GetObject()->AddComponent<wh::ScrollRect>();
    wh::Object* content = wh::UiFactory::Create({.name = "stageBlockParent",
                                                 .parent = view->GetObject(),
                                                 .anchors = wh::UiAnchors::StretchTop(),
                                                 .sizeDelta = {0, PANEL_HEIGHT}});
    // The controller stacks panels and passages, which differ in height.
    m->listTop = LIST_TOP;
    m->listGap = PANEL_GAP;
    scroll->SetViewport(wh::RectTransform::Of(view->GetObject()));
    scroll->SetContent(wh::RectTransform::Of(content));
    m->scrollRect = scroll->HandleAs<wh::ScrollRect>();
    m->stageBlockParent = wh::RectTransform::Of(content)->HandleAs<wh::RectTransform>();
}

// A round button of the skin's button look carrying an icon.
wh::Button* RoundButton(const char* name, wh::Object* parent, wh::UiAnchors anchors,
                        wh::Vec2 position, const char* icon, std::function<void()> click) {
    wh::Button* b = wh::UiFactory::CreateButton({.name = name,
                                                 .parent = parent,
                                                 .anchors = anchors,
                                                 .position = position,
                                                 .sizeDelta = {HEADER_BUTTON, HEADER_BUTTON},
                                                 .sprite = "art/ui/circle.svg",
                                                 .onClick = std::move(click)});
    wh::Image* iconImage = wh::UiFactory::CreateImage({.name = "iconImage",
                                                       .parent = b->GetObject(),
                                                       .sizeDelta = {HEADER_ICON, HEADER_ICON},
                                                       .sprite = icon,
                                                       .raycastTarget = false});
    auto* skin = b->GetObject()->AddComponent<SkinButtonObject>();
    skin->bgImage = b->GetObject()->GetComponent<wh::Image>()->HandleAs<wh::Image>();
    skin->iconImage = iconImage->HandleAs<wh::Image>();
    return b;
}

// The new-skin badge on the button's top-right corner, pulsing (on real time, so it goes on
// pulsing while a lesson stops the game clock) while it shows.
void BuildBadge(StageSelectManager* m, wh::Object* button) {
    wh::Image* badge = wh::UiFactory::CreateImage({.name = "newSkinObject",
                                                   .parent = button,
                                                   .anchors = wh::UiAnchors::At({1, 1}),
                                                   .position = {-BADGE_INSET, -BADGE_INSET},
                                                   .sizeDelta = {BADGE_SIZE, BADGE_SIZE},
                                                   .sprite = "art/ui/circle.svg",
                                                   .color = BADGE_COLOR,
                                                   .raycastTarget = false});
    badge->GetObject()->GetComponent<wh::RectTransform>()->SetPivot({0.5f, 0.5f});
    wh::UiFactory::CreateText({.name = "newSkinText",
                               .parent = badge->GetObject(),
                               .anchors = wh::UiAnchors::Stretch(),
                               .sizeDelta = {0, 0},
                               .text = "!",
                               .fontSize = BADGE_SIZE * 0.8f,
                               .wrap = false});
    wh::Runtime::Get().BeginBuild();
    auto* tween = badge->GetObject()->AddComponent<TweenUI>();
    tween->autoPlay = false;
    tween->loop = true;
    tween->isRealtime = true;
    tween->tweenParams = {{TweenType::Scale, BADGE_PULSE, BADGE_PULSE_SECONDS, wh::Ease::OutQuad},
                          {TweenType::Scale, 1, BADGE_PULSE_SECONDS, wh::Ease::InQuad}};
    wh::Runtime::Get().EndBuild();
    m->newSkinObject = badge->GetObject()->GetHandle();
    m->newSkinTween = tween->HandleAs<TweenUI>();
}

// The header across the top: the menu's place at the left end, coins and stars in the
// middle, the skin-select button with its badge at the right end.
void BuildHeader(StageSelectManager* m, wh::Object* canvas) {
    CounterHeader h = BuildCounterHeader(canvas, {.height = HEADER_HEIGHT, .counterX = COUNTER_X});
    // The numbers take the skin's label colour.
    h.coinText->GetObject()->AddComponent<SkinLabelObject>();
    h.starText->GetObject()->AddComponent<SkinLabelObject>();
    // The settings menu's button at the left end.
    BuildFolderMenu(wh::UiFactory::Create({.name = "menuRoot",
                                           .parent = h.header,
                                           .anchors = wh::UiAnchors::Left(),
                                           .position = {HEADER_MARGIN, 0},
                                           .sizeDelta = {HEADER_BUTTON, HEADER_BUTTON}}));
    wh::Button* skins =
        RoundButton("OnPressSkinSelect", h.header, wh::UiAnchors::Right(), {-HEADER_MARGIN, 0},
                    "art/icons/palette.svg", [h = m->HandleAs<StageSelectManager>()] {
                        if (h) h->OnPressSkinSelect();
                    });
    BuildBadge(m, skins->GetObject());
    m->coinCounter = h.counter->HandleAs<CoinCounter>();
    m->coinParticleTarget = h.coinIcon->GetHandle();
    m->starParticleTarget = h.starIcon->GetHandle();
}

wh::Object* BuildFlyingItem(wh::Object* parent, const char* name, const char* sprite) {
    wh::Object* o = wh::Object::Create(name, parent);
    o->SetLocalScale({FLYING_SCALE, FLYING_SCALE, 1});
    auto* display = o->AddComponent<wh::SpriteRenderer>();
    std::string error;
    if (auto s = wh::Assets::LoadSprite(sprite, error))
        display->SetSprite(*s);
    else
        wh::Log::Error("flying {}: {}", name, error);
    display->SetSortingOrder(FLYING_ORDER);
    display->SetLayer(FLYING_LAYER);
    o->AddComponent<CoinParticleItem>();
    return o;
}

// The flying coins and stars: an orthographic camera over the canvas plane, a root and an
// idle template for each kind, and the effect that pools copies of the templates.
void BuildParticles(StageSelectManager* m) {
    wh::Runtime& rt = wh::Runtime::Get();
    wh::Object* camObj = wh::Object::Create("particleCamera");
    camObj->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<wh::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(CAMERA_HALF_HEIGHT);
    cam->SetClearFlags(wh::CameraClear::DepthOnly);  // the skin's background shows behind
    cam->SetDepth(FLYING_DEPTH);                     // coins fly over the panels, up to the header
    cam->SetCullingMask(1u << FLYING_LAYER);
    wh::Object* coinRoot = wh::Object::Create("coinRoot");
    wh::Object* starRoot = wh::Object::Create("starRoot");
    wh::Object* coinTpl = rt.Instantiate("coinParticleItem", coinRoot);
    wh::Object* starTpl = rt.Instantiate("starParticleItem", starRoot);
    coinTpl->SetActive(false);
    starTpl->SetActive(false);
    rt.BeginBuild();
    auto* p = wh::Object::Create("coinParticle")->AddComponent<CoinParticle>();
    p->coinTemplate = coinTpl->GetComponent<CoinParticleItem>()->HandleAs<CoinParticleItem>();
    p->starTemplate = starTpl->GetComponent<CoinParticleItem>()->HandleAs<CoinParticleItem>();
    p->coinRoot = coinRoot->GetHandle();
    p->starRoot = starRoot->GetHandle();
    rt.EndBuild();
    m->coinParticle = p->HandleAs<CoinParticle>();
}

// A pointing finger: placing the holder's pivot points the finger there (its tip `reach`
// pixels below); the image inside bobs towards the tip on real time while the overlay shows.
wh::RectTransform* BuildFinger(const char* name, wh::Object* parent, wh::UiAnchors anchors,
                               wh::Vec2 position, float scale, float degrees, float reach) {
    wh::Object* holder = wh::UiFactory::Create({.name = name,
                                                .parent = parent,
                                                .anchors = anchors,
                                                .position = position,
                                                .sizeDelta = {FINGER_W * scale, FINGER_H * scale}});
    auto* rect = wh::RectTransform::Of(holder);
    // The pivot lies `reach` pixels above the tip, so the finger points just below it.
    rect->SetPivot({FINGER_TIP_X, 1 + reach / (FINGER_H * scale)});
    holder->SetLocalRotation(wh::Quat::FromEuler({0, 0, degrees}));
    wh::Image* image = wh::UiFactory::CreateImage({.name = "fingerImage",
                                                   .parent = holder,
                                                   .anchors = wh::UiAnchors::Stretch(),
                                                   .sizeDelta = {0, 0},
                                                   .sprite = "art/icons/finger.svg",
                                                   .raycastTarget = false});
    wh::Runtime::Get().BeginBuild();
    auto* bob = image->GetObject()->AddComponent<TweenUI>();
    bob->autoPlay = false;
    bob->loop = true;
    bob->isRealtime = true;
    bob->tweenParams = {
        {TweenType::MoveVertical, -FINGER_BOB * scale, FINGER_BOB_SECONDS, wh::Ease::OutQuad},
        {TweenType::MoveVertical, FINGER_BOB * scale, FINGER_BOB_SECONDS, wh::Ease::InQuad}};
    wh::Runtime::Get().EndBuild();
    return rect;
}

// Holes in the dimming the shape of a stage button, each with a bright ring around it.
void BuildCutouts(StageSelectManager* m, wh::Object* root, wh::Image* dim) {
    for (int i = 0; i < CUTOUT_COUNT; ++i) {
        wh::Image* hole = wh::UiFactory::CreateImage({.name = wh::ListName("tutorialCutouts", i),
                                                      .parent = root,
                                                      .sizeDelta = {CUTOUT_SIZE, CUTOUT_SIZE},
                                                      .sprite = "skins/ui/stage_button.svg",
                                                      .color = CLEAR,
                                                      .sliced = true,
                                                      .raycastTarget = false});
        Stretched("ring", hole->GetObject(), "skins/ui/stage_frame.svg", false)
            ->SetColor(CUTOUT_RING);
        auto* cut = hole->GetObject()->AddComponent<wh::CutOut>();
        cut->SetOverlay(dim);
        m->tutorialCutouts.push_back(cut->HandleAs<wh::CutOut>());
    }
}

// The lessons' overlay: a fading group over everything that dims the screen and catches
// input (except through its holes), the message on a plate at the bottom, the two fingers
// and the line marker. Hidden by the set-up unless a lesson starts.
void BuildTutorial(StageSelectManager* m) {
    wh::Object* canvas = wh::UiFactory::CreateCanvas("tutorialCanvas", TUTORIAL_ORDER);
    m->tutorialCanvas = canvas->AddComponent<wh::CanvasGroup>()->HandleAs<wh::CanvasGroup>();
    wh::Image* dim = wh::UiFactory::CreateImage({.name = "tutorialDim",
                                                 .parent = canvas,
                                                 .anchors = wh::UiAnchors::Stretch(),
                                                 .sizeDelta = {0, 0},
                                                 .color = TUTORIAL_DIM});
    BuildCutouts(m, canvas, dim);
    wh::Image* line = wh::UiFactory::CreateImage({.name = "tutorialBingoLine",
                                                  .parent = canvas,
                                                  .sizeDelta = {LINE_LENGTH, LINE_THICKNESS},
                                                  .sprite = "art/ui/line_marker.svg",
                                                  .color = LINE_COLOR,
                                                  .sliced = true,
                                                  .raycastTarget = false});
    m->tutorialBingoLine = wh::RectTransform::Of(line->GetObject())->HandleAs<wh::RectTransform>();
    m->tutorialFinger =
        BuildFinger("tutorialFinger", canvas, wh::UiAnchors::Center(), {}, 1, 0, FINGER_REACH)
            ->HandleAs<wh::RectTransform>();
    // Under the skin-select button, leaning left so that it stays on screen.
    m->tutorialFingerBig = BuildFinger("tutorialFingerBig", canvas, wh::UiAnchors::TopRight(),
                                       {-(HEADER_MARGIN + HEADER_BUTTON / 2), -HEADER_HEIGHT},
                                       FINGER_BIG_SCALE, -25, 0)
                               ->HandleAs<wh::RectTransform>();
    wh::Image* plate = wh::UiFactory::CreateImage({.name = "tutorialMessage",
                                                   .parent = canvas,
                                                   .anchors = wh::UiAnchors::Bottom(),
                                                   .position = {0, MESSAGE_BOTTOM},
                                                   .sizeDelta = {MESSAGE_W, MESSAGE_H},
                                                   .sprite = "art/ui/panel.svg",
                                                   .color = MESSAGE_PLATE,
                                                   .sliced = true,
                                                   .raycastTarget = false});
    m->tutorialText = wh::UiFactory::CreateText({.name = "tutorialText",
                                                 .parent = plate->GetObject(),
                                                 .anchors = wh::UiAnchors::Stretch(),
                                                 .sizeDelta = {-80, -40},
                                                 .fontSize = MESSAGE_FONT})
                          ->HandleAs<wh::Text>();
    m->tutorialTextStrs.assign(std::begin(LESSON_TEXTS), std::end(LESSON_TEXTS));
}

}  // namespace

void RegisterStageSelectTemplates(wh::Runtime& rt) {
    rt.RegisterTemplate("stageBlockTemplate", BuildBlock);
    rt.RegisterTemplate("stageBlockLockTemplate", BuildPassage);
    rt.RegisterTemplate("coinParticleItem", [](wh::Object* parent) {
        return BuildFlyingItem(parent, "coinParticleItem", "art/icons/coin.svg");
    });
    rt.RegisterTemplate("starParticleItem", [](wh::Object* parent) {
        return BuildFlyingItem(parent, "starParticleItem", "art/icons/star.svg");
    });
}

void BuildStageSelectScene(wh::Scene&) {
    wh::Runtime& rt = wh::Runtime::Get();
    if (!rt.HasTemplate("stageBlockTemplate")) RegisterStageSelectTemplates(rt);
    wh::Object* canvas = wh::UiFactory::CreateCanvas("StageSelectCanvas");
    auto* m = wh::Object::Create("StageSelectManager")->AddComponent<StageSelectManager>();
    m->stageList = rt.LoadResource<StageListData>("StageListData");
    const SkinCatalogues& skins = Skins();
    m->skinDataList = &skins.skins;
    m->fontSkinDataList = &skins.fontSkins;
    m->decalDataList = &skins.decals;
    BuildList(m, canvas);
    BuildHeader(m, canvas);
    BuildParticles(m);
    BuildTutorial(m);
    wh::Object* tpl = rt.Instantiate("stageBlockTemplate", canvas);
    tpl->SetActive(false);
    m->stageBlockTemplate = tpl->GetComponent<StageBlockObject>()->HandleAs<StageBlockObject>();
    wh::Object* passage = rt.Instantiate("stageBlockLockTemplate", canvas);
    passage->SetActive(false);
    m->stageBlockLockTemplate =
        passage->GetComponent<StageBlockLockObject>()->HandleAs<StageBlockLockObject>();
}

}  // namespace wordhook
