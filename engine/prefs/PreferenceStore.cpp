#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace wh {

// The outcome of a read or a setup step: SQLite's primary result code and its own message.
struct PreferenceStore::ReadResult {
    int code = SQLITE_OK;
    std::string message;
    bool Ok() const { return code == SQLITE_OK; }
};

namespace {
using ReadResult = PreferenceStore::ReadResult;

// A prepared statement that finalises itself; every value goes in through a bind. A failed
// prepare keeps SQLite's message, before any later call on the connection replaces it.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK || !st_)
            failure_ = {sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return st_ != nullptr; }
    sqlite3_stmt* Get() const { return st_; }
    const ReadResult& Failure() const { return failure_; }

  private:
    sqlite3_stmt* st_ = nullptr;
    ReadResult failure_;
};

ReadResult Failure(sqlite3* db) {
    return {sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
}

ReadResult Run(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    ReadResult r;
    if (rc != SQLITE_OK) r = {rc & 0xff, err ? err : sqlite3_errstr(rc)};
    sqlite3_free(err);
    return r;
}

// Codes that mean the file is not a sound store of ours, as opposed to one that is busy,
// unreachable or on a failing disk (those are left alone for a later run).
bool IsDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
}

// One value as the store holds it: integers as integers, everything else as the bytes of its
// text form; nullopt for NULL.
std::optional<PrefValue> ColumnValue(sqlite3_stmt* st, int col, StoredKind& kind) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            kind = StoredKind::Integer;
            return PrefValue(int64_t(sqlite3_column_int64(st, col)));
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_FLOAT:
            kind = StoredKind::Real;
            break;
        case SQLITE_BLOB:
            kind = StoredKind::Blob;
            break;
        default:
            kind = StoredKind::Text;
    }
    const void* bytes =
        kind == StoredKind::Blob ? sqlite3_column_blob(st, col) : sqlite3_column_text(st, col);
    size_t n = size_t(sqlite3_column_bytes(st, col));
    return PrefValue(bytes ? std::string(static_cast<const char*>(bytes), n) : std::string());
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

// The journal cannot be opened or made (a full disk, a quota, a folder under its name): the
// file itself may still read through a connection that needs no journal.
bool IsUnreachableJournal(int code) {
    return code == SQLITE_CANTOPEN || code == SQLITE_IOERR;
}

// A journal that holds bytes may hold commits the file itself lacks; one that cannot even be
// looked at is taken to.
bool JournalMayHoldCommits(const std::string& journal) {
    std::error_code ec;
    if (!fs::exists(journal, ec)) return bool(ec);
    if (!fs::is_regular_file(journal, ec)) return bool(ec);  // a folder holds no commits
    return fs::file_size(journal, ec) != 0 || ec;
}

// The file as an SQLite URI: absolute, with the bytes a URI gives a meaning escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::error_code ec;
    std::string abs = fs::absolute(path, ec).lexically_normal().string();
    std::string uri = "file:";
    for (char c : ec ? path : abs) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
const char* const EMPTY_FILE = "empty file (0 bytes)";
}  // namespace

PreferenceStore::PreferenceStore(std::string path, StoreMode mode) : path_(std::move(path)) {
    std::error_code ec;
    bool emptyFile = fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec;
    if (mode == StoreMode::ReadOnly) {
        OpenForReading();
    } else {
        OpenForWriting();
    }
    if (emptyFile && problem_.empty()) {
        // A store file is never empty once opened: this one lost what it held (or was cut
        // short while being created).
        problem_ = EMPTY_FILE;
        if (mode == StoreMode::ReadWrite)
            Log::Error(
                "preference store: {} is an empty file (0 bytes): nothing saved could be "
                "read; starting empty",
                path_);
    }
}

PreferenceStore::~PreferenceStore() {
    Close();
}

// Reads before anything is written, so a damaged file is found before the first write. A
// sound file that cannot be written now is read all the same and written at a later save.
void PreferenceStore::OpenForWriting() {
    if (ReadResult open = OpenFile(); !open.Ok()) {
        std::error_code ec;
        // No file yet (a data folder that takes no new file now): nothing stored is missed.
        noFileYet_ = !fs::exists(path_, ec) && !ec;
        return noFileYet_ ? StayInMemory(open.message) : Unreadable(open.message);
    }
    bool readOnlyFile = sqlite3_db_readonly(db_, "main") == 1;
    ReadResult read = LoadAll();
    if (IsUnreachableJournal(read.code)) {
        CloseDb();
        if (!ReadWithoutJournal().Ok()) return Unreadable(read.message);
        return StayInMemory(read.message);
    }
    if (readOnlyFile && (read.Ok() || IsDamage(read.code))) {
        CloseDb();
        if (!read.Ok()) {
            damaged_ = true;
            Salvage();
        }
        problem_ = sqlite3_errstr(SQLITE_READONLY);
        retry_ = !damaged_;
        Log::Error(
            "preference store: {} is read-only ({}){}; its {} values are read but changes "
            "stay in memory {}",
            path_, problem_, damaged_ ? " and damaged (" + read.message + ")" : "", values_.size(),
            retry_ ? "until a save can write them" : "for this run");
        return;
    }
    if (read.Ok()) {
        ReadResult setup = Configure();
        if (setup.Ok()) {
            writable_ = true;
            return;
        }
        if (!IsDamage(setup.code)) return StayInMemory(setup.message);  // what was read stays
        read = setup;
    }
    if (IsDamage(read.code) && fs::is_regular_file(path_)) return Recover(read.message);
    Unreadable(read.message);
}

