#pragma once
// The remote-configuration service: integer defaults by key, a fetch from the server,
// activation of what was fetched, and reads as 64-bit integers.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace wh {

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;
    /// Values used for keys that no activated fetch has set (main thread).
    virtual void SetDefaults(const std::map<std::string, int64_t>& defaults) = 0;
    /// Fetches unless a fetch younger than `cacheAgeSeconds` exists (0: always fetch).
    /// `done(success)` is called exactly once and may run on a worker thread.
    virtual void Fetch(double cacheAgeSeconds, std::function<void(bool success)> done) = 0;
    /// Makes the last successful fetch's values current; false when nothing changed (main thread).
    virtual bool Activate() = 0;
    /// The current value of `key`: activated, else default, else 0 (main thread).
    virtual int64_t GetInt64(const std::string& key) const = 0;
};

}  // namespace wh
