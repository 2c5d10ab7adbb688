#include "engine/services/LocalAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Http.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>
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

// SQLITE_ROW when the events table exists, SQLITE_DONE when the store has none yet, and an
// error code when the file cannot be read as a store at all.
int FindEventsTable(sqlite3* db) {
    Stmt st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'events'");
    return st.s ? st.Step() : sqlite3_extended_errcode(db);
}

// Opens the store at `path` into `db` (closing what `db` held) and looks for its events
// table; returns what FindEventsTable returns, or the open's own error.
int OpenForExport(const std::string& path, sqlite3*& db, int flags) {
    sqlite3_close_v2(db);
    db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db, 1);
    return FindEventsTable(db);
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

struct LocalAnalytics::Batch {
    std::vector<Record> records;
    std::string userId;
    double sessionTimeout = 30 * 60;
};

struct LocalAnalytics::Shared {
    // The hand-over between the main thread and the writer.
    std::mutex mutex;
    std::condition_variable wake;       // the writer: a batch, or stop
    std::condition_variable committed;  // the main thread: an attempt finished
    Batch inbox;                        // handed over, not yet taken by the writer
    bool paused = false;  // the last attempt failed: wait for the next hand-over to retry
    bool stop = false;
    uint64_t handedTicket = 0, committedTicket = 0;
    bool failed = false;     // the last attempt failed
    std::string writeError;  // and why, for the main thread to log

    // The store, its statements and the session state: the writer's, and whoever holds dbMutex.
    std::atomic<bool> open{false};
    std::mutex dbMutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* insertEvent = nullptr;
    sqlite3_stmt* upsertProperty = nullptr;
    sqlite3_stmt* setMeta = nullptr;
    bool sessionLoaded = false;
    bool sessionOpened = false;  // this run's first stored event starts a session
    int64_t session = 0, lastEventMs = -1;
    std::string lastError;

    ~Shared() {
        for (sqlite3_stmt* st : {insertEvent, upsertProperty, setMeta}) sqlite3_finalize(st);
        if (db) sqlite3_close_v2(db);
    }
};

namespace {
bool Prepare(sqlite3* db, sqlite3_stmt*& st, const char* sql) {
    return st || sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
}

bool StepOnce(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

void BindText(sqlite3_stmt* st, int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.data(), int(v.size()), SQLITE_STATIC);  // outlives the step
}
}  // namespace

LocalAnalytics::LocalAnalytics(std::string dataDir, AnalyticsSettings settings)
    : dataDir_(std::move(dataDir)),
      settings_(std::move(settings)),
      shared_(std::make_shared<Shared>()) {
    try {
        writer_ = std::thread(&LocalAnalytics::WriterLoop, shared_);
    } catch (const std::system_error&) {
        // No threads here (a page without workers): each hand-over commits on the main thread.
    }
    runtime_ = &Runtime::Get();
    frameHook_ = runtime_->AddPhaseHook(FramePhase::EndOfFrame, [this, alive = alive_](double) {
        if (*alive) EndOfFrame();
    });
    runtime_->AddQuitHook([this, alive = alive_] {
        if (*alive) Flush();
    });
}

LocalAnalytics::~LocalAnalytics() {
    *alive_ = false;
    if (Runtime::Exists() && &Runtime::Get() == runtime_) {
        runtime_->RemovePhaseHook(frameHook_);
        if (uploadTimer_) runtime_->CancelTimer(uploadTimer_);
    }
    // Quietly: in the app this runs at exit, after the log may be gone.
    HandOver(true);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    if (writer_.joinable()) writer_.join();
}