// What the file holds could not be read: the store starts empty and never writes over the file
// this run, since its own changes would replace values it never saw.
void PreferenceStore::Unreadable(const std::string& why) {
    values_.clear();
    kinds_.clear();
    readable_ = false;
    StayInMemory(why);
}

// Reads the file through an immutable connection, which opens no journal and takes no lock.
// Sound only while no journal holds commits the file lacks, so it is not tried then.
PreferenceStore::ReadResult PreferenceStore::ReadWithoutJournal() {
    for (const char* suffix : {"-wal", "-journal"})
        if (JournalMayHoldCommits(path_ + suffix))
            return {SQLITE_CANTOPEN, std::string("its ") + suffix + " journal cannot be read"};
    values_.clear();
    kinds_.clear();
    int rc = sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    ReadResult read = rc == SQLITE_OK ? LoadAll() : ReadResult{rc & 0xff, sqlite3_errstr(rc)};
    CloseDb();
    if (!read.Ok()) {
        values_.clear();
        kinds_.clear();
    }
    return read;
}

// Support tools look without touching: no journal change, no table, no file created.
void PreferenceStore::OpenForReading() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;  // nothing stored yet
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    ReadResult read = rc == SQLITE_OK ? LoadAll() : ReadResult{rc & 0xff, sqlite3_errstr(rc)};
    CloseDb();
    if (read.Ok()) return;
    problem_ = read.message;
    if (IsUnreachableJournal(read.code) && ReadWithoutJournal().Ok()) return;
    if (IsDamage(read.code)) {
        damaged_ = true;
        Salvage();
        return;
    }
    values_.clear();
    kinds_.clear();
    readable_ = false;
}

PreferenceStore::ReadResult PreferenceStore::OpenFile(bool create) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        ReadResult r{rc & 0xff, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
        CloseDb();
        return r;
    }
    sqlite3_busy_timeout(db_, 2000);
    return {};
}

// WAL with synchronous=FULL: a commit is on disk when Save returns, and a crash in the
// middle of one leaves the previous commit intact.
ReadResult PreferenceStore::Configure() {
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        if (!wal.Ok()) return wal.Failure();
        if (sqlite3_step(wal.Get()) != SQLITE_ROW) return Failure(db_);
    }
    ReadResult r = Run(db_, "PRAGMA synchronous=FULL");
    return r.Ok() ? Run(db_, SCHEMA) : r;
}

// Every row, then a quick check of the whole file: a damaged page anywhere (an index, a
// free page) would otherwise surface only when a later save touches it.
ReadResult PreferenceStore::LoadAll() {
    {
        Statement has(db_,
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                      "name = 'prefs'");
        if (!has.Ok()) return has.Failure();
        if (sqlite3_step(has.Get()) != SQLITE_ROW) return Failure(db_);
        if (sqlite3_column_int(has.Get(), 0) == 0) return {};  // a new file
    }
    Statement st(db_, "SELECT key, value FROM prefs");
    if (!st.Ok()) return st.Failure();  // SQLITE_ERROR: a table of another shape
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
        StoredKind kind = StoredKind::Text;
        auto v = ColumnValue(st.Get(), 1, kind);
        if (!v) continue;
        std::string key = ColumnText(st.Get(), 0);
        values_[key] = std::move(*v);
        if (kind == StoredKind::Real || kind == StoredKind::Blob) kinds_[key] = kind;
    }
    if (rc != SQLITE_DONE) return Failure(db_);
    return Check();
}

ReadResult PreferenceStore::Check() {
    Statement check(db_, "PRAGMA quick_check(1)");
    if (!check.Ok()) return check.Failure();
    if (sqlite3_step(check.Get()) != SQLITE_ROW) return Failure(db_);
    std::string verdict = ColumnText(check.Get(), 0);
    if (verdict != "ok") return {SQLITE_CORRUPT, verdict};
    return {};
}

