/*
 * Turns settings.json into a list of typed records and hands them out through one long-lived
 * component. ParseSettings reads the file in three passes (the registered record types, the ad
 * section, then the service sections) and appends to a single SettingsData, collecting errors
 * instead of stopping at the first. The content check and the runtime resource both reach it
 * through the content cache, under the same folder and file name. Record types have to be
 * registered before that parse, because an unregistered type is reported as unknown.
 */
#include "base/SettingManager.h"

#include "base/AppSettings.h"
#include "base/WebAddress.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceSettings.h"

#include <filesystem>
#include <map>

namespace wordhook {
namespace {
const char* const FILE_NAME = "settings.json";

struct RecordType {
    SettingManager::RecordParser parser;
    bool required;
};

// Built on first use, so registering works however early it happens. The map is sorted, so missing
// required types are reported in name order.
std::map<std::string, RecordType>& Types() {
    static std::map<std::string, RecordType> types;
    return types;
}

// Goes up when the resource's loader runs, not when the file is parsed.
int g_loads = 0;

// True when `s` is exactly `length` characters, each of which `allowed` accepts.
bool IsCode(const std::string& s, size_t length, bool (*allowed)(char)) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!allowed(c)) return false;
    return true;
}

bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Capitals are refused, so an id has only one spelling and the plain text comparison for repeats
// in ReadAds is enough.
bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

void ReadRecords(const wh::JsonNode& root, SettingsData& out) {
    wh::JsonNode list = root.Array("dataRecords");
    std::map<std::string, int> seen;
    for (size_t i = 0; i < list.Size(); ++i) {
        wh::JsonNode rec = list.At(i);
        auto type = rec.String("type");
        if (!type) continue;
        auto it = Types().find(*type);
        if (it == Types().end()) {
            rec.FieldError("type", "unknown record type \"" + *type + "\"");
            continue;
        }
        // Counted before parsing: a required record with bad fields gets its own errors, but not a
        // misleading "no record of type" as well.
        ++seen[*type];
        if (auto r = it->second.parser(rec)) out.dataRecords.push_back(std::move(r));
    }
    // Without a usable list, each required type would be reported missing on top of the real
    // error.
    if (!list.Valid()) return;
    for (auto& [name, t] : Types())
        if (t.required && !seen.count(name)) list.Error("no record of type \"" + name + "\"");
}

void ReadAds(const wh::JsonNode& root, SettingsData& out) {
    wh::JsonNode ads = root.Object("ads");
    if (!ads.Valid()) return;
    auto r = std::make_shared<AdNetworkSetting>();
    // The error leaves the value out, because the key must not reach the log.
    if (auto v = ads.String("sdkKey")) {
        if (IsCode(*v, 86, IsKeyCharacter))
            r->sdkKey = *v;
        else
            ads.FieldError("sdkKey", "must be 86 letters, digits or underscores");
    }
    // The two arrays run in parallel: the name at an index belongs to the field at the same index,
    // so keep their order together.
    const char* units[] = {"interstitialUnitId", "rewardedUnitId", "bannerUnitId"};
    std::string* fields[] = {&r->interstitialUnitId, &r->rewardedUnitId, &r->bannerUnitId};
    for (int i = 0; i < 3; ++i) {
        auto v = ads.String(units[i]);
        if (!v) continue;
        if (!IsCode(*v, 16, IsLowerHexDigit)) {
            ads.FieldError(units[i], "must be 16 lowercase hexadecimal digits");
            continue;
        }
        // Compares with the ids read before this one: a bannerUnitId (i = 2) equal to the first
        // gives "repeats interstitialUnitId". An earlier id that was refused is still empty and
        // cannot match 16 digits.
        for (int j = 0; j < i; ++j)
            if (*fields[j] == *v) ads.FieldError(units[i], std::string("repeats ") + units[j]);
        *fields[i] = *v;
    }
    r->loadLatencySeconds = ads.Number("loadLatencySeconds", 0, 600).value_or(0);
    r->fillRate = ads.Number("fillRate", 0, 1).value_or(1);
    r->interstitialSeconds = ads.Number("interstitialSeconds", 0, 600).value_or(0);
    r->rewardedSeconds = ads.Number("rewardedSeconds", 0, 600).value_or(0);
    out.dataRecords.push_back(std::move(r));
}

// An address is http(s) or a path, by the rule the loaders use; another scheme is refused.
bool IsSource(const std::string& s) {
    return wh::ClassifySource(s) != wh::SourceKind::Refused;
}

