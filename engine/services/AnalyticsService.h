#pragma once
// The analytics service: an asynchronous dependency check (and fix), collection on/off, a
// user id, a session timeout, events with typed parameters, and user properties.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace wh {

/// Outcome of the dependency check: available, or why the service cannot be used.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
/// The status's name, e.g. "UnavailablePermission".
const char* DependencyStatusName(DependencyStatus s);

/// One event parameter; the value keeps its type (integer, floating point or text).
struct AnalyticsParameter {
    using Value = std::variant<int64_t, double, std::string>;
    std::string name;
    Value value;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    /// Checks whether the service can be used; `done` runs once, possibly on a worker thread.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Tries to repair what the check found; `done` runs once, possibly on a worker thread.
    virtual void FixDependencies(std::function<void()> done) = 0;
    /// Main-thread operations from here on.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    /// Inactivity after which the next event starts a new session, in seconds.
    virtual void SetSessionTimeoutDuration(double seconds) = 0;
    /// Records an event; parameters keep their order.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    /// Makes every event and property handed over so far durable before returning; false
    /// when that could not be done (main thread; may block for a disk write). A service that
    /// records synchronously has nothing to do.
    virtual bool Flush() { return true; }
};

}  // namespace wh