// The damaged file gives up what it still can, is kept under a new name, and a new file
// starts from those rows. One line says how it went.
void PreferenceStore::Recover(const std::string& why) {
    CloseDb();
    damaged_ = true;
    problem_ = why;
    Salvage();
    std::string lost =
        lostRows_ ? "; " + std::to_string(lostRows_) + " rows could not be read" : std::string();
    if (!SetAside()) {
        Log::Error(
            "preference store: {} is damaged ({}) and cannot be moved aside; its {} "
            "readable rows are used and changes stay in memory for this run{}",
            path_, why, values_.size(), lost);
        return;
    }
    auto rows = std::move(values_);
    auto kinds = std::move(kinds_);
    values_.clear();
    kinds_.clear();
    ReadResult made = OpenFile();
    if (made.Ok()) made = LoadAll();
    if (made.Ok()) made = Configure();
    if (!made.Ok()) {
        values_ = std::move(rows);
        kinds_ = std::move(kinds);
        return StayInMemory("it is damaged (" + why + "), kept as " + setAside_ +
                            ", and a new file cannot be made (" + made.message + ")");
    }
    std::string start = rows.empty() ? std::string("started empty: no row could be read")
                                     : "started from the " + std::to_string(rows.size()) +
                                           " rows that could still be read";
    StartFrom(std::move(rows));
    kinds_ = std::move(kinds);
    Log::Error("preference store: {} is damaged ({}); kept it as {} and {}{}", path_, why,
               setAside_, start, lost);
}

// Reads the damaged file through a read-only connection, row by row: the keys as far as the
// table's pages can be walked, then each value on its own, so a lost overflow page costs
// only the row it belongs to.
void PreferenceStore::Salvage() {
    values_.clear();
    kinds_.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_busy_timeout(db, 2000);
    // A truncated file is shorter than its header says; SQLite reads such a file only with
    // writable_schema on (a connection-only flag; this connection cannot write anyway).
    Run(db, "PRAGMA writable_schema=ON");
    std::vector<std::pair<int64_t, std::string>> keys;
    {
        // The table itself, not its key index, which may lie on a lost page.
        Statement scan(db, "SELECT rowid, key FROM prefs NOT INDEXED");
        while (scan.Ok() && sqlite3_step(scan.Get()) == SQLITE_ROW) {
            if (sqlite3_column_type(scan.Get(), 1) == SQLITE_NULL) {
                ++lostRows_;  // a cell of zeros from a cut-off page
                continue;
            }
            keys.emplace_back(sqlite3_column_int64(scan.Get(), 0), ColumnText(scan.Get(), 1));
        }
    }
    Statement one(db, "SELECT value FROM prefs NOT INDEXED WHERE rowid = ?1");
    for (auto& [rowid, key] : keys) {
        sqlite3_reset(one.Get());
        sqlite3_bind_int64(one.Get(), 1, rowid);
        StoredKind kind = StoredKind::Text;
        std::optional<PrefValue> v;
        if (one.Ok() && sqlite3_step(one.Get()) == SQLITE_ROW) v = ColumnValue(one.Get(), 0, kind);
        if (!v) {
            ++lostRows_;
            continue;
        }
        values_[key] = std::move(*v);
        if (kind == StoredKind::Real || kind == StoredKind::Blob) kinds_[key] = kind;
    }
    sqlite3_close_v2(db);
}

// Keeps the damaged file (and its journal files) under a name no later run reuses.
bool PreferenceStore::SetAside() {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path_ + ".corrupt" + (n > 1 ? "." + std::to_string(n) : "");
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path_, target, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    setAside_ = target;
    return true;
}

void PreferenceStore::StartFrom(std::map<std::string, PrefValue> rows) {
    writable_ = true;
    values_ = std::move(rows);
    for (auto& [key, value] : values_) pending_[key] = value;
    Save();
}

// Changes stay in memory. When what the file holds is known (read, or no file yet) and sound,
// each save tries the file again; otherwise writing could replace values never read.
void PreferenceStore::StayInMemory(const std::string& why) {
    CloseDb();
    writable_ = false;
    problem_ = why;
    retry_ = readable_ && !damaged_;
    behind_ = retry_;
    if (retry_)
        Log::Error(
            "preference store: cannot write {}: {}; its {} values are read and changes stay in "
            "memory until a save can write them",
            path_, why, values_.size());
    else
        Log::Error("preference store: cannot use {}: {}; changes stay in memory for this run",
                   path_, why);
}

