// The services' settings: the forms of the ad network's key and unit ids, and numbers in range.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceSettings.h"

using nlohmann::json;

namespace {

json Valid() {
    return json::parse(R"({
      "ads": {"sdkKey": ")" + std::string(86, 'k') + R"(",
              "interstitialUnitId": "0123456789abcdef", "rewardedUnitId": "fedcba9876543210",
              "bannerUnitId": "00112233445566ff", "loadLatencySeconds": 0.5, "fillRate": 0.8,
              "interstitialSeconds": 3, "rewardedSeconds": 10},
      "remoteConfig": {"source": "remote_config.json", "timeoutSeconds": 2},
      "analytics": {"collector": ""}})");
}

TEST(ServiceSettings, ValidSectionsAreRead) {
    std::vector<std::string> errors;
    auto s = wh::ParseServiceSettings(Valid(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.ads.rewardedUnitId, "fedcba9876543210");
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.8);
    EXPECT_DOUBLE_EQ(s.ads.interstitialSeconds, 3);
    EXPECT_EQ(s.remoteConfig.source, "remote_config.json");
    EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, 2);
    EXPECT_TRUE(s.analytics.collector.empty());
}

TEST(ServiceSettings, EachBadFieldIsNamedAndTheKeyNeverShown) {
    struct Case {
        const char* pointer;
        json value;
        const char* field;
    };
    const Case cases[] = {
        {"/ads/sdkKey", std::string(85, 'k'), "ads.sdkKey"},
        {"/ads/sdkKey", std::string(85, 'k') + "-", "ads.sdkKey"},
        {"/ads/interstitialUnitId", "0123456789ABCDEF", "ads.interstitialUnitId"},
        {"/ads/rewardedUnitId", "0123456789abcde", "ads.rewardedUnitId"},
        {"/ads/bannerUnitId", "0123456789abcdef", "ads.interstitialUnitId"},  // same as another
        {"/ads/bannerUnitId", 12, "ads.bannerUnitId"},
        {"/ads/fillRate", 1.5, "ads.fillRate"},
        {"/ads/fillRate", -0.1, "ads.fillRate"},
        {"/ads/loadLatencySeconds", "1", "ads.loadLatencySeconds"},
        {"/ads/interstitialSeconds", 0, "ads.interstitialSeconds"},
        {"/ads/rewardedSeconds", -3, "ads.rewardedSeconds"},
        {"/remoteConfig/timeoutSeconds", 0, "remoteConfig.timeoutSeconds"},
        {"/remoteConfig/source", "ftp://example.org/x", "remoteConfig.source"},
        {"/analytics/collector", "/tmp/file", "analytics.collector"},
    };
    for (auto& c : cases) {
        json j = Valid();
        j[json::json_pointer(c.pointer)] = c.value;
        std::vector<std::string> errors;
        wh::ParseServiceSettings(j, errors);
        ASSERT_EQ(errors.size(), 1u) << c.pointer;
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("kkkkkkkk"), std::string::npos) << "the key must not be echoed";
    }
}

TEST(ServiceSettings, MissingAdsSectionIsAnErrorButTheOthersAreOptional) {
    std::vector<std::string> errors;
    wh::ParseServiceSettings(json::object(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ads"), std::string::npos);
    errors.clear();
    json j = Valid();
    j.erase("remoteConfig");
    j.erase("analytics");
    auto s = wh::ParseServiceSettings(j, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(s.remoteConfig.source.empty());
}

TEST(ServiceSettings, TheShippedSettingsFileIsValid) {
    std::vector<std::string> errors;
    auto s = wh::LoadServiceSettings(WORDHOOK_SOURCE_DIR "/content/settings.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(wh::IsValidSdkKey(s.ads.sdkKey));
}

}  // namespace
