#pragma once
// Remote configuration read from the source named in settings: a JSON object of whole
// numbers, in a file or behind an http(s) address. A fetch runs on a worker thread and
// fails cleanly (the values in effect stay) when the source is absent, unreadable, not a
// JSON object, or slower than the timeout. Values that are not whole numbers are ignored:
// fractions, and texts too, also one that spells a number ("3").
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceSettings.h"

#include <memory>
#include <mutex>
#include <optional>

namespace wh {

class LocalRemoteConfig final : public RemoteConfig {
  public:
    /// `baseDir` resolves a relative file source (the content folder). Needs a live Runtime.
    LocalRemoteConfig(RemoteConfigSettings settings, std::string baseDir);

    void SetDefaults(const std::map<std::string, int64_t>& defaults) override;
    void Fetch(double cacheAgeSeconds, std::function<void(bool success)> done) override;
    bool Activate() override;
    int64_t GetInt64(const std::string& key) const override;

    /// Parses a fetched body into whole-number values; nullopt and `error` when it is not a
    /// JSON object. Members that are not whole numbers are named in `ignored`.
    static std::optional<std::map<std::string, int64_t>> ParseValues(
        const std::string& body, std::string& error, std::vector<std::string>& ignored);
    /// Reads at most `maxBytes` of a file, giving up after `timeoutSeconds` (pipes, stuck mounts).
    static bool ReadFileBounded(const std::string& path, double timeoutSeconds, size_t maxBytes,
                                std::string& out, std::string& error);

  private:
    struct Shared {
        std::mutex mutex;
        std::optional<std::map<std::string, int64_t>>
            fetched;  // last successful fetch, not yet activated
        double fetchedAtReal = -1;
    };
    static bool FetchNow(const RemoteConfigSettings& s, const std::string& baseDir, Shared& shared,
                         std::string& why, std::vector<std::string>& ignored);

    RemoteConfigSettings settings_;
    std::string baseDir_;
    std::map<std::string, int64_t> defaults_;
    std::map<std::string, int64_t> active_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    double lastFetchReal_ = -1;
};

}  // namespace wh