// The file is tried again as at open, without a word when it still refuses: the open said so.
// Only a store that never had a file makes one: a file gone since would come back holding
// only this run's changes.
bool PreferenceStore::Reopen() {
    if (!retry_) return false;
    ReadResult r = OpenFile(noFileYet_);
    if (r.Ok() && sqlite3_db_readonly(db_, "main") == 1) r = {SQLITE_READONLY, ""};
    if (r.Ok()) r = Check();
    if (r.Ok()) r = Configure();
    if (!r.Ok()) {
        CloseDb();
        return false;
    }
    writable_ = true;
    return true;
}

void PreferenceStore::CloseDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

PrefType PreferenceStore::Type(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return PrefType::None;
    return std::holds_alternative<int64_t>(it->second) ? PrefType::Int : PrefType::Text;
}

StoredKind PreferenceStore::Kind(const std::string& key) const {
    if (auto it = kinds_.find(key); it != kinds_.end()) return it->second;
    switch (Type(key)) {
        case PrefType::Int:
            return StoredKind::Integer;
        case PrefType::Text:
            return StoredKind::Text;
        case PrefType::None:
            break;
    }
    return StoredKind::None;
}

int64_t PreferenceStore::GetInt(const std::string& key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<int64_t>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

std::optional<PrefValue> PreferenceStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PreferenceStore::SetInt(const std::string& key, int64_t value) {
    values_[key] = value;
    kinds_.erase(key);
    pending_[key] = PrefValue(value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    WH_ASSERT(value.find('\0') == std::string::npos && key.find('\0') == std::string::npos,
              "preference keys and texts cannot hold NUL");
    values_[key] = value;
    kinds_.erase(key);
    pending_[key] = PrefValue(value);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    kinds_.erase(key);
    pending_[key] = std::nullopt;
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(store) {
    ++store_.transactions_;
}

PreferenceStore::Transaction::~Transaction() {
    if (--store_.transactions_ == 0 && std::exchange(store_.saveAsked_, false)) store_.Commit();
}

bool PreferenceStore::Save() {
    if (transactions_ > 0) {
        saveAsked_ = true;
        return true;
    }
    return Commit();
}

// A test's failing disk: this step and every later one fail as a write to a gone disk does.
bool PreferenceStore::StepFails() {
    return steps_++ >= failFrom_;
}

void PreferenceStore::FailStepsFromForTests(size_t n) {
    steps_ = 0;
    failFrom_ = n;
}

bool PreferenceStore::Commit() {
    if (pending_.empty()) return true;
    if (!writable_ && !Reopen()) return false;  // said once, at open
    const ReadResult gone{SQLITE_IOERR, sqlite3_errstr(SQLITE_IOERR)};
    ReadResult r = StepFails() ? gone : Run(db_, "BEGIN IMMEDIATE");
    if (r.Ok()) {
        Statement put(db_,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        r = !put.Ok() ? put.Failure() : !del.Ok() ? del.Failure() : ReadResult{};
        for (auto it = pending_.begin(); r.Ok() && it != pending_.end(); ++it) {
            const auto& [key, value] = *it;
            sqlite3_stmt* st = value ? put.Get() : del.Get();
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (value) {
                if (auto* i = std::get_if<int64_t>(&*value)) {
                    sqlite3_bind_int64(st, 2, *i);
                } else {
                    const auto& t = std::get<std::string>(*value);
                    sqlite3_bind_text64(st, 2, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                }
            }
            if (StepFails())
                r = gone;
            else if (sqlite3_step(st) != SQLITE_DONE)
                r = Failure(db_);
        }
        if (r.Ok()) r = StepFails() ? gone : Run(db_, "COMMIT");
        if (!r.Ok()) Run(db_, "ROLLBACK");
    }
    if (!r.Ok()) {
        // Said once until a save gets through again: a full disk refuses every save of the
        // run. The next save starts from a fresh connection, as one that failed may keep
        // what it found wrong (a journal it could not make) for its whole life.
        if (!behind_)
            Log::Error(
                "preference store: writing {} failed: {}; changes stay in memory and each save "
                "tries again",
                path_, r.message);
        behind_ = true;
        CloseDb();
        writable_ = false;
        retry_ = true;
        return false;
    }
    if (behind_)
        Log::Info("preference store: {} is written again; the changes kept in memory are saved",
                  path_);
    behind_ = false;
    noFileYet_ = false;
    pending_.clear();
    if (onSaved_) onSaved_();
    return true;
}

// Closing writes what is pending also under a Transaction: later changes stay in memory.
void PreferenceStore::Close() {
    if (db_ || retry_) Commit();
    CloseDb();
    writable_ = false;
    retry_ = false;
}

std::string PreferenceStore::Pragma(const std::string& name) const {
    if (!db_) return {};
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return {};
    Statement st(db_, ("PRAGMA " + name).c_str());
    if (!st.Ok() || sqlite3_step(st.Get()) != SQLITE_ROW) return {};
    return ColumnText(st.Get(), 0);
}

}  // namespace wh
