#include "engine/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace wh {
namespace {
using nlohmann::json;

struct Reader {
    const json& section;
    std::string prefix;
    std::vector<std::string>& errors;

    void Error(const std::string& field, const std::string& why) {
        errors.push_back("settings.json: " + prefix + "." + field + ": " + why);
    }
    void Text(const char* field, std::string& out, bool required) {
        auto it = section.find(field);
        if (it == section.end()) {
            if (required) Error(field, "missing");
            return;
        }
        if (!it->is_string()) return Error(field, "must be a text");
        out = it->get<std::string>();
    }
    // A finite number in [lo, hi]; `open` excludes lo itself.
    void Number(const char* field, double& out, double lo, double hi, bool openLow) {
        auto it = section.find(field);
        if (it == section.end()) return;  // optional: the default stays
        if (!it->is_number()) return Error(field, "must be a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi || (openLow && v == lo))
            return Error(field, fmt(lo, hi, openLow));
        out = v;
    }
    static std::string fmt(double lo, double hi, bool openLow) {
        std::ostringstream s;
        s << "must be " << (openLow ? "above " : "at least ") << lo << " and at most " << hi;
        return s.str();
    }
};

void ReadAds(const json& root, AdNetworkSettings& a, std::vector<std::string>& errors) {
    auto it = root.find("ads");
    if (it == root.end() || !it->is_object()) {
        errors.push_back("settings.json: ads: missing or not an object");
        return;
    }
    Reader r{*it, "ads", errors};
    r.Text("sdkKey", a.sdkKey, true);
    // The key itself never goes into a message.
    if (!a.sdkKey.empty() && !IsValidSdkKey(a.sdkKey))
        r.Error("sdkKey", "must be 86 letters, digits or underscores");
    const std::pair<const char*, std::string*> units[] = {{"interstitialUnitId", &a.interstitialUnitId},
                                                          {"rewardedUnitId", &a.rewardedUnitId},
                                                          {"bannerUnitId", &a.bannerUnitId}};
    for (auto& [field, out] : units) {
        size_t before = errors.size();
        r.Text(field, *out, true);
        if (errors.size() == before && !IsValidAdUnitId(*out))
            r.Error(field, "must be 16 lowercase hexadecimal digits");
    }
    if (IsValidAdUnitId(a.interstitialUnitId) &&
        (a.interstitialUnitId == a.rewardedUnitId || a.interstitialUnitId == a.bannerUnitId ||
         (IsValidAdUnitId(a.rewardedUnitId) && a.rewardedUnitId == a.bannerUnitId)))
        r.Error("interstitialUnitId", "the three ad unit ids must differ");
    r.Number("loadLatencySeconds", a.loadLatencySeconds, 0, 600, false);
    r.Number("fillRate", a.fillRate, 0, 1, false);
    r.Number("interstitialSeconds", a.interstitialSeconds, 0, 600, true);
    r.Number("rewardedSeconds", a.rewardedSeconds, 0, 600, true);
}

void ReadRemote(const json& root, RemoteConfigSettings& rc, std::vector<std::string>& errors) {
    auto it = root.find("remoteConfig");
    if (it == root.end()) return;  // no remote configuration: the built-in defaults apply
    if (!it->is_object()) {
        errors.push_back("settings.json: remoteConfig: must be an object");
        return;
    }
    Reader r{*it, "remoteConfig", errors};
    r.Text("source", rc.source, false);
    if (rc.source.find("://") != std::string::npos && !IsHttpAddress(rc.source) &&
        rc.source.rfind("file://", 0) != 0)
        r.Error("source", "must be a file path or an http(s) address");
    r.Number("timeoutSeconds", rc.timeoutSeconds, 0, 120, true);
}

void ReadAnalytics(const json& root, AnalyticsSettings& an, std::vector<std::string>& errors) {
    auto it = root.find("analytics");
    if (it == root.end()) return;
    if (!it->is_object()) {
        errors.push_back("settings.json: analytics: must be an object");
        return;
    }
    Reader r{*it, "analytics", errors};
    r.Text("collector", an.collector, false);
    if (!an.collector.empty() && !IsHttpAddress(an.collector))
        r.Error("collector", "must be an http(s) address or empty");
    r.Number("uploadIntervalSeconds", an.uploadIntervalSeconds, 1, 86400, false);
}
}  // namespace

bool IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

bool IsValidAdUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsHttpAddress(const std::string& source) {
    std::string head;
    for (char c : source.substr(0, 8)) head += char(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

ServiceSettings ParseServiceSettings(const nlohmann::json& root, std::vector<std::string>& errors) {
    ServiceSettings s;
    if (!root.is_object()) {
        errors.push_back("settings.json: the top level must be an object");
        return s;
    }
    ReadAds(root, s.ads, errors);
    ReadRemote(root, s.remoteConfig, errors);
    ReadAnalytics(root, s.analytics, errors);
    return s;
}

ServiceSettings LoadServiceSettings(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return {};
    }
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return {};
    }
    return ParseServiceSettings(root, errors);
}

}  // namespace wh