int64_t LocalAnalytics::NowMs() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void LocalAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // The worker touches only copies and the shared block, never this object. Records
    // logged while the store was closed go with the next frame's batch.
    Runtime::Get().RunWorker([dir = dataDir_, keep = shared_, done = std::move(done)] {
        DependencyStatus status = OpenStore(dir, *keep);
        if (status != DependencyStatus::Available) {
            std::string why;
            {
                std::lock_guard lock(keep->dbMutex);
                why = keep->lastError;
            }
            if (!why.empty()) Runtime::Get().Post([why] { Log::Error("analytics: {}", why); });
        }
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
    std::lock_guard lock(shared.dbMutex);
    if (shared.db) return DependencyStatus::Available;
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dataDir, ec))
        return DependencyStatus::UnavailableMissing;
    std::string path = (fs::path(dataDir) / STORE_FILE).string();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        char* err = nullptr;
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                          &err);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, SCHEMA, nullptr, nullptr, &err);
        if (err) why = err;
        sqlite3_free(err);
    }
    if (rc != SQLITE_OK) {
        int code = rc & 0xff;
        if (why.empty()) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // The file is left as it is, for the player or support to look at.
        shared.lastError = "cannot use the analytics store " + path + ": " + why;
        sqlite3_close_v2(db);
        if (code == SQLITE_PERM || code == SQLITE_READONLY || code == SQLITE_CANTOPEN)
            return DependencyStatus::UnavailablePermission;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            return DependencyStatus::UnavailableInvalid;
        return DependencyStatus::UnavailableOther;
    }
    shared.db = db;
    shared.lastError.clear();
    shared.open = true;
    return DependencyStatus::Available;
}

bool LocalAnalytics::StoreOpen() const {
    return shared_->open;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    if (enabled) ScheduleUpload();
}

void LocalAnalytics::SetUserId(const std::string& userId) {
    userId_ = userId;
}

void LocalAnalytics::SetSessionTimeoutDuration(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) sessionTimeout_ = seconds;
}

void LocalAnalytics::Enqueue(Record r) {
    if (queue_.size() >= MAX_PENDING) queue_.pop_front();  // the store never opened: oldest go
    queue_.push_back(std::move(r));
}

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& parameters) {
    if (!collection_) return;  // collection off: nothing is recorded
    Enqueue({false, NowMs(), name, ParamsJson(parameters)});
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Enqueue({true, NowMs(), name, value});
}

void LocalAnalytics::EndOfFrame() {
    // A headless frame ends only once its records are on disk: runs are reproducible and a
    // kill loses at most the frame in progress. A window's frame hands over and goes on.
    bool ok = HandOver(runtime_->Headless());
    std::string why;
    {
        std::lock_guard lock(shared_->mutex);
        ok = ok && !shared_->failed;
        why = shared_->writeError;
    }
    if (!ok && shared_->open && !reportedFailure_)
        Log::Error(
            "analytics: cannot write to the store ({}); the records wait and are retried "
            "every frame",
            why);
    reportedFailure_ = !ok && shared_->open;
}

bool LocalAnalytics::Flush() {
    bool ok = HandOver(true);
    if (!ok && shared_->open) Log::Warning("analytics: the records could not be written yet");
    return ok;
}

bool LocalAnalytics::HandOver(bool wait) {
    Shared& s = *shared_;
    if (!s.open) return queue_.empty();
    std::unique_lock lock(s.mutex);
    auto& in = s.inbox.records;
    in.insert(in.end(), std::make_move_iterator(queue_.begin()),
              std::make_move_iterator(queue_.end()));
    queue_.clear();
    s.paused = false;  // a failed batch is tried again with this one
    bool handed = !in.empty();
    if (handed) {
        // A store that keeps failing must not hold the whole run in memory.
        if (in.size() > MAX_PENDING) in.erase(in.begin(), in.end() - MAX_PENDING);
        s.inbox.userId = userId_;
        s.inbox.sessionTimeout = sessionTimeout_;
        ++s.handedTicket;
        s.wake.notify_one();
        if (!writer_.joinable()) WriteInbox(s, lock);
    }
    bool known = wait || !writer_.joinable();  // the batch's outcome is in by now
    if (wait) {
        uint64_t ticket = s.handedTicket;
        s.committed.wait(lock, [&] { return s.committedTicket >= ticket; });
    }
    bool ok = !wait || !s.failed;
    bool committed = handed && known && !s.failed;
    lock.unlock();
    if (committed && onCommitted_) onCommitted_();
    return ok;
}

