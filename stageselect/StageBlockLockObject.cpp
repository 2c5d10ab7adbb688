/*
 * Shows one passage as locked, open or falling open, and pays its two coin rewards. Initialize
 * picks the look from the lock flag and the player record; a press pays, marks the record and then
 * swaps the buttons to match. The unlock sequence runs as a coroutine that lifts the lock, and
 * later the coin buttons, onto the canvas for their fall. The two state getters read what is
 * shown, helped by the falling flag and the record, so the panels' active state is itself part of
 * the state.
 */
#include "stageselect/StageBlockLockObject.h"

#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progress/CoinValueSetting.h"
#include "progress/PlayerRecord.h"
#include "skins/SkinData.h"
#include "skins/SkinEffectObject.h"
#include "sound/GameSounds.h"
#include "stageselect/StageSelectManager.h"

#include <string>

namespace wordhook {
namespace {

const CoinValueSetting* Coins() {
    auto* settings = SettingManager::Instance();
    auto coins = settings ? settings->Get<CoinValueSetting>() : nullptr;
    if (!coins) wh::Log::Error("passage: no CoinValueSetting in the settings; it pays nothing");
    return coins.get();
}

void Show(const wh::Handle<ImageSetObject>& set, bool on) {
    if (set) set->GetObject()->SetActive(on);
}

// The nearest canvas above `o`, or nullptr.
wh::Object* CanvasAbove(wh::Object* o) {
    // The search starts at the parent, so a canvas on the object itself does not count.
    wh::Object* parent = o ? o->Parent() : nullptr;
    auto* canvas = parent ? parent->GetComponentInParent<wh::Canvas>() : nullptr;
    return canvas ? canvas->GetObject() : nullptr;
}

}  // namespace

int StageBlockLockObject::FreeCoins() {
    const CoinValueSetting* c = Coins();
    return c ? c->stageSelectFreeButton : 0;
}

int StageBlockLockObject::RewardCoins(int passageId) {
    const CoinValueSetting* c = Coins();
    return c ? c->RewardCoinsOfPassage(passageId) : 0;
}

void StageBlockLockObject::Initialize(int passageId, bool isLock, const SkinData& skinData) {
    id = passageId;
    skinData.stageSelectPassage.Apply(bgImage.Get(), passageFrameImage.Get(), nullptr);
    // Must follow Apply, since the native size comes from the sprite just set.
    if (bgImage) bgImage->SetNativeSize();
    const SkinSpriteSet& lockLook =
        isLock ? skinData.stageSelectPassageLocked : skinData.stageSelectPassageUnlocked;
    lockLook.Apply(lockBgImage.Get(), lockFrameImage.Get(), lockImage.Get());
    ShowLockPanel(isLock);
    if (isLock) {
        Show(freeCoinImage, false);
        Show(rewardCoinImage, false);
        Show(rewardCoinLockImage, false);
    } else {
        ShowCoinButtons();
    }
    if (freeCoinText) freeCoinText->SetText(std::to_string(FreeCoins()));
    if (rewardCoinText) rewardCoinText->SetText(std::to_string(RewardCoins(id)));
}

// An open passage: the free coins until taken, then the reward coins until taken.
void StageBlockLockObject::ShowCoinButtons() {
    // With neither taken, the free coins and the placeholder show; with only the free coins taken,
    // the reward shows; with both taken, nothing does.
    bool free = PlayerRecord::IsAcquiredFreeCoin(id);
    bool reward = PlayerRecord::IsAcquiredRewardCoin(id);
    Show(freeCoinImage, !free);
    Show(rewardCoinLockImage, !free);
    Show(rewardCoinImage, free && !reward);
}

void StageBlockLockObject::ShowLockPanel(bool on) {
    if (lockBgImage) lockBgImage->GetObject()->SetActive(on);
}

// Call Initialize first: it sets the lock's look, the coin amounts and the id, none of which the
// sequence sets itself.
void StageBlockLockObject::PlayUnlockAnimation() {
    StartCoroutine(UnlockSequence());
}

StageBlockLockObject::LockState StageBlockLockObject::GetLockState() const {
    // Asked first, because the panel is still active during the fall and would otherwise read as
    // Locked.
    if (falling_) return LockState::Falling;
    return lockBgImage && lockBgImage->GetObject()->ActiveSelf() ? LockState::Locked
                                                                 : LockState::Open;
}

StageBlockLockObject::CoinState StageBlockLockObject::GetCoinState() const {
    auto shown = [](const wh::Handle<ImageSetObject>& set) {
        return set && set->GetObject()->ActiveSelf();
    };
    if (shown(freeCoinImage)) return CoinState::Free;
    if (shown(rewardCoinImage)) return CoinState::Reward;
    bool spent = PlayerRecord::IsAcquiredFreeCoin(id) && PlayerRecord::IsAcquiredRewardCoin(id);
    return spent ? CoinState::Spent : CoinState::Hidden;
}

wh::Task StageBlockLockObject::UnlockSequence() {
    falling_ = true;
    ShowLockPanel(true);
    Show(freeCoinImage, false);
    Show(rewardCoinLockImage, false);
    Show(rewardCoinImage, false);
    co_await wh::WaitForSeconds(2.0f);
    wh::Object* canvas = CanvasAbove(GetObject());
    if (lockBgImage && canvas) {
        // Above the scrolling list, so the list neither clips it nor draws over it.
        wh::Object* lock = lockBgImage->GetObject();
        wh::RectTransform::Of(lock)->SetParentKeepScreen(canvas);
        GameSounds::Play(SoundCue::LockFall);
        // The default distance is negative, so the relative move goes down; InCirc starts slowly
        // and gathers speed.
        wh::TweenAnchoredPosY(wh::RectTransform::Of(lock), falldownDistance, falldownTime)
            .SetRelative()
            .SetEase(wh::Ease::InCirc)
            .SetTarget(lock)
            .OnComplete([h = lock->GetHandle(), self = HandleAs<StageBlockLockObject>()] {
                // The lock now hangs under the canvas and no longer under the passage, so either
                // may be gone without the other; each handle is checked by itself.
                if (h) h->SetActive(false);
                if (self) self->falling_ = false;
            });
        wh::TweenLocalRotation(lock, {0, 0, falldownRotate}, falldownTime)
            .SetRelative()
            .SetEase(wh::Ease::InCirc)
            .SetTarget(lock);
    } else {
        falling_ = false;  // nothing to drop: the passage simply opens
        ShowLockPanel(false);
    }
    // This wait runs alongside the fall and does not follow it. With the defaults the buttons
    // appear at 2 + 1 = 3 s while the lock is gone only at 2 + 2 = 4 s, so GetLockState still says
    // Falling when GetCoinState already says Free.
    co_await wh::WaitForSeconds(1.0f);
    Show(freeCoinImage, true);
    Show(rewardCoinLockImage, true);
    DropCoinButtons(canvas);
}

// The coin buttons drop from above onto their place, over the list, then rejoin the passage.
void StageBlockLockObject::DropCoinButtons(wh::Object* canvas) {
    // The buttons are already active by now, so without a canvas they simply appear in their place
    // with no drop.
    if (!coinButtonRoot || !canvas) return;
    wh::RectTransform* root = coinButtonRoot.Get();
    wh::Handle<wh::Object> home = root->GetObject()->Parent()->GetHandle();
    root->SetParentKeepScreen(canvas);
    wh::Vec2 p = root->AnchoredPosition();
    // Read and set after the change of parent, as the position is relative to the parent. With the
    // default -1000, a root at y 40 is lifted to 1040, and the relative tween of -1000 brings it
    // back to 40 in 2 / 3 s.
    root->SetAnchoredPosition({p.x, p.y - falldownDistance});
    wh::TweenAnchoredPosY(root, falldownDistance, falldownTime / 3)
        .SetRelative()
        .SetEase(wh::Ease::OutCirc)
        .SetTarget(root->GetObject())
        .OnComplete([r = coinButtonRoot, home] {
            if (r && home) r->SetParentKeepScreen(home.Get());
        });
}

void StageBlockLockObject::OnPressFreeCoin() {
    if (PlayerRecord::IsAcquiredFreeCoin(id)) return;  // a stale second press pays nothing
    {
        // The coins and the mark that they were taken in one commit: a kill between two
        // would pay them again after a restart.
        PlayerRecord::Transaction one;
        PlayerRecord::SetCoin(PlayerRecord::SaturatingAdd(PlayerRecord::Coin(), FreeCoins()));
        PlayerRecord::AddAcquiredFreeCoin(id);
    }
    Show(freeCoinImage, false);
    Show(rewardCoinLockImage, false);
    Show(rewardCoinImage, true);
    if (auto* m = StageSelectManager::Instance(); m && freeCoinImage)
        m->OnAddCoin(freeCoinImage->GetObject());
}

// The check below stops only a second payment. That the ad was watched to the end is for the
// caller to settle before calling.
void StageBlockLockObject::OnPressRewardCoin() {
    if (PlayerRecord::IsAcquiredRewardCoin(id)) return;
    {
        PlayerRecord::Transaction one;  // as the free coins: paid once, also across a kill
        PlayerRecord::SetCoin(PlayerRecord::SaturatingAdd(PlayerRecord::Coin(), RewardCoins(id)));
        PlayerRecord::AddAcquiredRewardCoin(id);
    }
    Show(rewardCoinImage, false);
    if (auto* m = StageSelectManager::Instance(); m && rewardCoinImage)
        m->OnAddCoin(rewardCoinImage->GetObject());
}

}  // namespace wordhook
