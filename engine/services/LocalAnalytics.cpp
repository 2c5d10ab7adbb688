#include "engine/services/LocalAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Http.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace wh {
namespace fs = std::filesystem;
using nlohmann::json;

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS events(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  time_ms INTEGER NOT NULL,
  session INTEGER NOT NULL,
  name TEXT NOT NULL,
  params TEXT NOT NULL,
  user_id TEXT NOT NULL DEFAULT '',
  uploaded INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS user_properties(
  name TEXT PRIMARY KEY, value TEXT NOT NULL, time_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
)sql";

std::string IsoTime(int64_t ms) {
    std::time_t secs = std::time_t(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms % 1000));
    return buf;
}

// Statement helper: prepare, bind, step, finalize; every failure is reported, never thrown.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt& Bind(int i, int64_t v) {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return s ? sqlite3_step(s) : SQLITE_ERROR; }
    int64_t Int(int c) { return sqlite3_column_int64(s, c); }
    std::string Text(int c) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return t ? t : "";
    }
};

int64_t MetaGet(sqlite3* db, const char* key, int64_t fallback) {
    Stmt st(db, "SELECT value FROM meta WHERE key = ?1");
    st.Bind(1, std::string(key));
    return st.Step() == SQLITE_ROW ? st.Int(0) : fallback;
}

void MetaSet(sqlite3* db, const char* key, int64_t v) {
    Stmt st(db,
            "INSERT INTO meta(key, value) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.Bind(1, std::string(key)).Bind(2, v).Step();
}

// A collector that is a file path receives the batches appended as JSON Lines, made
// durable before they count as sent.
HttpResult AppendToFile(const std::string& path, const std::string& body) {
    HttpResult r;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        r.error = "cannot open the collector file";
        return r;
    }
    bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    r.ok = ok;
    if (!ok) r.error = "cannot write the collector file";
    return r;
}

std::string ParamsJson(const std::vector<AnalyticsParameter>& ps) {
    json a = json::array();
    for (auto& p : ps) {
        json v;
        if (auto* i = std::get_if<int64_t>(&p.value))
            v = *i;
        else if (auto* d = std::get_if<double>(&p.value))
            v = *d;
        else
            v = std::get<std::string>(p.value);
        a.push_back(json::array({p.name, v}));
    }
    return a.dump();
}
}  // namespace

struct LocalAnalytics::Shared {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::deque<Pending> pending;
    std::string lastError;
    ~Shared() {
        if (db) sqlite3_close_v2(db);
    }
};

LocalAnalytics::LocalAnalytics(std::string dataDir, AnalyticsSettings settings)
    : dataDir_(std::move(dataDir)),
      settings_(std::move(settings)),
      shared_(std::make_shared<Shared>()) {}

LocalAnalytics::~LocalAnalytics() {
    *alive_ = false;
    if (uploadTimer_ && Runtime::Exists()) Runtime::Get().CancelTimer(uploadTimer_);
}

int64_t LocalAnalytics::NowMs() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void LocalAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // The worker touches only copies and the shared block, never this object.
    Runtime::Get().RunWorker(
        [this, alive = alive_, dir = dataDir_, keep = shared_, done = std::move(done)] {
            DependencyStatus status = OpenStore(dir, *keep);
            // Events logged while the store was closed are written by the main thread.
            if (status == DependencyStatus::Available)
                Runtime::Get().Post([this, alive, keep] {
                    if (!*alive) return;
                    std::lock_guard lock(keep->mutex);
                    WritePending();
                });
            done(status);
        });
}

void LocalAnalytics::FixDependencies(std::function<void()> done) {
    // The one thing we can repair is a missing data folder; a damaged store is left as it
    // is for the player (or support) to look at, never deleted.
    Runtime::Get().RunWorker([dir = dataDir_, done = std::move(done)] {
        std::error_code ec;
        fs::create_directories(dir, ec);
        done();
    });
}

DependencyStatus LocalAnalytics::OpenStore(const std::string& dataDir, Shared& shared) {
    std::lock_guard lock(shared.mutex);
    if (shared.db) return DependencyStatus::Available;
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dataDir, ec))
        return DependencyStatus::UnavailableMissing;
    std::string path = (fs::path(dataDir) / STORE_FILE).string();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        char* err = nullptr;
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                          &err);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, SCHEMA, nullptr, nullptr, &err);
        if (err) shared.lastError = err;
        sqlite3_free(err);
    }
    if (rc != SQLITE_OK) {
        int code = rc & 0xff;
        if (shared.lastError.empty() && db) shared.lastError = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        if (code == SQLITE_PERM || code == SQLITE_READONLY || code == SQLITE_CANTOPEN)
            return DependencyStatus::UnavailablePermission;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            return DependencyStatus::UnavailableInvalid;
        return DependencyStatus::UnavailableOther;
    }
    shared.db = db;
    return DependencyStatus::Available;
}

bool LocalAnalytics::StoreOpen() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->db != nullptr;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    std::lock_guard lock(shared_->mutex);
    if (enabled && shared_->db) WritePending();
    if (enabled) ScheduleUpload();
}

void LocalAnalytics::SetUserId(const std::string& userId) {
    userId_ = userId;
}

void LocalAnalytics::SetSessionTimeoutDuration(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) sessionTimeout_ = seconds;
}

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& parameters) {
    if (!collection_) return;  // collection off: nothing is recorded
    std::lock_guard lock(shared_->mutex);
    if (shared_->pending.size() >= MAX_PENDING) shared_->pending.pop_front();
    shared_->pending.push_back({NowMs(), name, ParamsJson(parameters)});
    if (shared_->db) WritePending();
}

