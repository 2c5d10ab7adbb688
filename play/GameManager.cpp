#include "play/GameManager.h"

#include "analytics/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/AlphabetObject.h"
#include "play/HookObject.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"
#include "play/PlayTutorial.h"
#include "play/StarObject.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"
#include "skins/SpriteColorGroup.h"
#include "sound/GameSounds.h"
#include "ui/DEBUG_HookType.h"
#include "ui/MyExtensions.h"

#include <fmt/format.h>

namespace wordhook {

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    instance_ = HandleAs<GameManager>();
    // From now until the controller goes, the field's parts reach it through the field.
    field.listeners = {[this](PanelObject* panel) { CreateCurrentObject(panel); },
                       [this] { FailStage(); }};
}

void GameManager::OnEnable() {
    gestureListener_ = wh::Input::AddGestureHandler(*this, *this);
}

void GameManager::Start() {
    // Without its catalogue (a controller made outside the play scene) there is no stage to set up.
    if (!stageListData) {
        wh::Log::Warning("play: the controller has no stage catalogue; no stage is set up");
        return;
    }
    SetUp();
}

void GameManager::OnDisable() {
    // The scene ends (or the controller is switched off) with a piece held: it goes back to
    // the tray rather than staying half-held.
    DropCurrentAlphabet();
    wh::Input::RemoveGestureListener(gestureListener_);
    gestureListener_ = 0;
}

void GameManager::OnDestroy() {
    field.listeners = {};
    if (instance_.Get() == this || !instance_.Live()) instance_.Reset();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused) DropCurrentAlphabet();
}

// ---------------------------------------------------------------- set-up

void GameManager::SetUp() {
    PlayerRecord::ResetBingoFlag();  // no bingo result is pending while a stage is played
    ChooseStage();
    BuildStructure();
    ApplySkinLook();
    CountStart();
    MakePanels();
    ShowStartScreens();
}

void GameManager::ChooseStage() {
    if (stageListData) stageData = PlayField::StageFor(*stageListData, StageID);
    if (!stageData) {
        // The driver and the stage select check ids; an id from elsewhere plays the default.
        wh::Log::Error("play: no stage {} in the catalogue; playing the default stage", StageID);
        static const StageData none;
        stageData = stageListData ? &stageListData->currentStageData : &none;
    }
    theme = wh::ToUpper(stageData->theme, wh::DeviceLanguage());
}

void GameManager::BuildStructure() {
    // The switch's choice is applied before the hooks are collected, so the check and the
    // lesson see its one structure and nothing of the stage's.
    if (DEBUG_HookType* debug = debugHookType.Get()) {
        debug->SetUp();
        field.CollectHooks();
    } else {
        field.BuildStructure(stageData->hookTemplate);
    }
    auto& rt = wh::Runtime::Get();
    bool starOpen = StageID < 0 || !PlayerRecord::IsStarEarnedStage(StageID);
    if (!stageData->starTemplate.empty() && starOpen)
        if (wh::Object* star = rt.Instantiate(stageData->starTemplate))
            if (auto* s = star->GetComponent<StarObject>()) starObject = s->HandleAs<StarObject>();
}

void GameManager::ApplySkinLook() {
    if (!skinDataList) return;
    skinData = skinDataList->GetCurrentSkinData();
    if (!skinData) return;
    skinData->Initialize();  // the background, and every skin component (the hooks too)
    if (fontSkinDataList) fontSkinData = fontSkinDataList->GetCurrentData();
    if (fontDecalDataList) fontDecalData = fontDecalDataList->GetCurrentData();
    if (panelManager) panelManager->Initialize(*skinData);
    const SkinData& s = *skinData;
    if (screenEffectVolume)
        screenEffectVolume->SetProfile(
            std::make_shared<wh::PostProcessProfile>(s.screenEffectProfile));
    if (touchCountText) touchCountText->SetColor(s.countTextColor);
    s.clearLabel.Apply(clearLabelBgImage.Get(), clearLabelImage.Get(), nullptr);
    if (clearNextImage) clearNextImage->SetSprite(s.clearNextSprite);
    if (clearBgImage) clearBgImage->SetColor(s.clearBgColor);
    s.failedLabel.Apply(failedLabelBgImage.Get(), failedLabelImage.Get(), nullptr);
    if (failedRetryImage) failedRetryImage->SetSprite(s.failedRetrySprite);
    if (failedContinueImage) failedContinueImage->SetSprite(s.failedContinueSprite);
    if (failedBgImage) failedBgImage->SetColor(s.failedBgColor);
    wh::RenderSettings::SetAmbientColor(s.ambientColor);
    if (mainLight) {
        mainLight->SetColor(s.lightColor);
        mainLight->SetIntensity(s.lightIntensity);
    }
}