// The writer: takes the batch handed over, commits it, tells the main thread. A batch that
// fails goes back to the front of the inbox and waits for the next hand-over, so records
// keep their order and a broken store is not hammered in a loop.
void LocalAnalytics::WriterLoop(std::shared_ptr<Shared> keep) {
    Shared& s = *keep;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stop || (!s.paused && !s.inbox.records.empty()); });
        if (s.paused || s.inbox.records.empty()) return;  // stopping, nothing more to try
        WriteInbox(s, lock);
    }
}

// One attempt at the batch handed over, with `lock` (on s.mutex) held on entry and exit: on
// the writer, or on the main thread where no writer could start.
void LocalAnalytics::WriteInbox(Shared& s, std::unique_lock<std::mutex>& lock) {
    Batch batch = std::move(s.inbox);
    s.inbox = Batch{};
    uint64_t ticket = s.handedTicket;
    lock.unlock();
    std::string error;
    bool ok = CommitBatch(s, batch, error);
    lock.lock();
    if (!ok) {
        auto& in = s.inbox.records;
        in.insert(in.begin(), std::make_move_iterator(batch.records.begin()),
                  std::make_move_iterator(batch.records.end()));
        if (s.inbox.userId.empty()) s.inbox.userId = batch.userId;
        s.paused = true;
        s.writeError = error;
    }
    s.failed = !ok;
    s.committedTicket = ticket;
    s.committed.notify_all();
}

