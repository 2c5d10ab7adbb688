// The house ad on screen: the close control follows the countdown, taps reach the network,
// and the ad canvas covers every scene while it shows.
#include "ads/HouseAdScreen.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/driver/ScriptedInput.h"
#include "engine/driver/UiDriver.h"
#include "engine/input/Input.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

using namespace wordhook;
using nlohmann::json;

namespace {

// Scripted driver commands play against a house ad shown by a local network, and the tests compare
// the driver's JSON replies and the order of the network's notifications. Network and screen are
// linked both ways: a show call opens the ad, and taps on it come back as clicks or closes. Time
// moves only by frames, so an ad must be given some to load before it is shown. The last test
// needs none of this and checks the countdown text directly.
wh::RuntimeConfig Config() {
    wh::RuntimeConfig c;
    c.contentDir = WORDHOOK_SOURCE_DIR "/content";
    return c;
}

class HouseAdScreenTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the screen goes before the network it was built
    // on, and both go before the runtime.
    wh::Runtime rt{Config()};
    std::unique_ptr<wh::LocalAdNetwork> net;
    std::unique_ptr<HouseAdScreen> screen;
    std::vector<std::string> seen;
    const std::string I = "0123456789abcdef", R = "fedcba9876543210";

    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        wh::TweenEngine::Get().Install(rt);
        wh::UiSystem::Install(rt);
        wh::Input::Attach(rt);
        rt.Start();
        // Must come before the two Register calls below, or it would drop the commands they add.
        wh::Driver::Reset();
        wh::ScriptedInput::Register();
        wh::UiInput::Connect();
        wh::UiDriver::Register();
        wh::AdNetworkSettings s{std::string(86, 'A'), I, R, "00112233445566ff", 0.1, 1, 2, 3};
        net = std::make_unique<wh::LocalAdNetwork>(s, false);
        screen = std::make_unique<HouseAdScreen>(*net);
        net->SetScreen(screen.get());
        auto& e = net->Events();
        e.interstitialHidden = [this](const std::string&) { seen.push_back("i.hidden"); };
        e.interstitialClicked = [this](const std::string&) { seen.push_back("i.clicked"); };
        e.rewardedHidden = [this](const std::string&) { seen.push_back("r.hidden"); };
        e.rewardedReceivedReward = [this](const std::string&, const wh::AdReward&) {
            seen.push_back("r.reward");
        };
        net->SetSdkKey(s.sdkKey);
        net->InitializeSdk();
        rt.Frame();
        net->LoadInterstitial(I);
        net->LoadRewardedAd(R);
        // Loads finish in later frames, not inside the call; ten frames are about 0.17 s at 60 a
        // second.
        for (int i = 0; i < 10; ++i) rt.Frame();
        // A scene button below, which the ad must cover.
        wh::Object* sceneCanvas = wh::UiFactory::CreateCanvas("sceneCanvas");
        wh::UiFactory::CreateButton("OnPressRetry", sceneCanvas, "Retry", {0, 0});
    }
    // The driver's commands and the tween pool are process-wide: leave none pointing here.
    void TearDown() override {
        wh::Driver::Reset();
        wh::TweenEngine::Get().KillAll();
    }
    // Returns the driver's replies, not one entry per command: a tap that succeeds and a wait
    // write nothing, so indexes count replies.
    std::vector<json> Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        wh::Driver::Run(in, out);
        std::vector<json> lines;
        std::istringstream res(out.str());
        for (std::string l; std::getline(res, l);) lines.push_back(json::parse(l));
        return lines;
    }
    static std::string Tap(const char* target) {
        return std::string(R"({"cmd":"tap","target":")") + target + "\"}\n";
    }
};

TEST_F(HouseAdScreenTest, InterstitialClosesByTheCloseControlOnlyAfterTheCountdown) {
    net->ShowInterstitial(I, "InterstitialRetry");
    auto out = Run(Tap("OnPressRetry") + Tap("adCloseButton") + "{\"cmd\":\"state\"}\n");
    // Three commands, two replies: the refused tap and the state. The tap on the close control is
    // accepted silently though it closes nothing yet.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0]["error"].get<std::string>().find("occluded"), std::string::npos)
        << "the ad covers the scene";
    json close;
    // If the control is missing, `close` stays null and the check below fails, since null is not
    // equal to false.
    for (auto& e : out[1]["ui"])
        if (e["name"] == "adCloseButton") close = e;
    EXPECT_EQ(close["interactable"], false);
    EXPECT_TRUE(net->Showing()) << "the countdown is still running";
    // The wait outlasts the countdown; the frame after the last tap lets the close take effect
    // before the checks.
    Run(Tap("adBody") + "{\"cmd\":\"wait\",\"seconds\":2}\n" + Tap("adCloseButton") +
        "{\"cmd\":\"frames\",\"n\":1}\n");
    EXPECT_FALSE(net->Showing());
    EXPECT_EQ(seen, (std::vector<std::string>{"i.clicked", "i.hidden"}));
    auto after = Run(Tap("OnPressRetry"));
    EXPECT_TRUE(after.empty()) << "the scene is reachable again";
}

TEST_F(HouseAdScreenTest, RewardedClosedEarlyPaysNothingAndWatchedToTheEndPays) {
    // Unlike the interstitial, a rewarded ad can be closed at once, at the price of the reward.
    net->ShowRewardedAd(R, "RewardContinue");
    Run(Tap("adCloseButton") + "{\"cmd\":\"frames\",\"n\":1}\n");
    EXPECT_EQ(seen, std::vector<std::string>{"r.hidden"});
    seen.clear();
    // The first ad is used up, so the second show needs a new load and time for it.
    net->LoadRewardedAd(R);
    Run("{\"cmd\":\"wait\",\"seconds\":0.2}\n");
    net->ShowRewardedAd(R, "RewardContinue");
    // The state is read before the close tap, while the countdown text is still on screen.
    auto st = Run("{\"cmd\":\"wait\",\"seconds\":3.1}\n{\"cmd\":\"state\"}\n" +
                  Tap("adCloseButton") + "{\"cmd\":\"frames\",\"n\":1}\n");
    json countdown;
    for (auto& e : st[0]["ui"])
        if (e["name"] == "adCountdown") countdown = e;
    EXPECT_EQ(countdown["text"], "Reward earned");
    EXPECT_EQ(seen, (std::vector<std::string>{"r.reward", "r.hidden"}));
}

TEST(HouseAdCountdown, TextsFollowTheAdAndTheArtShips) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(WORDHOOK_SOURCE_DIR "/content/") +
                                                 HouseAdScreen::ART));
    wh::AdShowing ad;
    ad.durationSeconds = 5;
    ad.elapsedSeconds = 1.5;
    // 5 - 1.5 leaves 3.5 seconds, shown as 4.
    EXPECT_EQ(HouseAdScreen::CountdownText(ad), "Close in 4");
    ad.closable = true;
    EXPECT_EQ(HouseAdScreen::CountdownText(ad), "");
    ad.kind = wh::AdKind::Rewarded;
    // `closable` is still true here: it blanks the interstitial's text but not the rewarded one,
    // which counts towards the reward.
    EXPECT_EQ(HouseAdScreen::CountdownText(ad), "Reward in 4");
    ad.rewardEarned = true;
    EXPECT_EQ(HouseAdScreen::CountdownText(ad), "Reward earned");
}

}  // namespace
