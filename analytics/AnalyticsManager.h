#pragma once
// The game's one door to the analytics service: a stable anonymous user id, the set-up at
// start-up, the first start-up mark, and events with parameters. The events and their
// parameters form a contract with whoever reads the data: change them only on purpose.
#include "engine/services/AnalyticsService.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace wordhook {

class KeyValueStore;

/// A parameter value of the array form: int and float are widened, a text stays a text,
/// anything else is sent as its text form.
using LogValue = std::variant<int32_t, float, std::string, int64_t, double, bool>;
using LogParameter = std::pair<std::string, LogValue>;

/// An event as it was handed to the service (for the driver's `events` section).
struct LoggedEvent {
    std::string name;
    std::vector<wh::AnalyticsParameter> parameters;
};

class AnalyticsManager {
  public:
    static inline std::string userId;
    static inline bool initialized = false;
    static inline wh::DependencyStatus dependencyStatus = wh::DependencyStatus::UnavailableOther;
    static inline bool serviceInitialized = false;

    static constexpr const char* USER_ID_KEY = "USER_ID";
    static constexpr const char* FIRST_STARTUP_KEY = "FIRST_STARTUP";
    static constexpr double SESSION_TIMEOUT_SECONDS = 30 * 60;

    /// Loads or creates the user id and starts the service's set-up; later calls return at
    /// once. Returns before the service is ready; needs the store and a live Runtime.
    static void Initialize();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         int64_t parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         int32_t parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         const char* parameterValue);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         double parameterValue);
    /// Any number of parameters, in array order.
    static void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& property);

    /// The preference store holding "USER_ID" and "FIRST_STARTUP" (not owned).
    static void SetStore(KeyValueStore* store);
    /// Where the common parameters come from (the player record's counters, as texts).
    static inline std::function<std::vector<LogParameter>()> commonParameters;
    /// The common parameters followed by one own text pair: what every "common" event sends.
    static std::vector<LogParameter> CommonParameters(const std::string& parameterName,
                                                      const std::string& parameterValue);
    /// The common parameters followed by one own text pair, through the array form.
    static void LogCommonEvent(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue);

    /// The events of a stage; each carries the common parameters and "stage_id".
    enum class StageEvent { Start, Retry, Clear, Exit, Skip };
    /// The event's name on the service ("stage_start" …).
    static const char* StageEventName(StageEvent event);
    /// "{block}_{cell}", both counted from 1, by integer division by 9 truncating toward zero:
    /// 0 gives "1_1", 13 gives "2_5", -1 gives "1_0".
    static std::string StageIdText(int stageId);
    /// The common parameters followed by "stage_id" = StageIdText(stageId).
    static std::vector<LogParameter> StageParameters(int stageId);
    /// Sends a stage event with StageParameters; callers raise their counter first.
    static void LogStageEvent(StageEvent event, int stageId);

    /// 32 lowercase hexadecimal digits of a fresh random 128-bit id from a secure source.
    static std::string NewUserId();
    /// "yyyyMMdd" of the given moment in UTC.
    static std::string UtcDateText(std::time_t when);
    /// Events handed to the service since the last call (oldest first; at most 1000 kept).
    static std::vector<LoggedEvent> TakeLoggedEvents();
    /// Back to the state before the first Initialize (tests).
    static void Reset();

  private:
    static void OnDependencyResult(wh::DependencyStatus status);
    static void Complete(wh::DependencyStatus status);
    static void ReportFirstStartUp(wh::AnalyticsService& service);
    static void Forward(const std::string& name, std::vector<wh::AnalyticsParameter> parameters);
};

}  // namespace wordhook
