// The reward button: waits for a loaded ad, shows it on click, and performs its ordinary
// click only when the reward was earned.
#include "AdStatics.h"

#include "ads/AdManager.h"
#include "ads/RewardButton.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace wordhook;

namespace {

// Tests RewardButton against an ad manager that holds each rewarded callback instead of answering
// it, so a test decides when an ad is ready and how it ends. The button asks for a load if none is
// ready, watches for one frame by frame and becomes interactable when it arrives. A click passes
// the request through the facade to ScriptedAds, and the test then runs the stored callback with
// true or false and counts the ordinary clicks that follow.
class ScriptedAds : public AdManager {
  public:
    bool ready = false;
    int loads = 0;
    // Empty while no show is waiting for its answer, so tests also read it to see whether a click
    // reached the manager.
    RewardCallback pending;
    void Initialize() override {}

  protected:
    void LoadVideoInterstitialFunc(AdTag) override {}
    bool IsVideoInterstitialReadyFunc(AdTag) override { return false; }
    void ShowVideoInterstitialFunc(AdTag, Callback cb) override { cb(); }
    void LoadRewardedVideoFunc(AdTag) override { ++loads; }
    bool IsRewardedVideoReadyFunc(AdTag) override { return ready; }
    void ShowRewardedVideoFunc(AdTag, RewardCallback cb) override {
        // Showing uses up the ad, so the button finds none until the test sets ready again.
        ready = false;
        pending = std::move(cb);
    }
    void ShowBannerFunc(AdTag) override {}
    void HideBannerFunc() override {}
};

class RewardButtonTest : public whtest::AdStaticsTest {
  protected:
    wh::Runtime rt;
    ScriptedAds* ads = nullptr;
    wh::Object* obj = nullptr;
    RewardButton* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        AdStaticsTest::SetUp();
        auto a = std::make_unique<ScriptedAds>();
        ads = a.get();
        AdManager::instance = std::move(a);
        // The button is made when the scene is built, so obj and button are null until the runtime
        // has started. This also lets a test set ready before the button first looks for an ad.
        rt.RegisterScene("S", 0, [this](wh::Scene&) {
            obj = wh::Object::Create("rewardButton");
            button = obj->AddComponent<RewardButton>();
            button->onClick.AddListener([this] { ++clicks; });
        });
    }
    void Click() { button->OnPointerClick(wh::PointerEvent{}); }
};

TEST_F(RewardButtonTest, WaitsForAnAdThenBecomesInteractableInThatFrame) {
    rt.Start();
    rt.Frame();  // Start: no ad yet
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(ads->loads, 1) << "asks for a load once";
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(ads->loads, 1);
    ads->ready = true;
    rt.Frame();
    EXPECT_TRUE(button->Interactable());
}

TEST_F(RewardButtonTest, AlreadyLoadedAdMakesItInteractableAtOnce) {
    ads->ready = true;
    rt.Start();
    rt.Frame();
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(ads->loads, 0);
}

TEST_F(RewardButtonTest, OnlyAnEarnedRewardRunsTheHandlerOnceThenItWaitsAgain) {
    ads->ready = true;
    rt.Start();
    rt.Frame();
    Click();
    ASSERT_TRUE(ads->pending);
    // The exchange empties pending before the callback runs, so the later check on it speaks of
    // the next click alone.
    std::exchange(ads->pending, nullptr)(false);  // closed early
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->Interactable()) << "a failed ad changes nothing the button knows";

    Click();
    EXPECT_FALSE(ads->pending) << "no ad ready: the click is ignored";
    ads->ready = true;
    Click();
    std::exchange(ads->pending, nullptr)(true);
    EXPECT_EQ(clicks, 1);
    // The show cleared ready, so after the earned reward the button finds no ad and has to wait
    // again.
    EXPECT_FALSE(button->Interactable()) << "waits for the next ad";
    ads->ready = true;
    rt.Frame();
    EXPECT_TRUE(button->Interactable());
}

TEST_F(RewardButtonTest, ClickWhileNotInteractableStillGoesOnWhenAnAdIsReady) {
    rt.Start();
    rt.Frame();
    ASSERT_FALSE(button->Interactable());
    ads->ready = true;
    Click();  // same frame: the wait has not seen the ad yet
    ASSERT_TRUE(ads->pending);
    button->SetInteractable(true);
    std::exchange(ads->pending, nullptr)(true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RewardButtonTest, ReactivatingRestartsTheWait) {
    ads->ready = true;
    rt.Start();
    rt.Frame();
    ads->ready = false;
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_FALSE(button->Interactable());
    // The first activation found an ad ready and asked for nothing, so this one load comes from
    // the reactivation.
    EXPECT_EQ(ads->loads, 1);
    ads->ready = true;
    rt.Frame();
    EXPECT_TRUE(button->Interactable());
}

TEST_F(RewardButtonTest, ARewardAfterTheButtonIsGoneDoesNothing) {
    ads->ready = true;
    rt.Start();
    rt.Frame();
    Click();
    // The stored callback outlives the button. It must notice that the button is gone when it
    // runs, and button and obj must not be used from here on.
    wh::Object::Destroy(obj);
    rt.Frame();
    std::exchange(ads->pending, nullptr)(true);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
