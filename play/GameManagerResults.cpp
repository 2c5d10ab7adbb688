// The outcome side of the play controller: the countdown display, the clear and the
// failure, and the actions behind the play scene's buttons.
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"
#include "play/PanelManager.h"
#include "play/StarObject.h"
#include "progress/PlayerRecord.h"
#include "sound/GameSounds.h"
#include "ui/MyExtensions.h"

#include <cmath>

namespace wordhook {
namespace {
void SetActive(const wh::Handle<wh::Object>& o, bool on) {
    if (wh::Object* obj = o.Get()) obj->SetActive(on);
}
}  // namespace

void GameManager::ShowCountdown() {
    int band = ClearCountdown::Band(countdown.clearCount);
    SetActive(countdown3, band == 3);
    SetActive(countdown2, band == 2);
    SetActive(countdown1, band == 1);
    // Each numeral is heard as it appears; a count that went back to its start beeps again.
    if (band != shownBand_ && band > 0) GameSounds::PlayCountdown(band);
    shownBand_ = band;
}

void GameManager::OnClear() {
    isCleared = true;
    bool star = false;
    {
        // The stage with its coins and its star in one commit: a kill between two would
        // keep the clear and lose the star for good.
        PlayerRecord::Transaction one;
        if (PlayerRecord::AddClearStage(StageID)) SceneHandoff::ClearedStageID = StageID;
        star = starObject && starObject->CheckOverlap();
        if (star) PlayerRecord::AddStarEarnedStage(StageID);
    }
    SetActive(clearStarRoot, star);
    SetActive(clearNoStarRoot, !star);
    MyExtensions::Show(clearCanvas.Get());
    SetActive(clearParticle, true);
    GameSounds::Play(SoundCue::Clear);
    GameSounds::Buzz(GameSounds::CLEAR_BUZZ_MS);
    if (star) GameSounds::Play(SoundCue::Star);
    wh::Log::Info("stage {} cleared{}", StageIdText(), star ? " with its star" : "");
}

void GameManager::FailStage() {
    if (isCleared) return;  // once cleared, a piece falling off changes nothing
    if (!isFailed) {
        wh::Log::Info("stage {} failed: a letter fell", StageIdText());
        GameSounds::Play(SoundCue::Fail);
        ShakeScreen();
    }
    isFailed = true;
    MyExtensions::Show(failedCanvas.Get());  // reported every frame; shown again each time
}

void GameManager::ShakeScreen() {
    wh::Camera* cam = targetCamera.Get();
    if (!cam || shake_.IsActive()) return;
    wh::Object* o = cam->GetObject();
    wh::Vec3 rest = o->LocalPosition();
    // Two unrelated wobbles under a falling square: bounded by SHAKE_UNITS, and exactly at
    // rest again at the end.
    auto at = [o, rest](float p) {
        float a = SHAKE_UNITS * (1 - p) * (1 - p);
        o->SetLocalPosition(rest + wh::Vec3{a * std::sin(14 * wh::PI * p),
                                            a * 0.6f * std::sin(10 * wh::PI * p + 1), 0});
    };
    shake_ = wh::Tween::Float([] { return 0.0f; }, at, 1, SHAKE_SECONDS)
                 .SetEase(wh::Ease::Linear)
                 .SetTarget(o)
                 .OnComplete([o, rest] { o->SetLocalPosition(rest); });
}

void GameManager::OnPressRetry() {
    results.Retry(StageID);
}

void GameManager::OnPressNext() {
    results.Next(StageID);
}

void GameManager::OnPressExit() {
    results.Exit(StageID);
}

void GameManager::OnPressSkip() {
    results.Skip(StageID);
}

void GameManager::OnPressReplay() {
    std::vector<AlphabetObject*> removal;
    // Pieces that cannot restore a pose are gathered first, because erasing inside this loop would
    // invalidate it.
    for (auto& a : alphabetObjects)
        if (AlphabetObject* piece = a.Get(); piece && !piece->LoadReplayData())
            removal.push_back(piece);
    for (AlphabetObject* piece : removal) {
        std::erase_if(alphabetObjects, [piece](auto& a) { return a.Get() == piece; });
        // The panel is read from the piece, so it must be returned to the tray before the piece is
        // destroyed.
        if (PanelObject* panel = piece->GetPanelObject(); panel && panelManager)
            panelManager->Drop(panel);
        wh::Object::Destroy(piece->GetObject());
    }
    // Dead handles go too, as the size of the list becomes putNum below.
    std::erase_if(alphabetObjects, [](auto& a) { return !a; });
    isCheckClear = false;
    // Lets Update and new panel drags work again.
    isFailed = false;
    currentObject.Reset();
    prevObject.Reset();
    // With five letters placed and two sent back this gives 3, so the clear check fails until both
    // are placed again.
    putNum = int(alphabetObjects.size());
    MyExtensions::Hide(failedCanvas.Get());
}

void GameManager::DEBUG_ChangeFontRed() {
    // The id is static, so the choice survives the reload that follows.
    DEBUG_FONT_ID = 0;
    SceneManager::ReloadScene();
}

void GameManager::DEBUG_ChangeFontBlue() {
    DEBUG_FONT_ID = 1;
    SceneManager::ReloadScene();
}

}  // namespace wordhook
