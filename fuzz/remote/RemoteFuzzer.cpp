// Remote-configuration values as a source would hand them over.
// Input: the fetched body. Whatever it holds, the values read are whole numbers, every member
// is read or named as ignored, and each skip number the ad facade takes from them is never
// negative and counts as the facade promises: n shows one request in n + 1.
// The input is also tried as a source text: the rule for sources gives one answer.
#include "fuzz/FuzzSupport.h"

#include "ads/AdManager.h"
#include "ads/MaxAdManager.h"
#include "engine/core/Log.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <set>

namespace {

void CheckSkipCount(int n) {
    wordhook::AdManager::AdSkipCount count(wordhook::AdTag::InterstitialRetry, n);
    const int requests = std::min(n, 50) + 1;
    int shown = 0;
    for (int i = 0; i < requests; ++i) shown += count.Check() ? 1 : 0;
    if (n <= 50) whfuzz::Require(shown == 1, "one request in n + 1 shows");
}

void CheckSource(const std::string& text) {
    wh::SourceKind kind = wh::ClassifySource(text);
    whfuzz::Require((kind == wh::SourceKind::None) == text.empty(), "only empty is no source");
    whfuzz::Require(wh::IsHttpAddress(text) == (kind == wh::SourceKind::Http), "one rule");
    if (kind == wh::SourceKind::File)
        whfuzz::Require(!wh::SourceFilePath(text).empty(), "a file source names a path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    whfuzz::QuietLog();
    const std::string body(reinterpret_cast<const char*>(data), size);
    CheckSource(body);
    std::string error;
    std::vector<std::string> ignored;
    auto values = wh::LocalRemoteConfig::ParseValues(body, error, ignored);
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    whfuzz::Require(values.has_value() == (!j.is_discarded() && j.is_object()),
                    "a JSON object and only that gives values");
    if (!values) {
        whfuzz::Require(!error.empty(), "a failed read says why");
        return 0;
    }
    std::set<std::string> seen(ignored.begin(), ignored.end());
    for (auto& [key, value] : *values) {
        seen.insert(key);
        int n = wordhook::MaxAdManager::SkipNumFromRemote(key.c_str(), value);
        whfuzz::Require(n >= 0, "a remote skip number is never negative");
        CheckSkipCount(n);
    }
    for (auto& [key, value] : j.items())
        whfuzz::Require(seen.count(key) == 1, "every member is read or named as ignored");
    return 0;
}