void LocalAnalytics::WritePending() {
    if (!shared_->db) return;
    for (auto& [name, value] : pendingProperties_) WriteProperty(name, value);
    pendingProperties_.clear();
    if (!collection_) return;
    while (!shared_->pending.empty()) {
        WriteEvent(shared_->pending.front());
        shared_->pending.pop_front();
    }
}

void LocalAnalytics::WriteEvent(const Pending& e) {
    sqlite3* db = shared_->db;
    // A new session starts after `sessionTimeout_` without events, also across runs.
    int64_t last = MetaGet(db, "last_event_ms", -1);
    int64_t session = MetaGet(db, "session", 0);
    bool fresh =
        sessionOpened_ == false || last < 0 || e.timeMs - last > int64_t(sessionTimeout_ * 1000);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (fresh) {
        ++session;
        MetaSet(db, "session", session);
        sessionOpened_ = true;
    }
    MetaSet(db, "last_event_ms", e.timeMs);
    Stmt st(
        db,
        "INSERT INTO events(time_ms, session, name, params, user_id) VALUES(?1, ?2, ?3, ?4, ?5)");
    st.Bind(1, e.timeMs).Bind(2, session).Bind(3, e.name).Bind(4, e.paramsJson).Bind(5, userId_);
    int rc = st.Step();
    sqlite3_exec(db, rc == SQLITE_DONE ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE)
        Log::Error("analytics: cannot write the event \"{}\": {}", e.name, sqlite3_errmsg(db));
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->db) {
        pendingProperties_.emplace_back(name, value);
        return;
    }
    WriteProperty(name, value);
}

void LocalAnalytics::WriteProperty(const std::string& name, const std::string& value) {
    Stmt st(shared_->db,
            "INSERT INTO user_properties(name, value, time_ms) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(name) DO UPDATE SET value = excluded.value, time_ms = excluded.time_ms");
    st.Bind(1, name).Bind(2, value).Bind(3, NowMs()).Step();
}

int64_t LocalAnalytics::UnsentCount() const {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->db) return 0;
    Stmt st(shared_->db, "SELECT COUNT(*) FROM events WHERE uploaded = 0");
    return st.Step() == SQLITE_ROW ? st.Int(0) : 0;
}

void LocalAnalytics::ScheduleUpload() {
    if (settings_.collector.empty() || uploadTimer_) return;
    uploadTimer_ = Runtime::Get().AddTimer(settings_.uploadIntervalSeconds, [this] {
        uploadTimer_ = 0;
        UploadNow();
        ScheduleUpload();
    });
}

void LocalAnalytics::UploadNow() {
    if (settings_.collector.empty() || uploading_ || !collection_) return;
    std::string body;
    int64_t maxSeq = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->db) return;
        Stmt st(shared_->db,
                "SELECT seq, time_ms, session, name, params, user_id FROM events "
                "WHERE uploaded = 0 ORDER BY seq LIMIT 200");
        while (st.Step() == SQLITE_ROW) {
            json line = {{"seq", st.Int(0)},
                         {"time", IsoTime(st.Int(1))},
                         {"session", st.Int(2)},
                         {"name", st.Text(3)},
                         {"params", json::parse(st.Text(4), nullptr, false)},
                         {"userId", st.Text(5)}};
            body += line.dump() + "\n";
            maxSeq = st.Int(0);
        }
    }
    if (body.empty()) return;
    uploading_ = true;
    auto& rt = Runtime::Get();
    rt.RunWorker([this, alive = alive_, keep = shared_, url = settings_.collector,
                  body = std::move(body), maxSeq] {
        HttpResult r = IsHttpAddress(url) ? HttpPost(url, body, "application/x-ndjson", 10.0)
                                          : AppendToFile(SourceFilePath(url), body);
        Runtime::Get().Post([this, alive, keep, ok = r.ok, why = r.error, maxSeq] {
            if (!*alive) return;
            uploading_ = false;
            if (!ok) {
                // The rows stay unsent; the next round tries again.
                Log::Warning("analytics: upload failed ({}); will retry", why);
                return;
            }
            std::lock_guard lock(keep->mutex);
            Stmt st(keep->db, "UPDATE events SET uploaded = 1 WHERE uploaded = 0 AND seq <= ?1");
            st.Bind(1, maxSeq).Step();
        });
    });
}

bool LocalAnalytics::Export(const std::string& dataDir, std::ostream& out, std::string& error) {
    std::string path = (fs::path(dataDir) / STORE_FILE).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;  // nothing logged yet: no lines
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = std::string("cannot open the analytics store: ") +
                (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return false;
    }
    bool ok = true;
    {
        Stmt st(db, "SELECT seq, time_ms, session, name, params FROM events ORDER BY seq");
        if (!st.s) {
            error = std::string("cannot read the analytics store: ") + sqlite3_errmsg(db);
            ok = false;
        }
        int rc = SQLITE_ROW;
        while (ok && (rc = st.Step()) == SQLITE_ROW) {
            json params = json::parse(st.Text(4), nullptr, false);
            if (params.is_discarded()) params = json::array();
            nlohmann::ordered_json line;
            line["seq"] = st.Int(0);
            line["time"] = IsoTime(st.Int(1));
            line["session"] = st.Int(2);
            line["name"] = st.Text(3);
            line["params"] = params;
            out << line.dump() << "\n";
        }
        if (ok && rc != SQLITE_DONE) {
            error = std::string("cannot read the analytics store: ") + sqlite3_errmsg(db);
            ok = false;
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace wh
