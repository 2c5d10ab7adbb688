#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace wh {
namespace {

// A prepared statement that finalises itself; every value goes in through a bind.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK && st_; }
    sqlite3_stmt* Get() const { return st_; }

  private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::Error("preference store: \"{}\" failed: {}", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (OpenFile() && Configure() && LoadAll()) return;
    // Only a file that is not a store is moved aside; a locked, unreadable-by-permission or
    // missing-folder file is left alone for a later run.
    bool notAStore =
        failCode_ == SQLITE_NOTADB || failCode_ == SQLITE_CORRUPT || failCode_ == SQLITE_ERROR;
    CloseDb();
    values_.clear();
    std::error_code ec;
    if (notAStore && fs::is_regular_file(path_, ec)) {
        SetAside();
        if (OpenFile() && Configure() && LoadAll()) return;
        CloseDb();
        values_.clear();
    }
    Log::Error("preference store: cannot use {}; changes stay in memory for this run", path_);
    OpenInMemory();
}

PreferenceStore::~PreferenceStore() {
    Close();
}

bool PreferenceStore::OpenFile() {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failCode_ = rc & 0xff;
        Log::Error("preference store: cannot open {}: {}", path_, sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

// WAL with synchronous=FULL: a commit is on disk when Save returns, and a crash in the
// middle of one leaves the previous commit intact.
bool PreferenceStore::Configure() {
    Statement wal(db_, "PRAGMA journal_mode=WAL");
    if (!wal.Ok() || sqlite3_step(wal.Get()) != SQLITE_ROW) {
        failCode_ = sqlite3_errcode(db_) & 0xff;
        Log::Error("preference store: {} is not a readable store: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    if (Exec(db_, "PRAGMA synchronous=FULL") && Exec(db_, SCHEMA)) return true;
    failCode_ = sqlite3_errcode(db_) & 0xff;
    return false;
}

bool PreferenceStore::LoadAll() {
    Statement st(db_, "SELECT key, value FROM prefs");
    if (!st.Ok()) {
        failCode_ = sqlite3_errcode(db_) & 0xff;  // SQLITE_ERROR: a table of another shape
        Log::Error("preference store: {} is not a readable store: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
        std::string key(k ? k : "", size_t(sqlite3_column_bytes(st.Get(), 0)));
        if (sqlite3_column_type(st.Get(), 1) == SQLITE_INTEGER) {
            values_[key] = int64_t(sqlite3_column_int64(st.Get(), 1));
        } else {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 1));
            values_[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(st.Get(), 1)));
        }
    }
    if (rc != SQLITE_DONE) {
        failCode_ = sqlite3_errcode(db_) & 0xff;
        Log::Error("preference store: reading {} failed: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

void PreferenceStore::CloseDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Keeps the unreadable file (and its journal files) under a name no later run reuses.
void PreferenceStore::SetAside() {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path_ + ".corrupt" + (n > 1 ? "." + std::to_string(n) : "");
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path_, target, ec);
    if (ec) {
        Log::Error("preference store: cannot move the unreadable {} aside: {}", path_,
                   ec.message());
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    setAside_ = target;
    Log::Error("preference store: {} was not a readable store; kept it as {} and started empty",
               path_, target);
}

void PreferenceStore::OpenInMemory() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !Exec(db_, SCHEMA)) CloseDb();
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

PrefType PreferenceStore::Type(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return PrefType::None;
    return std::holds_alternative<int64_t>(it->second) ? PrefType::Int : PrefType::Text;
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
    pending_[key] = PrefValue(value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    WH_ASSERT(value.find('\0') == std::string::npos && key.find('\0') == std::string::npos,
              "preference keys and texts cannot hold NUL");
    values_[key] = value;
    pending_[key] = PrefValue(value);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    pending_[key] = std::nullopt;
}

bool PreferenceStore::Save() {
    if (pending_.empty()) return true;
    if (!db_) return false;
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    Statement put(db_,
                  "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
    bool ok = put.Ok() && del.Ok();
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* st = value ? put.Get() : del.Get();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<int64_t>(&*value))
                sqlite3_bind_int64(st, 2, *i);
            else {
                const auto& t = std::get<std::string>(*value);
                sqlite3_bind_text64(st, 2, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok) {
        Log::Error("preference store: writing {} failed: {}", path_, sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK");
        return false;
    }
    if (!Exec(db_, "COMMIT")) {
        Exec(db_, "ROLLBACK");
        return false;
    }
    pending_.clear();
    return true;
}

void PreferenceStore::Close() {
    if (!db_) return;
    Save();
    CloseDb();
}

std::string PreferenceStore::Pragma(const std::string& name) const {
    if (!db_) return {};
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return {};
    Statement st(db_, ("PRAGMA " + name).c_str());
    if (!st.Ok() || sqlite3_step(st.Get()) != SQLITE_ROW) return {};
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
    return t ? t : "";
}

}  // namespace wh
