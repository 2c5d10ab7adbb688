// What analytics hears of a rewarded ad, end to end: the reward button asks the facade, the
// facade the network adapter created by the start-up hook, the adapter our local network.
// A view is reported with the placement's name, a tap on the ad with the ad kind "Reward".
#include "AdStatics.h"

#include "ads/AdManager.h"
#include "ads/RewardButton.h"
#include "analytics/AnalyticsManager.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace wordhook;

namespace {

// Keeps what the analytics service is handed, parameters with their types.
class RecordingAnalytics : public wh::AnalyticsService {
  public:
    std::vector<std::string> events;  // "name p=v", text values only; "(not text)" otherwise
    void CheckDependencies(std::function<void(wh::DependencyStatus)> done) override {
        done(wh::DependencyStatus::Available);
    }
    void FixDependencies(std::function<void()> done) override { done(); }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetUserId(const std::string&) override {}
    void SetSessionTimeoutDuration(double) override {}
    void LogEvent(const std::string& name,
                  const std::vector<wh::AnalyticsParameter>& parameters) override {
        std::string line = name;
        for (auto& p : parameters) {
            auto* text = std::get_if<std::string>(&p.value);
            line += " " + p.name + "=" + (text ? *text : std::string("(not text)"));
        }
        events.push_back(line);
    }
    void SetUserProperty(const std::string&, const std::string&) override {}
};

struct Placement {
    AdTag tag;
    const char* name;
};
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

const wh::AdUnitIds UNITS{"0123456789abcdef", "fedcba9876543210", "00112233445566ff",
                          std::string(86, 'K')};

class RewardAnalytics : public whtest::AdStaticsTest,
                        public ::testing::WithParamInterface<Placement> {
  protected:
    wh::Runtime rt;
    std::unique_ptr<wh::LocalAdNetwork> net;  // outlives the adapter, reset in TearDown
    RecordingAnalytics analytics;
    RewardButton* button = nullptr;
    int handled = 0;

    void SetUp() override {
        AdStaticsTest::SetUp();
        rt.RegisterScene("S", 0, [this](wh::Scene&) {
            rt.BeginBuild();
            button = wh::Object::Create("rewardButton")->AddComponent<RewardButton>();
            button->adTag = GetParam().tag;
            rt.EndBuild();
            button->onClick.AddListener([this] { ++handled; });
        });
        wh::AdNetworkSettings s;
        s.sdkKey = UNITS.sdkKey;
        s.interstitialUnitId = UNITS.interstitial;
        s.rewardedUnitId = UNITS.rewarded;
        s.bannerUnitId = UNITS.banner;
        s.loadLatencySeconds = 0.5;
        s.rewardedSeconds = 2;
        net = std::make_unique<wh::LocalAdNetwork>(s, false);
        wh::Services::Install(net.get(), nullptr, &analytics, UNITS);
        rt.AddBeforeFirstSceneHook([] { AdManager::OnBeforeSceneLoadRuntimeMethod(); });
        rt.Start();
    }
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) rt.Frame();
    }
};

TEST_P(RewardAnalytics, AViewCarriesThePlacementAndATapTheKind) {
    const std::string placement = GetParam().name;
    Seconds(1);  // the SDK reports ready, the rewarded ad loads
    ASSERT_TRUE(button->Interactable()) << "the button waited for the loaded ad";
    EXPECT_TRUE(analytics.events.empty()) << "loading is not reported";

    button->OnPointerClick(wh::PointerEvent{});
    ASSERT_TRUE(net->Showing()) << "the click showed the ad";
    EXPECT_EQ(net->Showing()->placement, placement);
    EXPECT_EQ(analytics.events,
              std::vector<std::string>{"af_ad_view af_adrev_ad_type=" + placement});

    analytics.events.clear();
    ASSERT_TRUE(net->Click());  // the player taps the ad
    rt.Frame();
    EXPECT_EQ(analytics.events, std::vector<std::string>{"af_ad_click af_adrev_ad_type=Reward"});

    analytics.events.clear();
    Seconds(2);  // watched to the end: the reward
    ASSERT_TRUE(net->Close());
    rt.Frame();
    EXPECT_EQ(handled, 1) << "the reward ran the button's handler once";
    EXPECT_TRUE(analytics.events.empty()) << "reward and close are not reported";
    EXPECT_EQ(AnalyticsManager::TakeLoggedEvents().size(), 2u)
        << "the driver's event list saw the same two events";
}

INSTANTIATE_TEST_SUITE_P(
    Placements, RewardAnalytics,
    ::testing::Values(Placement{AdTag::RewardContinue, "RewardContinue"},
                      Placement{AdTag::RewardSkinSelectCoin, "RewardSkinSelectCoin"},
                      Placement{AdTag::RewardStageSelectCoin, "RewardStageSelectCoin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
