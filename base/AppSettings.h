#pragma once
// The settings sections every app has beside its own records: the ad network, remote
// configuration, analytics collector and privacy page. They sit in the settings registry
// as records, so `SettingManager::Instance()->Get<AdNetworkSetting>()` finds them.
#include "base/DataRecord.h"

#include <string>

namespace wordhook {

/// "ads": the ad network's key, its three unit ids and how the local network behaves.
struct AdNetworkSetting : DataRecord {
    std::string sdkKey;  ///< never written to the log
    std::string interstitialUnitId, rewardedUnitId, bannerUnitId;
    double loadLatencySeconds = 0;   ///< how long a load takes
    double fillRate = 1;             ///< share of loads that succeed, 0–1
    double interstitialSeconds = 0;  ///< how long an interstitial runs
    double rewardedSeconds = 0;      ///< how long a rewarded ad must be watched
};

/// "remoteConfig": where the skip numbers come from (an http(s) address or a file path).
struct RemoteConfigSetting : DataRecord {
    std::string source;
    double timeoutSeconds = 0;
};

/// "analytics": where events are uploaded (an http(s) address, a file path, or empty).
struct AnalyticsSetting : DataRecord {
    std::string collector;
};

/// "privacyPolicyUrl": the privacy-policy web page.
struct PrivacyPolicySetting : DataRecord {
    std::string url;
};

}  // namespace wordhook