void ReadServices(const wh::JsonNode& root, SettingsData& out) {
    if (wh::JsonNode rc = root.Object("remoteConfig"); rc.Valid()) {
        auto r = std::make_shared<RemoteConfigSetting>();
        if (auto v = rc.String("source", true)) {
            if (IsSource(*v))
                r->source = *v;
            else
                rc.FieldError("source", "must be an http(s) address or a file path");
        }
        // The lower bound keeps out a timeout of zero; without a usable number it is 5 seconds,
        // not the struct's 0.
        r->timeoutSeconds = rc.Number("timeoutSeconds", 0.001, 600).value_or(5);
        out.dataRecords.push_back(std::move(r));
    }
    if (wh::JsonNode an = root.Object("analytics"); an.Valid()) {
        auto r = std::make_shared<AnalyticsSetting>();
        if (auto v = an.String("collector", true)) {
            if (IsSource(*v))
                r->collector = *v;
            else
                an.FieldError("collector", "must be an http(s) address, a file path or empty");
        }
        out.dataRecords.push_back(std::move(r));
    }
    // The settings menu opens only what this lets through: one rule for both.
    if (auto url = root.String("privacyPolicyUrl")) {
        std::string reason;
        if (IsOpenableUrl(*url, reason)) {
            auto r = std::make_shared<PrivacyPolicySetting>();
            r->url = *url;
            out.dataRecords.push_back(std::move(r));
        } else {
            root.FieldError("privacyPolicyUrl",
                            "must be an http(s) address the browser may open (" + reason + ")");
        }
    }
}
}  // namespace

void SettingManager::RegisterRecordType(const std::string& type, RecordParser parser,
                                        bool required) {
    // Registering a type again replaces both its parser and its required flag.
    Types()[type] = {std::move(parser), required};
}

std::shared_ptr<SettingsData> SettingManager::ParseSettings(const std::string& contentDir,
                                                            wh::ContentErrors& errors) {
    auto data = std::make_shared<SettingsData>();
    auto doc = wh::ReadJsonFile((std::filesystem::path(contentDir) / FILE_NAME).string(), FILE_NAME,
                                errors);
    // Callers get an empty SettingsData rather than null, with the failure in errors.
    if (!doc) return data;
    // The node points into doc, which ends with this call, so parsers must copy what they keep.
    wh::JsonNode root(&*doc, "(root)", FILE_NAME, &errors);
    if (!doc->is_object()) {
        root.Error("must be an object");
        return data;
    }
    // The order matters: Get returns the first match, so authored records come before the fixed
    // sections.
    ReadRecords(root, *data);
    ReadAds(root, *data);
    ReadServices(root, *data);
    return data;
}

std::shared_ptr<SettingsData> SettingManager::CachedSettings(const std::string& contentDir,
                                                             wh::ContentErrors* errors) {
    return wh::ContentCache::Get<SettingsData>(
        contentDir, FILE_NAME, [&](wh::ContentErrors& e) { return ParseSettings(contentDir, e); },
        errors);
}

void SettingManager::AddContentValidator() {
    wh::AddContentValidator("settings", [](const std::string& dir, wh::ContentErrors& errors) {
        auto data = CachedSettings(dir, &errors);
        // Counts the fixed sections too: three authored records plus ads, remoteConfig, analytics
        // and privacyPolicyUrl read as "7 settings records".
        return std::to_string(data->dataRecords.size()) + " settings records";
    });
}

void SettingManager::RegisterResource(wh::Runtime& rt) {
    // Copied into the loader, which may run long after this call returns.
    std::string dir = rt.Config().contentDir;
    rt.RegisterResource<SettingsData>("SettingManager", [dir]() {
        ++g_loads;
        // Start-up refuses content with errors, so the log only shows them when a test skips
        // the check.
        return wh::ContentCache::GetLogged<SettingsData>(
            dir, FILE_NAME, [&](wh::ContentErrors& e) { return ParseSettings(dir, e); });
    });
}

int SettingManager::ResourceLoads() {
    return g_loads;
}

SettingManager* SettingManager::Instance() {
    // The handle stops being live when the component is destroyed, so the next call builds a new
    // one.
    if (_instance.Live()) return _instance.Get();
    auto& rt = wh::Runtime::Get();
    auto data = rt.LoadResource<SettingsData>("SettingManager");
    wh::Object* obj = wh::Object::Create("SettingManager");
    wh::Object::DontDestroyOnLoad(obj);
    auto* m = obj->AddComponent<SettingManager>();
    // Copies the list but shares the records. Without data the registry stays empty and Get
    // returns null.
    if (data) m->dataRecords = data->dataRecords;
    _instance = m->HandleAs<SettingManager>();
    return m;
}

}  // namespace wordhook
