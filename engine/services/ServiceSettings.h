#pragma once
// Settings of the outside services, read from the "ads", "remoteConfig" and "analytics"
// sections of content/settings.json. The SDK key is a secret of the ad network's account:
// it is read from content, never compiled in, and never written to the log.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace wh {

struct AdNetworkSettings {
    std::string sdkKey;              ///< 86 characters: letters, digits, underscores
    std::string interstitialUnitId;  ///< 16 lowercase hexadecimal digits
    std::string rewardedUnitId;
    std::string bannerUnitId;
    double loadLatencySeconds = 1.0;  ///< real seconds from a load request to its result
    double fillRate = 1.0;            ///< chance in [0, 1] that a load fills
    double interstitialSeconds = 5.0; ///< countdown before an interstitial may be closed
    double rewardedSeconds = 15.0;    ///< how long a rewarded ad must be watched to pay
};

struct RemoteConfigSettings {
    std::string source;           ///< file path (relative to the content folder) or http(s) address; empty: none
    double timeoutSeconds = 5.0;  ///< a fetch slower than this fails
};

struct AnalyticsSettings {
    std::string collector;  ///< http(s) address for batched uploads; empty: no upload
    double uploadIntervalSeconds = 60.0;
};

struct ServiceSettings {
    AdNetworkSettings ads;
    RemoteConfigSettings remoteConfig;
    AnalyticsSettings analytics;
};

/// Reads and validates the three sections of a parsed settings object. Every problem is
/// appended to `errors` as "settings.json: <field>: <reason>"; fields in error keep defaults.
ServiceSettings ParseServiceSettings(const nlohmann::json& root, std::vector<std::string>& errors);
/// Reads `path` and parses it as above; a missing or malformed file is an error too.
ServiceSettings LoadServiceSettings(const std::string& path, std::vector<std::string>& errors);

/// True for 86 characters of A–Z, a–z, 0–9 and '_'.
bool IsValidSdkKey(const std::string& key);
/// True for exactly 16 lowercase hexadecimal digits.
bool IsValidAdUnitId(const std::string& id);
/// True when `source` names an http:// or https:// address (case-insensitive scheme).
bool IsHttpAddress(const std::string& source);

}  // namespace wh
