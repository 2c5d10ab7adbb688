/*
 * Gives the install a lasting random user id, brings the analytics service up and passes events on
 * to it. Initialize settles the id, then starts a dependency check whose result reaches Complete
 * through the main-thread queue, after at most one repair. Complete acts once: it configures the
 * service, reports a first start-up if none is marked, then logs the login. The event overloads
 * all end in Forward, which also keeps a bounded log for TakeLoggedEvents. State is static and has
 * no lock here, which is why worker results are posted to the main thread before they touch it.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace wordhook {
namespace {
KeyValueStore* g_store = nullptr;
// Set by the first Complete, whether it succeeded or failed; only Reset clears it.
bool g_completed = false;
std::deque<LoggedEvent> g_logged;
constexpr size_t MAX_LOGGED = 1000;

// From the system's secure source (the kernel's; in the browser, the page's crypto), never
// from the game's seeded random numbers. getentropy gives at most 256 bytes a call.
bool SecureBytes(unsigned char* out, size_t n) {
    // Requests are split to respect the 256-byte limit: 600 bytes would take calls of 256, 256 and
    // 88.
    size_t got = 0;
    while (got < n) {
        size_t chunk = std::min<size_t>(256, n - got);
        if (getentropy(out + got, chunk) != 0) break;
        got += chunk;
    }
    // After a failed call the device fills the whole buffer from its start, so a partly filled one
    // is never returned as success.
    if (got == n) return true;
    std::FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f) return false;
    got = std::fread(out, 1, n, f);
    std::fclose(f);
    return got == n;
}

// Maps each type of the array form to what the service receives: int32_t 7 becomes the integer 7,
// but int64_t 7 becomes the text "7", and true becomes "True". The single-parameter overloads skip
// this step, so there an int64_t or a double stays a number.
wh::AnalyticsParameter Convert(const LogParameter& p) {
    struct V {
        wh::AnalyticsParameter::Value operator()(int32_t v) const { return int64_t(v); }
        wh::AnalyticsParameter::Value operator()(float v) const { return double(v); }
        wh::AnalyticsParameter::Value operator()(const std::string& v) const { return v; }
        wh::AnalyticsParameter::Value operator()(int64_t v) const { return fmt::format("{}", v); }
        wh::AnalyticsParameter::Value operator()(double v) const { return fmt::format("{}", v); }
        wh::AnalyticsParameter::Value operator()(bool v) const {
            return std::string(v ? "True" : "False");
        }
    };
    return {p.first, std::visit(V{}, p.second)};
}
}  // namespace

// Only the pointer is kept, so the store must outlive its use here; Reset leaves it in place.
void AnalyticsManager::SetStore(KeyValueStore* store) {
    g_store = store;
}

std::string AnalyticsManager::NewUserId() {
    unsigned char b[16];
    WH_ASSERT(SecureBytes(b, sizeof b), "no secure random source for the user id");
    // A version-4 identifier: 122 random bits, the version and variant bits fixed.
    b[6] = (b[6] & 0x0f) | 0x40;
    // Keeps the low six bits and sets the top two to 10: 0xff becomes 0xbf, 0x00 becomes 0x80.
    b[8] = (b[8] & 0x3f) | 0x80;
    std::string s;
    // Zero padding gives every byte two digits (5 becomes "05"), so the length is always 32.
    for (unsigned char c : b) s += fmt::format("{:02x}", c);
    return s;
}

std::string AnalyticsManager::UtcDateText(std::time_t when) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below: time 0 gives
    // "19700101".
    gmtime_r(&when, &tm);
    return fmt::format("{:04d}{:02d}{:02d}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void AnalyticsManager::Initialize() {
    if (initialized) return;
    WH_ASSERT(g_store, "AnalyticsManager::Initialize needs a preference store");
    userId = g_store->GetString(USER_ID_KEY, "");
    if (userId.empty()) {
        userId = NewUserId();
        // Saved at once, so a kill right after this cannot leave the next start-up to make a
        // different id.
        g_store->SetString(USER_ID_KEY, userId);
        g_store->Save();
    }
    initialized = true;  // before any completion can run: those come through the queue
    wh::AnalyticsService* service = wh::Services::Analytics();
    if (!service) {
        // Posted even though the outcome is known, so that completion comes after Initialize has
        // returned, as it does with a service.
        wh::Runtime::Get().Post([] { Complete(wh::DependencyStatus::UnavailableMissing); });
        return;
    }
    // Results arrive on a worker; everything after them runs on the main thread.
    service->CheckDependencies(
        [](wh::DependencyStatus s) { wh::Runtime::Get().Post([s] { OnDependencyResult(s); }); });
}

// Handles the first check only. If it fails, one repair is tried and the second result goes
// straight to Complete, good or bad, so a lasting failure cannot loop.
void AnalyticsManager::OnDependencyResult(wh::DependencyStatus status) {
    if (status == wh::DependencyStatus::Available) return Complete(status);
    wh::AnalyticsService* service = wh::Services::Analytics();
    service->FixDependencies([] {
        // The repair's callback goes back through the queue too, so the second check is started
        // from the main thread.
        wh::Runtime::Get().Post([] {
            wh::Services::Analytics()->CheckDependencies(
                [](wh::DependencyStatus s) { wh::Runtime::Get().Post([s] { Complete(s); }); });
        });
    });
}

void AnalyticsManager::Complete(wh::DependencyStatus status) {
    if (g_completed) return;
    // Set before the status is looked at, so a failure is final as well: a later Available result
    // would be ignored until Reset.
    g_completed = true;
    dependencyStatus = status;
    if (status != wh::DependencyStatus::Available) {
        wh::Log::Error("Could not resolve all analytics dependencies: {}",
                       wh::DependencyStatusName(status));
        return;
    }
    wh::AnalyticsService* service = wh::Services::Analytics();
    // Collection, user id and session timeout are set before the first event below, so that event
    // is already sent under the right user.
    service->SetAnalyticsCollectionEnabled(true);
    service->SetUserId(userId);
    service->SetSessionTimeoutDuration(SESSION_TIMEOUT_SECONDS);
    serviceInitialized = true;
    // A missing key reads as 0, which is how a fresh install is recognised. The login event
    // follows on every successful start-up, first or not.
    if (g_store->GetInt(FIRST_STARTUP_KEY, 0) == 0) ReportFirstStartUp(*service);
    LogEvent("af_login");
}

// Sent once per install, so each step is on disk before the mark that stops it being sent
// again: a kill can lose neither the event nor the date for good. While the service cannot
// write, the mark waits and the next start-up reports again.
void AnalyticsManager::ReportFirstStartUp(wh::AnalyticsService& service) {
    LogEvent("af_registration_method", "af_registration_method", "FirstStartUp");
    // The mark depends on this result: setting it without a written event would stop the report
    // from ever being repeated.
    bool written = service.Flush();
    if (written) {
        g_store->SetInt(FIRST_STARTUP_KEY, 1);
        g_store->Save();
    } else {
        wh::Log::Warning(
            "analytics: the first start-up is reported again next time, as its "
            "event could not be written");
    }
    // Set whether or not the event was written; on a repeated report the date is that of the later
    // start-up.
    SetUserProperty("first_startup_date", UtcDateText(std::time(nullptr)));
    service.Flush();
}

// Every event passes through here. It is logged before the service is looked up, so the driver
// sees events even when there is no service or its set-up has not finished.
void AnalyticsManager::Forward(const std::string& name,
                               std::vector<wh::AnalyticsParameter> parameters) {
    // Dropping the oldest before adding keeps the log at 1000 entries at most when nobody collects
    // it.
    if (g_logged.size() >= MAX_LOGGED) g_logged.pop_front();
    g_logged.push_back({name, parameters});
    if (auto* service = wh::Services::Analytics()) service->LogEvent(name, parameters);
}

void AnalyticsManager::LogEvent(const std::string& name) {
    Forward(name, {});
}

void AnalyticsManager::LogEvent(const std::string& name, const std::string& parameterName,
                                int64_t parameterValue) {
    Forward(name, {{parameterName, parameterValue}});
}

void AnalyticsManager::LogEvent(const std::string& name, const std::string& parameterName,
                                int32_t parameterValue) {
    LogEvent(name, parameterName, int64_t(parameterValue));
}

void AnalyticsManager::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
    Forward(name, {{parameterName, parameterValue}});
}

void AnalyticsManager::LogEvent(const std::string& name, const std::string& parameterName,
                                const char* parameterValue) {
    // The pointer must not be null, since a std::string is built from it.
    LogEvent(name, parameterName, std::string(parameterValue));
}

void AnalyticsManager::LogEvent(const std::string& name, const std::string& parameterName,
                                double parameterValue) {
    Forward(name, {{parameterName, parameterValue}});
}

void AnalyticsManager::LogEvent(const std::string& name,
                                const std::vector<LogParameter>& parameters) {
    std::vector<wh::AnalyticsParameter> out;
    out.reserve(parameters.size());
    for (auto& p : parameters) out.push_back(Convert(p));
    Forward(name, std::move(out));
}

std::vector<LogParameter> AnalyticsManager::CommonParameters(const std::string& parameterName,
                                                             const std::string& parameterValue) {
    std::vector<LogParameter> ps;
    // Calling an empty std::function throws, so without a provider the list holds just the
    // caller's own pair.
    if (commonParameters) ps = commonParameters();
    ps.emplace_back(parameterName, parameterValue);
    return ps;
}

void AnalyticsManager::LogCommonEvent(const std::string& name, const std::string& parameterName,
                                      const std::string& parameterValue) {
    LogEvent(name, CommonParameters(parameterName, parameterValue));
}

const char* AnalyticsManager::StageEventName(StageEvent event) {
    switch (event) {
        case StageEvent::Start:
            return "stage_start";
        case StageEvent::Retry:
            return "stage_retry";
        case StageEvent::Clear:
            return "stage_clear";
        case StageEvent::Exit:
            return "stage_exit";
        case StageEvent::Skip:
            return "stage_skip";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "stage_unknown";
}

std::string AnalyticsManager::StageIdText(int stageId) {
    // C++ division and remainder truncate toward zero, as the readers of the data expect.
    return fmt::format("{}_{}", stageId / 9 + 1, stageId % 9 + 1);
}

std::vector<LogParameter> AnalyticsManager::StageParameters(int stageId) {
    return CommonParameters("stage_id", StageIdText(stageId));
}

void AnalyticsManager::LogStageEvent(StageEvent event, int stageId) {
    LogEvent(StageEventName(event), StageParameters(stageId));
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& property) {
    // Unlike events, properties leave no trace in the log, and without a service they are dropped.
    if (auto* service = wh::Services::Analytics()) service->SetUserProperty(name, property);
}

std::vector<LoggedEvent> AnalyticsManager::TakeLoggedEvents() {
    std::vector<LoggedEvent> out(std::make_move_iterator(g_logged.begin()),
                                 std::make_move_iterator(g_logged.end()));
    // The moved-from events still occupy the deque, so it has to be emptied for the next call to
    // start afresh.
    g_logged.clear();
    return out;
}

// Clears the state in memory only. The stored id and first start-up mark remain, so the next
// Initialize with the same store finds the same user.
void AnalyticsManager::Reset() {
    userId.clear();
    initialized = false;
    dependencyStatus = wh::DependencyStatus::UnavailableOther;
    serviceInitialized = false;
    g_completed = false;
    g_logged.clear();
    commonParameters = nullptr;
}

}  // namespace wordhook
