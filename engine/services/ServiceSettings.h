#pragma once
// Settings of the outside services (the app reads them from the "ads", "remoteConfig" and
// "analytics" sections of content/settings.json). The SDK key is a secret of the ad
// network's account: it comes from content, is never compiled in, and never logged.
#include <string>

namespace wh {

struct AdNetworkSettings {
    std::string sdkKey;              ///< 86 characters: letters, digits, underscores
    std::string interstitialUnitId;  ///< 16 lowercase hexadecimal digits
    std::string rewardedUnitId;
    std::string bannerUnitId;
    double loadLatencySeconds = 1.0;   ///< real seconds from a load request to its result
    double fillRate = 1.0;             ///< chance in [0, 1] that a load fills
    double interstitialSeconds = 5.0;  ///< countdown before an interstitial may be closed
    double rewardedSeconds = 15.0;     ///< how long a rewarded ad must be watched to pay
};

struct RemoteConfigSettings {
    std::string
        source;  ///< file path (relative to the content folder) or http(s) address; empty: none
    double timeoutSeconds = 5.0;  ///< a fetch slower than this fails
};

struct AnalyticsSettings {
    std::string collector;  ///< http(s) address or file path for batched uploads; empty: no upload
    double uploadIntervalSeconds = 60.0;
};

struct ServiceSettings {
    AdNetworkSettings ads;
    RemoteConfigSettings remoteConfig;
    AnalyticsSettings analytics;
};

/// True for 86 characters of A–Z, a–z, 0–9 and '_'.
bool IsValidSdkKey(const std::string& key);
/// True for exactly 16 lowercase hexadecimal digits.
bool IsValidAdUnitId(const std::string& id);
/// True when `source` names an http:// or https:// address (case-insensitive scheme).
bool IsHttpAddress(const std::string& source);

/// The lower-cased scheme of an address ("https" of "HTTPS://…"); empty when it has none.
std::string AddressScheme(const std::string& s);

/// What a remote-configuration source (or analytics collector) names.
enum class SourceKind {
    None,     ///< empty: no source
    File,     ///< a path, or a file:// address
    Http,     ///< an http:// or https:// address with a host
    Refused,  ///< another scheme, an address without a host or path, or a control byte
};
/// The one rule for sources, shared by the settings check and the loaders: a text that starts
/// with a scheme ("name:") must use http, https or file (any case); one without is a path.
SourceKind ClassifySource(const std::string& source);
/// The path a File source names: the text itself, or what follows "file://".
std::string SourceFilePath(const std::string& source);

}  // namespace wh