void GameManager::CountStart() {
    PlayerRecord::SetTotalStartCount(
        PlayerRecord::SaturatingAdd(PlayerRecord::TotalStartCount(), 1));
    AnalyticsManager::LogStageEvent(AnalyticsManager::StageEvent::Start, StageID);
}

void GameManager::MakePanels() {
    if (fontSetData) alphabetTemplates = fontSetData->alphabetTemplates;
    FontSetData set{alphabetTemplates};
    // Characters without a template (spaces inside the word, punctuation) get no panel.
    for (const std::string& id : set.PanelLetters(theme, wh::DeviceLanguage())) {
        if (panelManager) panelManager->Add(id);
        ++panelNum;
    }
    if (panelManager) panelManager->Refresh();
    ShowCounter();
}

void GameManager::ShowStartScreens() {
    MyExtensions::Hide(clearCanvas.Get());
    MyExtensions::Hide(failedCanvas.Get());
    if (clearParticle) clearParticle->SetActive(false);
    countdown.clearCount = Const::CLEAR_COUNT_TIME;
    ShowCountdown();
    SetUpTutorial();
    // Leaving a stage for the stage select is offered once there is something to go back to.
    if (PlayerRecord::GetClearedCount() == 0 && exitButton)
        exitButton->GetObject()->SetActive(false);
}

// ---------------------------------------------------------------- points

wh::Vec2 GameManager::GetMouseScreenPoint() const {
    // The first touch; once it has lifted, where it left (a release is tested against the tray).
    return wh::Input::PointerPosition();
}

wh::Vec3 GameManager::GetMouseWorldPoint() const {
    wh::Camera* cam = targetCamera.Get();
    if (!cam) return {};
    // The camera sits on negative z looking along +z: the point on z = 0 under the finger.
    return cam->ScreenToWorldPoint(GetMouseScreenPoint(), 0);
}

std::string GameManager::StageIdText() const {
    return AnalyticsManager::StageIdText(StageID);
}

// ---------------------------------------------------------------- the held piece

void GameManager::CreateCurrentObject(PanelObject* panel) {
    if (currentObject || !panel || !Playing()) return;
    const FontSetData::Entry* tpl = FindTemplate(panel->Id());
    if (!tpl) return;
    ReleaseAll();
    // At the finger itself (without the offset), upright; the frame step moves it on.
    AlphabetObject* piece = field.AddPiece(tpl->templateName, GetMouseWorldPoint().XY());
    if (!piece) return;
    currentObject = piece->HandleAs<AlphabetObject>();
    if (fontSkinData && fontDecalData)
        piece->SetColorAndDecal(piece->id, *fontSkinData, *fontDecalData);
    piece->SetPanelObject(panel);
    if (panelManager) panelManager->Drag(panel);
    ++putNum;
    GameSounds::Play(SoundCue::LetterPick);
}

const FontSetData::Entry* GameManager::FindTemplate(const std::string& id) const {
    for (const FontSetData::Entry& e : alphabetTemplates)
        if (e.id == id) return &e;
    return nullptr;
}

void GameManager::ReleaseAll() {
    for (auto& a : alphabetObjects)
        if (a) a->Release();
}

void GameManager::ReleaseCurrentAlphabet() {
    AlphabetObject* piece = currentObject.Get();
    if (!piece) return;
    piece->Release();
    prevObject = currentObject;
    currentObject.Reset();
    RequireCheck();
}

void GameManager::DropCurrentAlphabet() {
    AlphabetObject* piece = currentObject.Get();
    if (!piece) return;
    std::erase_if(alphabetObjects, [piece](auto& a) { return a.Get() == piece || !a; });
    isCheckClear = false;
    --putNum;
    PanelObject* panel = piece->GetPanelObject();
    wh::Object::Destroy(piece->GetObject());
    currentObject.Reset();
    prevObject.Reset();
    if (panelManager && panel && panel->Live()) panelManager->Drop(panel);
    RequireCheck();
}

