/*
 * Start does the set-up in one pass and leaves the waiting to a tween sequence, whose completion
 * calls Route. With no logo image to fade, Start calls Route itself, so a missing picture cannot
 * hold the player on this scene.
 */
#include "app/InitializeManager.h"

#include "analytics/AnalyticsManager.h"
#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "play/GameManager.h"
#include "progress/PlayerRecord.h"
#include "skins/SkinDataList.h"

namespace wordhook {

void InitializeManager::Start() {
    wh::Runtime::Get().SetTargetFrameRate(TARGET_FRAME_RATE);
    AnalyticsManager::Initialize();  // returns at once; the service finishes on its own
    PlayerRecord::Initialize();
    // May stay null, with no list or no current skin; the image then keeps the sprite it was built
    // with.
    skinData = skinDataList ? skinDataList->GetCurrentSkinData() : nullptr;
    if (skinData) skinData->Initialize();
    // Set before the logo check, so the early return below counts as a start too.
    started_ = true;
    wh::Image* logo = logoImage.Get();
    if (!logo) {
        wh::Log::Error("start-up: no logo image; routing at once");
        Route();
        return;
    }
    if (skinData) logo->SetSprite(skinData->logoSprite);
    logo->SetColor({1, 1, 1, 0});
    // No ease of their own: the tweens take the default one. Scaled game time.
    wh::Sequence::Create()
        .Append(wh::TweenFade(logo, 1, FADE_IN_SECONDS))
        .AppendInterval(SHOW_SECONDS)
        .Append(wh::TweenFade(logo, 0, FADE_OUT_SECONDS))
        .OnComplete([self = HandleAs<InitializeManager>()] {
            // The handle gives null once the manager is gone, so a late completion loads nothing.
            if (InitializeManager* m = self.Get()) m->Route();
        });
}

void InitializeManager::Route() {
    if (PlayerRecord::GetClearedCount() > 0) {
        SceneManager::LoadScene(STAGE_SELECT_SCENE);
        return;
    }
    GameManager::StageID = FIRST_STAGE_ID;
    SceneManager::LoadScene(GAME_SCENE);
}

}  // namespace wordhook
