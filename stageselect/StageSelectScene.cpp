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
#include "stageselect/StageSelectSceneLayout.h"
#include "ui/FolderMenu.h"
#include "ui/TweenUI.h"

#include <functional>
#include <iterator>
#include <type_traits>

namespace wordhook {
namespace {

constexpr float BADGE_PULSE = 1.2f;  ///< the badge grows to this and back, looping
constexpr float BADGE_PULSE_SECONDS = 0.4f;
// The lessons' overlay, above the list, the header and the flying coins.
constexpr int TUTORIAL_ORDER = 20;
constexpr int CUTOUT_COUNT = 3;
constexpr float FINGER_BOB_SECONDS = 0.3f;
// What the lessons say: the stages, the lines, the skin shop.
const char* const LESSON_TEXTS[] = {
    "Tap a stage to play it. Every stage of an open level can be played in any order.",
    "Clear three stages in a row, a column or a diagonal to win coins!",
    "You can afford a new look! Tap the palette at the top to dress up your letters.",
};
// The default canvas plane: 0.01 world units per pixel, an orthographic view of half-height
// 9.6 units looking at the origin, so world sprites and the UI line up.
constexpr float CAMERA_HALF_HEIGHT = 9.6f;
constexpr int FLYING_ORDER = 100;   ///< over the other world sprites
constexpr int FLYING_LAYER = 9;     ///< drawn by the particle camera only
constexpr float FLYING_DEPTH = 10;  ///< the particle camera draws over the scene's canvas

using Layout = StageSelectSceneLayout;

// The table's entry `def` as the element `name` under `parent`.
wh::Object* Create(wh::UiElementDef def, std::string name, wh::Object* parent) {
    def.name = std::move(name), def.parent = parent;
    return wh::UiFactory::Create(def);
}

wh::Image* Create(wh::ImageDef def, std::string name, wh::Object* parent) {
    def.name = std::move(name), def.parent = parent;
    return wh::UiFactory::CreateImage(def);
}

wh::Text* Create(wh::TextDef def, std::string name, wh::Object* parent) {
    def.name = std::move(name), def.parent = parent;
    return wh::UiFactory::CreateText(def);
}

// A button: its base image clicks; frame, star mark and word lie over it. The sprites are
// what it shows before the skin styles it.
StageButtonObject* BuildButton(wh::Object* grid, int cell, const Layout& layout) {
    wh::ButtonDef def = layout.stageButton;
    def.name = wh::ListName("stageButtons", size_t(cell)), def.parent = grid;
    wh::Button* b = wh::UiFactory::CreateButton(def);
    wh::Object* o = b->GetObject();
    auto* s = o->AddComponent<StageButtonObject>();
    s->button = b->HandleAs<wh::Button>();
    s->buttonImage = o->GetComponent<wh::Image>()->HandleAs<wh::Image>();
    s->frameImage = Create(layout.stageButtonFrame, "frameImage", o)->HandleAs<wh::Image>();
    s->themeText = Create(layout.stageButtonWord, "themeText", o)->HandleAs<wh::Text>();
    // The mark takes its sprite's own size when shown; the scale makes that a corner badge.
    wh::Image* star = Create(layout.stageButtonStar, "starImage", o);
    star->GetObject()->SetLocalScale({layout.starScale, layout.starScale, 1});
    s->starImage = star->HandleAs<wh::Image>();
    return s;
}

// The block panel template: base and frame, the title across the top, the 3×3 grid.
wh::Object* BuildBlock(wh::Object* parent, const Layout& layout) {
    wh::Object* root = Create(layout.block, "stageBlockTemplate", parent);
    auto* block = root->AddComponent<StageBlockObject>();
    block->bgImage = Create(layout.blockBase, "bgImage", root)->HandleAs<wh::Image>();
    block->frameImage = Create(layout.blockFrame, "frameImage", root)->HandleAs<wh::Image>();
    block->stageText = Create(layout.blockTitle, "stageText", root)->HandleAs<wh::Text>();
    wh::Object* grid = Create(layout.buttonGrid, "stageButtonGrid", root);
    auto* cells = grid->AddComponent<wh::GridLayout>();
    cells->SetColumns(3);
    cells->SetCellSize(layout.stageButton.sizeDelta);
    cells->SetSpacing(layout.buttonSpacing);
    for (int i = 0; i < StageBlockObject::BUTTON_COUNT; ++i)
        block->stageButtons[i] = BuildButton(grid, i, layout)->HandleAs<StageButtonObject>();
    return root;
}

// A coin button of a passage: its base, frame, coin icon and the amount beside the icon.
template <class B>
ImageSetObject* BuildCoinButton(wh::Object* parent, const char* name, const wh::ImageDef& base,
                                const Layout& layout, wh::Handle<wh::Text>* amount) {
    wh::Image* image = Create(base, name, parent);
    wh::Object* o = image->GetObject();
    auto* set = o->AddComponent<ImageSetObject>();
    set->baseImage = image->HandleAs<wh::Image>();
    set->frameImage = Create(layout.coinButtonFrame, "frameImage", o)->HandleAs<wh::Image>();
    bool locked = !amount;
    wh::Image* icon = Create(locked ? layout.lockIcon : layout.coinIcon, "iconImage", o);
    set->objectGraphic = icon->HandleAs<wh::Graphic>();
    if (amount) *amount = Create(layout.coinText, "coinText", o)->HandleAs<wh::Text>();
    if constexpr (!std::is_same_v<B, void>) o->AddComponent<B>()->SetTargetGraphic(image);
    return set;
}

// The passage template: background and frame, the two coin buttons (the reward one over its
// placeholder), and the lock panel covering them.
wh::Object* BuildPassage(wh::Object* parent, const Layout& layout) {
    wh::Object* root = Create(layout.passage, "stageBlockLockTemplate", parent);
    auto* lock = root->AddComponent<StageBlockLockObject>();
    lock->bgImage = Create(layout.passageBase, "bgImage", root)->HandleAs<wh::Image>();
    lock->passageFrameImage =
        Create(layout.passageFrame, "passageFrameImage", root)->HandleAs<wh::Image>();
    wh::Object* coins = Create(layout.coinButtonRoot, "coinButtonRoot", root);
    lock->coinButtonRoot = wh::RectTransform::Of(coins)->HandleAs<wh::RectTransform>();
    lock->freeCoinImage = BuildCoinButton<wh::Button>(coins, "freeCoinImage", layout.freeCoinButton,
                                                      layout, &lock->freeCoinText)
                              ->HandleAs<ImageSetObject>();
    lock->rewardCoinLockImage = BuildCoinButton<void>(coins, "rewardCoinLockImage",
                                                      layout.rewardCoinLockButton, layout, nullptr)
                                    ->HandleAs<ImageSetObject>();
    ImageSetObject* reward = BuildCoinButton<RewardButton>(
        coins, "rewardCoinImage", layout.rewardCoinButton, layout, &lock->rewardCoinText);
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
    wh::Image* panel = Create(layout.lockPanel, "lockBgImage", root);
    lock->lockBgImage = panel->HandleAs<wh::Image>();
    lock->lockFrameImage =
        Create(layout.lockPanelFrame, "lockFrameImage", panel->GetObject())->HandleAs<wh::Image>();
    lock->lockImage =
        Create(layout.lockImage, "lockImage", panel->GetObject())->HandleAs<wh::Image>();
    return root;
}

// The full-screen scrolling list; its content stacks the panels from the top.
void BuildList(StageSelectManager* m, wh::Object* canvas, const Layout& layout) {
    wh::Image* view = Create(layout.scrollRect, "scrollRect", canvas);
    auto* scroll = view->GetObject()->AddComponent<wh::ScrollRect>();
    wh::Object* content = Create(layout.stageBlockParent, "stageBlockParent", view->GetObject());
    // The controller stacks panels and passages, which differ in height.
    m->listTop = layout.listTop;
    m->listGap = layout.listGap;
    scroll->SetViewport(wh::RectTransform::Of(view->GetObject()));
    scroll->SetContent(wh::RectTransform::Of(content));
    m->scrollRect = scroll->HandleAs<wh::ScrollRect>();
    m->stageBlockParent = wh::RectTransform::Of(content)->HandleAs<wh::RectTransform>();
}

// The skin-select button: a round button of the skin's button look carrying its icon.
wh::Button* SkinSelectButton(StageSelectManager* m, wh::Object* parent, const Layout& layout) {
    wh::ButtonDef def = layout.skinSelectButton;
    def.name = "OnPressSkinSelect", def.parent = parent;
    def.onClick = [h = m->HandleAs<StageSelectManager>()] {
        if (h) h->OnPressSkinSelect();
    };
    wh::Button* b = wh::UiFactory::CreateButton(def);
    wh::Image* iconImage = Create(layout.skinSelectIcon, "iconImage", b->GetObject());
    auto* skin = b->GetObject()->AddComponent<SkinButtonObject>();
    skin->bgImage = b->GetObject()->GetComponent<wh::Image>()->HandleAs<wh::Image>();
    skin->iconImage = iconImage->HandleAs<wh::Image>();
    return b;
}

// The new-skin badge on the button's top-right corner, pulsing (on real time, so it goes on
// pulsing while a lesson stops the game clock) while it shows.
void BuildBadge(StageSelectManager* m, wh::Object* button, const Layout& layout) {
    wh::Image* badge = Create(layout.newSkinBadge, "newSkinObject", button);
    wh::TextDef mark = layout.newSkinText;
    mark.name = "newSkinText", mark.parent = badge->GetObject(), mark.text = "!";
    wh::UiFactory::CreateText(mark);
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
void BuildHeader(StageSelectManager* m, wh::Object* canvas, const Layout& layout) {
    CounterHeader h = BuildCounterHeader(canvas, layout.header);
    // The strip and its numbers take the skin's panel look: the skin's label colour, meant
    // for its background, would vanish on a plate of another colour.
    SkinPlateObject::Attach(h.plate, {h.coinText, h.starText});
    BuildBadge(m, SkinSelectButton(m, h.header, layout)->GetObject(), layout);
    // The settings menu's button at the left end, last of the strip: the open menu's
    // backdrop lies over every other element of it and takes their presses.
    wh::Object* menuRoot = Create(layout.menuRoot, "menuRoot", h.header);
    BuildFolderMenu(menuRoot);
    menuRoot->SetSiblingIndex(int(h.header->ChildCount()) - 1);
    m->coinCounter = h.counter->HandleAs<CoinCounter>();
    m->coinParticleTarget = h.coinIcon->GetHandle();
    m->starParticleTarget = h.starIcon->GetHandle();
}

wh::Object* BuildFlyingItem(wh::Object* parent, const char* name, const char* sprite,
                            const Layout& layout) {
    wh::Object* o = wh::Object::Create(name, parent);
    o->SetLocalScale({layout.flyingScale, layout.flyingScale, 1});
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
wh::RectTransform* BuildFinger(const char* name, wh::Object* parent, const LessonFingerDef& def,
                               const Layout& layout) {
    wh::Vec2 size = layout.fingerSize * def.scale;
    wh::Object* holder = wh::UiFactory::Create({.name = name,
                                                .parent = parent,
                                                .anchors = wh::UiAnchors::At(def.anchor),
                                                .position = def.position,
                                                .sizeDelta = size});
    auto* rect = wh::RectTransform::Of(holder);
    // The pivot lies `reach` pixels above the tip, so the finger points just below it.
    rect->SetPivot({layout.fingerTipX, 1 + def.reach / size.y});
    holder->SetLocalRotation(wh::Quat::FromEuler({0, 0, def.degrees}));
    wh::Image* image = Create(layout.finger, "fingerImage", holder);
    float bob = layout.fingerBob * def.scale;
    wh::Runtime::Get().BeginBuild();
    auto* tween = image->GetObject()->AddComponent<TweenUI>();
    tween->autoPlay = false;
    tween->loop = true;
    tween->isRealtime = true;
    tween->tweenParams = {{TweenType::MoveVertical, -bob, FINGER_BOB_SECONDS, wh::Ease::OutQuad},
                          {TweenType::MoveVertical, bob, FINGER_BOB_SECONDS, wh::Ease::InQuad}};
    wh::Runtime::Get().EndBuild();
    return rect;
}

// Holes in the dimming the shape of a stage button, each with a bright ring around it.
void BuildCutouts(StageSelectManager* m, wh::Object* root, wh::Image* dim, const Layout& layout) {
    for (int i = 0; i < CUTOUT_COUNT; ++i) {
        wh::Image* hole = Create(layout.tutorialCutout, wh::ListName("tutorialCutouts", i), root);
        Create(layout.tutorialCutoutRing, "ring", hole->GetObject());
        auto* cut = hole->GetObject()->AddComponent<wh::CutOut>();
        cut->SetOverlay(dim);
        m->tutorialCutouts.push_back(cut->HandleAs<wh::CutOut>());
    }
}

// The lessons' overlay: a fading group over everything that dims the screen and catches
// input (except through its holes), the message on a plate at the bottom, the two fingers
// and the line marker. Hidden by the set-up unless a lesson starts.
void BuildTutorial(StageSelectManager* m, const Layout& layout) {
    wh::Object* canvas = wh::UiFactory::CreateCanvas("tutorialCanvas", TUTORIAL_ORDER);
    m->tutorialCanvas = canvas->AddComponent<wh::CanvasGroup>()->HandleAs<wh::CanvasGroup>();
    wh::Image* dim = Create(layout.tutorialDim, "tutorialDim", canvas);
    BuildCutouts(m, canvas, dim, layout);
    wh::Image* line = Create(layout.tutorialBingoLine, "tutorialBingoLine", canvas);
    m->tutorialBingoLine = wh::RectTransform::Of(line->GetObject())->HandleAs<wh::RectTransform>();
    m->tutorialFinger = BuildFinger("tutorialFinger", canvas, layout.tutorialFinger, layout)
                            ->HandleAs<wh::RectTransform>();
    m->tutorialFingerBig =
        BuildFinger("tutorialFingerBig", canvas, layout.tutorialFingerBig, layout)
            ->HandleAs<wh::RectTransform>();
    wh::Image* plate = Create(layout.tutorialMessage, "tutorialMessage", canvas);
    m->tutorialText =
        Create(layout.tutorialText, "tutorialText", plate->GetObject())->HandleAs<wh::Text>();
    m->tutorialTextStrs.assign(std::begin(LESSON_TEXTS), std::end(LESSON_TEXTS));
}

}  // namespace

void RegisterStageSelectTemplates(wh::Runtime& rt) {
    const Layout& layout = Layout::Portrait();
    rt.RegisterTemplate("stageBlockTemplate",
                        [&layout](wh::Object* parent) { return BuildBlock(parent, layout); });
    rt.RegisterTemplate("stageBlockLockTemplate",
                        [&layout](wh::Object* parent) { return BuildPassage(parent, layout); });
    rt.RegisterTemplate("coinParticleItem", [&layout](wh::Object* parent) {
        return BuildFlyingItem(parent, "coinParticleItem", "art/icons/coin.svg", layout);
    });
    rt.RegisterTemplate("starParticleItem", [&layout](wh::Object* parent) {
        return BuildFlyingItem(parent, "starParticleItem", "art/icons/star.svg", layout);
    });
}

void BuildStageSelectScene(wh::Scene&) {
    wh::Runtime& rt = wh::Runtime::Get();
    if (!rt.HasTemplate("stageBlockTemplate")) RegisterStageSelectTemplates(rt);
    const Layout& layout = Layout::Portrait();
    wh::Object* canvas = wh::UiFactory::CreateCanvas("StageSelectCanvas");
    auto* m = wh::Object::Create("StageSelectManager")->AddComponent<StageSelectManager>();
    m->stageList = rt.LoadResource<StageListData>("StageListData");
    const SkinCatalogues& skins = Skins();
    m->skinDataList = &skins.skins;
    m->fontSkinDataList = &skins.fontSkins;
    m->decalDataList = &skins.decals;
    BuildList(m, canvas, layout);
    BuildHeader(m, canvas, layout);
    BuildParticles(m);
    BuildTutorial(m, layout);
    wh::Object* tpl = rt.Instantiate("stageBlockTemplate", canvas);
    tpl->SetActive(false);
    m->stageBlockTemplate = tpl->GetComponent<StageBlockObject>()->HandleAs<StageBlockObject>();
    wh::Object* passage = rt.Instantiate("stageBlockLockTemplate", canvas);
    passage->SetActive(false);
    m->stageBlockLockTemplate =
        passage->GetComponent<StageBlockLockObject>()->HandleAs<StageBlockLockObject>();
}

}  // namespace wordhook
