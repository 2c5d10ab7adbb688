#pragma once
// Our analytics service: events and user properties written durably to an SQLite store in
// the data folder ("analytics.sqlite"), each event with its time (UTC) and session. The
// dependency check opens the store on a worker thread; events logged before that are kept
// in memory and written, in order, once it is open. With a collector address set, events
// are uploaded in batches (POSTed as JSON Lines, or appended to a collector file); a
// failed upload is retried later and loses nothing.
#include "engine/services/AnalyticsService.h"
#include "engine/services/ServiceSettings.h"

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <utility>

namespace wh {

class LocalAnalytics final : public AnalyticsService {
  public:
    static constexpr const char* STORE_FILE = "analytics.sqlite";
    static constexpr size_t MAX_PENDING = 10000;

    /// Needs a live Runtime for the worker and the upload timer.
    LocalAnalytics(std::string dataDir, AnalyticsSettings settings = {});
    ~LocalAnalytics() override;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void FixDependencies(std::function<void()> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& userId) override;
    void SetSessionTimeoutDuration(double seconds) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    /// True once the store is open (main thread).
    bool StoreOpen() const;
    /// Events written to the store but not yet accepted by the collector.
    int64_t UnsentCount() const;
    /// Sends one batch now if a collector is set and no upload is under way (main thread).
    void UploadNow();
    /// Milliseconds since the epoch used for new events; tests pin it (0: the system clock).
    void SetClockForTests(std::function<int64_t()> nowMs) { clock_ = std::move(nowMs); }

    /// Prints every stored event of the data folder's store as JSON Lines
    /// {"seq","time","session","name","params"} in order; false and `error` when unreadable.
    static bool Export(const std::string& dataDir, std::ostream& out, std::string& error);

  private:
    struct Pending {
        int64_t timeMs;
        std::string name;
        std::string paramsJson;
    };
    struct Shared;  // state the worker may touch

    static DependencyStatus OpenStore(const std::string& dataDir, Shared& shared);
    void WritePending();  // caller holds the mutex
    void WriteEvent(const Pending& e);
    void WriteProperty(const std::string& name, const std::string& value);
    int64_t NowMs() const;
    void ScheduleUpload();

    std::string dataDir_;
    AnalyticsSettings settings_;
    std::shared_ptr<Shared> shared_;
    bool collection_ = true;
    std::string userId_;
    double sessionTimeout_ = 30 * 60;
    std::function<int64_t()> clock_;
    bool sessionOpened_ = false;  // this run's first stored event starts a session
    std::vector<std::pair<std::string, std::string>> pendingProperties_;
    bool uploading_ = false;
    int uploadTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wh
