// The passages between the stage-select panels: locked until their block opens, then free
// coins once and reward coins once, each remembered by the record across scenes.
#include "tests/ads/AdStatics.h"
#include "tests/stageselect/StageSelectFixture.h"

#include "ads/AdManager.h"
#include "ads/AdTag.h"
#include "ads/RewardButton.h"
#include "base/BaseModule.h"
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "base/SettingManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "progress/CoinValueSetting.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"
#include "skins/SkinEffectObject.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageSelectManager.h"
#include "stageselect/StageSelectScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace wordhook::test {
namespace {

// Rewarded ads that are always loaded; the test decides when and how each one ends.
class HeldAds : public AdManager {
  public:
    // Holds the callback of the ad on show until the test calls it, with true for an ad watched to
    // its end and false for one closed early. A second show before that would overwrite it.
    RewardCallback pending;
    void Initialize() override {}

  protected:
    void LoadVideoInterstitialFunc(AdTag) override {}
    bool IsVideoInterstitialReadyFunc(AdTag) override { return false; }
    // Calls back at once, so that code waiting for an interstitial to close goes straight on.
    void ShowVideoInterstitialFunc(AdTag, Callback cb) override { cb(); }
    void LoadRewardedVideoFunc(AdTag) override {}
    bool IsRewardedVideoReadyFunc(AdTag) override { return true; }
    // Keeps the callback instead of answering, which lets a test look at the record while the ad
    // is still open.
    void ShowRewardedVideoFunc(AdTag, RewardCallback cb) override { pending = std::move(cb); }
    void ShowBannerFunc(AdTag) override {}
    void HideBannerFunc() override {}
};

class Passage : public StageSelectFixture {
  protected:
    void SetUp() override {
        whtest::ResetAdStatics();
        StageSelectFixture::SetUp();
    }
    // The base fixture stops the runtime first, so the ad statics are put back only after the
    // scene has finished with them.
    void TearDown() override {
        StageSelectFixture::TearDown();
        whtest::ResetAdStatics();
    }
    // Passages count from 1 and the list from 0, so passage 1 is entry 0. A number past the end
    // gives null. The argument must be at least 1, since only the upper end is checked.
    static StageBlockLockObject* Lock(int passage) {
        auto& locks = StageSelectManager::Instance()->stageBlockLocks;
        return passage - 1 < int(locks.size()) ? locks[size_t(passage - 1)].Get() : nullptr;
    }
    // Counts the parents too: a coin image that is itself active is still not shown while the
    // object holding it is inactive.
    static bool Shown(const wh::Handle<ImageSetObject>& set) {
        return set->GetObject()->ActiveInHierarchy();
    }
    // Looks at the panel's own flag alone, so the answer does not depend on which parent the panel
    // hangs from while it falls.
    static bool LockShown(const StageBlockLockObject* l) {
        return l->lockBgImage->GetObject()->ActiveSelf();
    }
    // Screen coordinates stay comparable when an object is moved to another parent, which the
    // falling lock and the coin buttons both are.
    static wh::Vec2 Screen(const wh::Object* o) { return wh::RectTransform::Of(o)->ScreenCenter(); }
    const SkinData& Skin() const { return *Skins().skins.GetCurrentSkinData(); }
};

TEST_F(Passage, PassageKSitsBetweenPanelsKMinusOneAndKInTheList) {
    Open();
    auto* m = StageSelectManager::Instance();
    size_t blocks = m->stageList->stageBlocks.size();
    ASSERT_EQ(m->stageBlockLocks.size(), blocks - 1) << "one passage fewer than blocks";
    wh::Object* list = m->stageBlockParent->GetObject();
    // Starts at 1 because passage k needs a panel on either side. Passage 1 carries list name
    // index 0 and id 1, and lies below panel 0 and above panel 1.
    for (size_t k = 1; k < blocks; ++k) {
        wh::Object* passage = Lock(int(k))->GetObject();
        EXPECT_EQ(passage->Name(), wh::ListName("stageBlockLocks", k - 1));
        EXPECT_EQ(passage->Parent(), list);
        EXPECT_EQ(Lock(int(k))->id, int(k));
        float above = Screen(m->stageBlocks[k - 1]->GetObject()).y;
        float below = Screen(m->stageBlocks[k]->GetObject()).y;
        float at = Screen(passage).y;
        EXPECT_LT(above, at) << k;  // screen y grows downwards
        EXPECT_LT(at, below) << k;
    }
}

// The first three values after the name are written to the record before the scene opens. The last
// four say which images must then show, with placeholder meaning the locked reward image seen
// while the free coins still wait.
struct LookCase {
    const char* name;
    int unlockedBlock;
    bool freeTaken, rewardTaken;
    bool lock, free, reward, placeholder;
};

class PassageLook : public Passage, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PassageLook, ShowsItsStateFromTheRecord) {
    const LookCase& c = GetParam();
    PlayerRecord::SetUnlockedBlock(c.unlockedBlock);
    // Payments are recorded under the passage's id, here 1, the same number that Lock takes.
    if (c.freeTaken) PlayerRecord::AddAcquiredFreeCoin(1);
    if (c.rewardTaken) PlayerRecord::AddAcquiredRewardCoin(1);
    Open();
    StageBlockLockObject* l = Lock(1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(LockShown(l), c.lock);
    EXPECT_EQ(Shown(l->freeCoinImage), c.free);
    EXPECT_EQ(Shown(l->rewardCoinImage), c.reward);
    EXPECT_EQ(Shown(l->rewardCoinLockImage), c.placeholder);
    // Locked and unlocked passages take their background colour and lock sprite from different
    // sprite sets of the current skin, while the frame colour is the same for both.
    const SkinSpriteSet& look =
        c.lock ? Skin().stageSelectPassageLocked : Skin().stageSelectPassageUnlocked;
    EXPECT_EQ(l->lockBgImage->GetColor(), look.baseData.color1);
    EXPECT_EQ(l->lockImage->Sprite(), look.objectData.sprite);
    EXPECT_EQ(l->passageFrameImage->GetColor(), Skin().stageSelectPassage.frameData.color1);
}

// Unlocked block 1 opens passage 1, and block 0 leaves it locked. The second row shows that the
// lock wins over recorded payments: both are stored, yet no coin image appears. The lambda turns
// each row's name into its test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    States, PassageLook,
    ::testing::Values(LookCase{"Locked", 0, false, false, true, false, false, false},
                      LookCase{"LockedEvenWithARecordOfPayments", 0, true, true, true, false, false,
                               false},
                      LookCase{"OpenFreeCoinsWaiting", 1, false, false, false, true, false, true},
                      LookCase{"OpenRewardCoinsWaiting", 1, true, false, false, false, true, false},
                      LookCase{"Spent", 1, true, true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Passage, FreeCoinsPayOnceAndTheNextSceneShowsTheRewardButtonAlone) {
    PlayerRecord::SetUnlockedBlock(1);
    PlayerRecord::SetCoin(30);
    Open();
    StageBlockLockObject* l = Lock(1);
    int free = StageBlockLockObject::FreeCoins();
    // With an amount of 0 the balance checks below would hold even if the press paid nothing.
    ASSERT_GT(free, 0);
    EXPECT_EQ(l->freeCoinText->GetText(), std::to_string(free));
    l->OnPressFreeCoin();
    EXPECT_EQ(PlayerRecord::Coin(), 30 + free);
    EXPECT_EQ(PlayerRecord::PrevAddCoin, free) << "the header counts it up";
    EXPECT_FALSE(Shown(l->freeCoinImage));
    EXPECT_FALSE(Shown(l->rewardCoinLockImage));
    EXPECT_TRUE(Shown(l->rewardCoinImage));
    // The button is hidden by now, so the handler is called directly to show that it refuses a
    // second payment by itself. With 50 free coins the balance stays at 80.
    l->OnPressFreeCoin();
    EXPECT_EQ(PlayerRecord::Coin(), 30 + free) << "a second press pays nothing";
    Seconds(1.2);

    PlayerRecord::Unload();  // a later run reads the store again
    PlayerRecord::Initialize();
    EXPECT_TRUE(PlayerRecord::IsAcquiredFreeCoin(1));
    Open();
    // Opening again builds new passage objects, so the pointer has to be fetched anew.
    l = Lock(1);
    EXPECT_FALSE(Shown(l->freeCoinImage));
    EXPECT_FALSE(Shown(l->rewardCoinLockImage));
    EXPECT_TRUE(Shown(l->rewardCoinImage));
    EXPECT_EQ(PlayerRecord::Coin(), 30 + free);
}

TEST_F(Passage, RewardCoinsPayOncePerPassageBehindARewardedAd) {
    // Unlocked block 2 opens passages 1 and 2 together. Their free coins are marked as taken
    // because the reward button stays behind its placeholder until then.
    PlayerRecord::SetUnlockedBlock(2);
    PlayerRecord::AddAcquiredFreeCoin(1);
    PlayerRecord::AddAcquiredFreeCoin(2);
    Open();
    StageBlockLockObject* first = Lock(1);
    StageBlockLockObject* second = Lock(2);
    ASSERT_NE(second, nullptr);
    auto* button = first->rewardCoinImage->GetObject()->GetComponent<RewardButton>();
    ASSERT_NE(button, nullptr) << "the reward coins wait behind a rewarded ad";
    EXPECT_EQ(button->adTag, AdTag::RewardStageSelectCoin);
    int before = PlayerRecord::Coin();
    // Calls the payout itself, the step that follows a watched ad, so no ad is needed here. The
    // way through the ad has its own test below.
    first->OnPressRewardCoin();
    EXPECT_EQ(PlayerRecord::Coin(), before + StageBlockLockObject::RewardCoins(1));
    EXPECT_FALSE(Shown(first->rewardCoinImage));
    first->OnPressRewardCoin();
    EXPECT_EQ(PlayerRecord::Coin(), before + StageBlockLockObject::RewardCoins(1));
    EXPECT_TRUE(Shown(second->rewardCoinImage)) << "each passage pays on its own";
    // Paying passage 1 must leave the record of passage 2 untouched, or the second payout below
    // would be refused.
    EXPECT_FALSE(PlayerRecord::IsAcquiredRewardCoin(2));
    second->OnPressRewardCoin();
    EXPECT_EQ(PlayerRecord::Coin(),
              before + StageBlockLockObject::RewardCoins(1) + StageBlockLockObject::RewardCoins(2));
    EXPECT_TRUE(PlayerRecord::IsAcquiredRewardCoin(1));
    EXPECT_TRUE(PlayerRecord::IsAcquiredRewardCoin(2));
}

TEST_F(Passage, TheRewardButtonPaysOnlyWhenTheAdWasWatchedToTheEnd) {
    auto held = std::make_unique<HeldAds>();
    // The manager's static takes over ownership in the next line, so the test keeps a plain
    // pointer to reach the pending callback. It is good for as long as that instance stays in
    // place.
    HeldAds* ads = held.get();
    AdManager::instance = std::move(held);
    PlayerRecord::SetUnlockedBlock(1);
    PlayerRecord::AddAcquiredFreeCoin(1);
    Open();
    StageBlockLockObject* l = Lock(1);
    auto* button = l->rewardCoinImage->GetObject()->GetComponent<RewardButton>();
    int before = PlayerRecord::Coin();
    button->OnPointerClick(wh::PointerEvent{});
    // A waiting callback proves that the click asked for an ad and did not pay straight away.
    ASSERT_TRUE(ads->pending);
    // Empties the slot before calling what was in it, so the later check for a pending callback
    // can pass only if the second click starts a new ad.
    std::exchange(ads->pending, nullptr)(false);
    EXPECT_EQ(PlayerRecord::Coin(), before) << "closed before the reward";
    EXPECT_TRUE(Shown(l->rewardCoinImage));
    EXPECT_FALSE(PlayerRecord::IsAcquiredRewardCoin(1));
    // An ad closed early leaves the button usable: the same one is pressed again and now pays.
    button->OnPointerClick(wh::PointerEvent{});
    ASSERT_TRUE(ads->pending);
    std::exchange(ads->pending, nullptr)(true);
    EXPECT_EQ(PlayerRecord::Coin(), before + StageBlockLockObject::RewardCoins(1));
    EXPECT_FALSE(Shown(l->rewardCoinImage));
    EXPECT_TRUE(PlayerRecord::IsAcquiredRewardCoin(1));
}

TEST_F(Passage, RewardAmountsComeFromTheSettingsWithPassagesBeyondTheListPayingTheLast) {
    auto coins = std::make_shared<CoinValueSetting>();
    coins->stageSelectFreeButton = 7;
    coins->stageSelectRewardButton = {50, 100};
    auto& records = SettingManager::Instance()->dataRecords;
    // Goes in at the front, so that a search taking the first record of this type finds it ahead
    // of one already there.
    records.insert(records.begin(), coins);
    PlayerRecord::SetUnlockedBlock(2);
    Open();
    EXPECT_EQ(Lock(1)->freeCoinText->GetText(), "7");
    EXPECT_EQ(Lock(1)->rewardCoinText->GetText(), "50");
    EXPECT_EQ(Lock(2)->rewardCoinText->GetText(), "100");
    // Passage 1 takes the first amount, 50, and passage 2 the second, 100. Passage 5 would need a
    // fifth entry, so it gets the last one, 100.
    EXPECT_EQ(StageBlockLockObject::RewardCoins(5), 100);
    // Passage 1 still has its free coins waiting, which does not hold back the reward of passage
    // 2.
    PlayerRecord::AddAcquiredFreeCoin(2);
    int before = PlayerRecord::Coin();
    Lock(2)->OnPressRewardCoin();
    EXPECT_EQ(PlayerRecord::Coin(), before + 100);
    // Takes the test's settings out again for the tests that follow. This relies on nothing else
    // having been put in front of them.
    records.erase(records.begin());
}

TEST_F(Passage, TheUnlockedBlocksLockFallsAwayAndTheCoinButtonsDropIn) {
    PlayerRecord::SetUnlockedBlock(1);
    // The flag marks the block as newly opened, which makes the scene play the fall. With block 1
    // unlocked and no flag, the passage would simply appear open. The fixture clears the flag
    // afterwards.
    PlayerRecord::SetCurrentUnlockFlag(true);
    Open();
    StageBlockLockObject* l = Lock(1);
    wh::Object* lock = l->lockBgImage->GetObject();
    EXPECT_TRUE(LockShown(l)) << "the lock panel reappears for its fall";
    EXPECT_EQ(l->lockImage->Sprite(), Skin().stageSelectPassageUnlocked.objectData.sprite);
    EXPECT_FALSE(Shown(l->freeCoinImage));
    EXPECT_FALSE(Shown(l->rewardCoinLockImage));
    // Both resting places are noted before any frame of the animation runs, as the later positions
    // are measured against them.
    wh::Vec2 lockAt = Screen(lock);
    wh::Vec2 coinsAt = Screen(l->coinButtonRoot->GetObject());
    Seconds(2.1);
    wh::Object* canvas = l->GetObject()->GetComponentInParent<wh::Canvas>()->GetObject();
    EXPECT_EQ(lock->Parent(), canvas) << "drawn above the list, not clipped by it";
    // Screen y grows downwards. The one pixel of slack allows for a fall that has barely begun but
    // rules out a move upwards.
    EXPECT_GT(Screen(lock).y, lockAt.y - 1) << "falling";
    Seconds(1.1);  // 3.2 s: the coin buttons are on their way down
    EXPECT_TRUE(Shown(l->freeCoinImage));
    EXPECT_TRUE(Shown(l->rewardCoinLockImage));
    EXPECT_EQ(l->coinButtonRoot->GetObject()->Parent(), canvas);
    EXPECT_LT(Screen(l->coinButtonRoot->GetObject()).y, coinsAt.y - 10) << "still above";
    Seconds(0.6);  // 3.8 s: landed
    // Once landed, the buttons belong to their passage again and so move with the list.
    EXPECT_EQ(l->coinButtonRoot->GetObject()->Parent(), l->GetObject());
    EXPECT_NEAR(Screen(l->coinButtonRoot->GetObject()).y, coinsAt.y, 1);
    // The two movements overlap: the coin buttons have landed while the lock is still active.
    EXPECT_TRUE(lock->ActiveSelf());
    Seconds(0.4);  // 4.2 s: the lock is gone
    EXPECT_FALSE(lock->ActiveSelf());
    EXPECT_GT(Screen(lock).y, lockAt.y + 400) << "it fell well down the screen";
}

}  // namespace
}  // namespace wordhook::test
