#pragma once
// The passage between two block panels of the stage-select screen. Passage k leads into
// block k: while the block is locked a lock panel covers it; once the block is open, two coin
// buttons wait in it, free coins first and then reward coins behind a rewarded ad. Each
// passage pays each kind once, ever; the record keeps which were taken.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

namespace wh {
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace wh

namespace wordhook {

class ImageSetObject;
class SkinData;

class StageBlockLockObject : public wh::Component {
  public:
    // Authored in the passage template.
    wh::Handle<wh::Image> bgImage;
    wh::Handle<wh::Image> passageFrameImage;
    wh::Handle<wh::Image> lockBgImage;  ///< the lock panel; shown while locked and falling
    wh::Handle<wh::Image> lockFrameImage;
    wh::Handle<wh::Image> lockImage;
    float falldownDistance = -1000;  ///< UI units; also how far above the coin buttons start
    float falldownRotate = 360;      ///< degrees added during the fall
    float falldownTime = 2;          ///< seconds; the coin buttons drop in a third of it
    wh::Handle<ImageSetObject> freeCoinImage;  ///< carries the free-coin button
    wh::Handle<wh::Text> freeCoinText;
    wh::Handle<ImageSetObject> rewardCoinImage;  ///< carries the reward button
    wh::Handle<wh::Text> rewardCoinText;
    wh::Handle<ImageSetObject> rewardCoinLockImage;  ///< until the free coins are taken
    wh::Handle<wh::RectTransform> coinButtonRoot;

    int id = 0;  ///< passage number k ≥ 1

    /// What the lock panel shows: the block still locked, the block open (the lock gone), or
    /// the unlock sequence under way (from its start until the lock has fallen off).
    enum class LockState { Locked, Open, Falling };
    /// Which coin button the passage offers now: none (locked, or not yet dropped in), the
    /// free coins, the reward coins, or none because both were taken.
    enum class CoinState { Hidden, Free, Reward, Spent };
    /// The lock panel's state now.
    LockState GetLockState() const;
    /// The coin buttons' state now.
    CoinState GetCoinState() const;

    /// Shows the passage's state from the record: locked, free coins waiting, reward coins
    /// waiting or spent; styled by `skinData`.
    void Initialize(int passageId, bool isLock, const SkinData& skinData);
    /// The lock falls and spins away after 2 s; the coin buttons drop in 1 s later.
    void PlayUnlockAnimation();
    /// The free coins: paid, remembered, and the reward button takes the placeholder's place.
    void OnPressFreeCoin();
    /// The reward coins, after a rewarded ad was watched to the end: paid and remembered.
    void OnPressRewardCoin();

    /// Free coins of every passage (0 without the coin settings).
    static int FreeCoins();
    /// Reward coins of passage `passageId` (0 without the coin settings).
    static int RewardCoins(int passageId);

  private:
    void ShowCoinButtons();
    void ShowLockPanel(bool on);
    wh::Task UnlockSequence();
    void DropCoinButtons(wh::Object* canvas);
    bool falling_ = false;
};

}  // namespace wordhook