void GameManager::PickUpAgain() {
    AlphabetObject* prev = prevObject.Get();
    if (currentObject || !prev || !IsPress() || !prev->IsClick(GetMouseWorldPoint().XY())) return;
    currentObject = prevObject;
    prevObject.Reset();
    ReleaseAll();
    prev->Initialize();
    RequireCheck();  // putNum stays: the piece never went back to the tray
    GameSounds::Play(SoundCue::LetterPick);
}

void GameManager::MoveHeld() {
    AlphabetObject* piece = currentObject.Get();
    if (!piece) return;
    if (isPressed) {
        float rot = completedTurn_;
        completedTurn_ = 0;
        if (isMultiTap) {
            rot += multiTapDeltaRotate;
            multiTapDeltaRotate = 0;
        }
        wh::Vec3 at = GetMouseWorldPoint() + fingerPositionOffset;
        piece->Move(at.XY(), rot);
    } else if (prevPressed) {
        // Let go over the tray: back to its panel; anywhere else it falls.
        // (A drop when the scene ends or the app goes away is silent: only the player's is heard.)
        if (panelManager && panelManager->Contains(GetMouseScreenPoint())) {
            DropCurrentAlphabet();
            GameSounds::Play(SoundCue::LetterReturn);
        } else {
            piece->Squash(AlphabetObject::SQUASH_RELEASE);
            ReleaseCurrentAlphabet();
            GameSounds::Play(SoundCue::LetterRelease);
        }
    }
    countdown.Hold();  // while held and in the step it is let go, the countdown stands still
}

// ---------------------------------------------------------------- the frame step

void GameManager::Update() {
    if (!stageData || isCleared || isFailed) return;  // no stage set up, or the stage has ended
    PickUpAgain();
    MoveHeld();
    field.RunRequestedCheck();
    if (field.StepCountdown(float(wh::Runtime::Get().DeltaTime()))) OnClear();
    ShowCounter();
    ShowCountdown();
    prevPressed = isPressed;
}

void GameManager::ShowCounter() {
    if (!touchCountText) return;
    int touching = TouchingCount();
    if (touching == shownTouching_ && panelNum == shownPanels_) return;  // only this writes it
    if (shownTouching_ >= 0 && touching > shownTouching_) {
        GameSounds::Play(SoundCue::CounterTick);
        GameSounds::Buzz(GameSounds::HANG_BUZZ_MS);  // a letter has just come to hang
        PopCounter();
    }
    shownTouching_ = touching, shownPanels_ = panelNum;
    touchCountText->SetText(fmt::format("{0}/{1}", touching, panelNum));
}

void GameManager::PopCounter() {
    wh::Object* o = touchCountText ? touchCountText->GetObject() : nullptr;
    if (!o) return;
    counterPop_.Kill();
    o->SetLocalScale({COUNTER_POP, COUNTER_POP, 1});
    counterPop_ = wh::TweenLocalScale(o, {1, 1, 1}, COUNTER_POP_SECONDS)
                      .SetEase(wh::Ease::OutBack)
                      .SetTarget(o);
}

// ---------------------------------------------------------------- gesture notices

void GameManager::SetUpTutorial() {
    PlayTutorial* t = playTutorial.Get();
    if (!t || !skinData) return;
    // The lesson reads the structure's first hook for its arrow.
    HookObject* first = hookObjects.empty() ? nullptr : hookObjects.front().Get();
    t->Setup(PlayerRecord::UnlockedBlock() == 0, *skinData, first);
}

void GameManager::OnPressed(const wh::Gesture&) {
    isPressed = true;
    if (tutorialSprites) tutorialSprites->GetObject()->SetActive(false);
}

void GameManager::OnReleased(const wh::Gesture&) {
    isPressed = false;
    isMultiTap = false;
    completedTurn_ = 0;
}

void GameManager::OnTransformStarted(const wh::Gesture&) {
    isMultiTap = true;
    multiTapDeltaRotate = 0;
}

void GameManager::OnTransformed(const wh::Gesture& g) {
    multiTapDeltaRotate = g.deltaRotation;  // replaces a value not yet applied
}

void GameManager::OnTransformCompleted(const wh::Gesture&) {
    // The fingers' last turn may arrive with the end of the transform, before a step applied
    // it: keep it, so the piece turns by exactly the fingers' angle.
    if (isMultiTap) completedTurn_ += multiTapDeltaRotate;
    isMultiTap = false;
    multiTapDeltaRotate = 0;
}

}  // namespace wordhook