// One transaction for the whole batch, through statements prepared once. The session
// state changes only when the transaction commits.
bool LocalAnalytics::CommitBatch(Shared& s, const Batch& batch, std::string& error) {
    std::lock_guard lock(s.dbMutex);
    sqlite3* db = s.db;
    auto fail = [&](bool rollback) {
        error = sqlite3_errmsg(db);
        if (rollback) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!Prepare(db, s.insertEvent,
                 "INSERT INTO events(time_ms, session, name, params, user_id) "
                 "VALUES(?1, ?2, ?3, ?4, ?5)") ||
        !Prepare(db, s.upsertProperty,
                 "INSERT INTO user_properties(name, value, time_ms) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(name) DO UPDATE SET value = excluded.value, "
                 "time_ms = excluded.time_ms") ||
        !Prepare(db, s.setMeta,
                 "INSERT INTO meta(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value"))
        return fail(false);
    if (!s.sessionLoaded) {
        // A new session starts after the timeout without events, also across runs.
        s.lastEventMs = MetaGet(db, "last_event_ms", -1);
        s.session = MetaGet(db, "session", 0);
        s.sessionLoaded = true;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(false);
    int64_t session = s.session, last = s.lastEventMs;
    bool opened = s.sessionOpened, anyEvent = false;
    for (const Record& r : batch.records) {
        bool ok;
        if (r.property) {
            BindText(s.upsertProperty, 1, r.name);
            BindText(s.upsertProperty, 2, r.value);
            sqlite3_bind_int64(s.upsertProperty, 3, r.timeMs);
            ok = StepOnce(s.upsertProperty);
        } else {
            if (!opened || last < 0 || r.timeMs - last > int64_t(batch.sessionTimeout * 1000))
                ++session;
            opened = anyEvent = true;
            last = r.timeMs;
            sqlite3_bind_int64(s.insertEvent, 1, r.timeMs);
            sqlite3_bind_int64(s.insertEvent, 2, session);
            BindText(s.insertEvent, 3, r.name);
            BindText(s.insertEvent, 4, r.value);
            BindText(s.insertEvent, 5, batch.userId);
            ok = StepOnce(s.insertEvent);
        }
        if (!ok) return fail(true);
    }
    if (anyEvent) {
        for (auto [key, value] :
             {std::pair{"session", session}, std::pair{"last_event_ms", last}}) {
            sqlite3_bind_text(s.setMeta, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int64(s.setMeta, 2, value);
            if (!StepOnce(s.setMeta)) return fail(true);
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(true);
    s.session = session;
    s.lastEventMs = last;
    s.sessionOpened = opened;
    return true;
}

int64_t LocalAnalytics::UnsentCount() const {
    std::lock_guard lock(shared_->dbMutex);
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

// Up to 200 committed events not yet sent, as JSON Lines; `maxSeq` is the last one's seq.
std::string LocalAnalytics::ReadUnsent(Shared& s, int64_t& maxSeq) {
    std::lock_guard lock(s.dbMutex);
    std::string body;
    if (!s.db) return body;
    Stmt st(s.db,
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
    return body;
}

void LocalAnalytics::UploadNow() {
    if (settings_.collector.empty() || uploading_ || !collection_ || !StoreOpen()) return;
    uploading_ = true;
    // Reading, sending and marking all happen on the worker; the main thread only learns
    // the outcome.
    Runtime::Get().RunWorker([this, alive = alive_, keep = shared_, url = settings_.collector] {
        int64_t maxSeq = 0;
        std::string body = ReadUnsent(*keep, maxSeq);
        HttpResult r;
        r.ok = true;
        if (!body.empty()) {
            r = IsHttpAddress(url) ? HttpPost(url, body, "application/x-ndjson", 10.0)
                                   : AppendToFile(SourceFilePath(url), body);
            if (r.ok) {
                std::lock_guard lock(keep->dbMutex);
                Stmt st(keep->db,
                        "UPDATE events SET uploaded = 1 WHERE uploaded = 0 AND seq <= ?1");
                st.Bind(1, maxSeq).Step();
            }
        }
        Runtime::Get().Post([this, alive, ok = r.ok, why = r.error] {
            if (!*alive) return;
            uploading_ = false;
            // The rows stay unsent; the next round tries again.
            if (!ok) Log::Warning("analytics: upload failed ({}); will retry", why);
        });
    });
}

bool LocalAnalytics::Export(const std::string& dataDir, std::ostream& out, std::string& error) {
    std::string path = (fs::path(dataDir) / STORE_FILE).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;  // nothing logged yet: no lines
    sqlite3* db = nullptr;
    int table = OpenForExport(path, db, SQLITE_OPEN_READONLY);
    // A run killed with its write-ahead log unmerged leaves a log a read-only connection may
    // not replay; replaying it (what any next run does) changes no stored event.
    if ((table & 0xff) == SQLITE_READONLY) table = OpenForExport(path, db, SQLITE_OPEN_READWRITE);
    if (!db) {
        error = "cannot open the analytics store " + path + ": out of memory";
        return false;
    }
    bool ok = true;
    if (table != SQLITE_ROW) {
        // No table: a first run killed before its schema was committed, nothing logged.
        if (table != SQLITE_DONE)
            error = "cannot read the analytics store " + path + ": " + sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return table == SQLITE_DONE;
    }
    {
        // Events logged before the service knew the install's id carry none in the store;
        // the export gives them the install's, so that every line says whose it is.
        std::string install;
        {
            Stmt id(db, "SELECT user_id FROM events WHERE user_id <> '' ORDER BY seq DESC LIMIT 1");
            if (id.Step() == SQLITE_ROW) install = id.Text(0);
        }
        Stmt st(db, "SELECT seq, time_ms, session, name, params, user_id FROM events ORDER BY seq");
        if (!st.s) {
            error = "cannot read the analytics store " + path + ": " + sqlite3_errmsg(db);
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
            std::string user = st.Text(5);
            line["user_id"] = user.empty() ? install : user;
            out << line.dump() << "\n";
        }
        if (ok && rc != SQLITE_DONE) {
            error = "cannot read the analytics store " + path + ": " + sqlite3_errmsg(db);
            ok = false;
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace wh
