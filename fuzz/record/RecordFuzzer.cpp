// The player record loaded from a store file as found on disk.
// Input: the raw bytes of the store file (an SQLite database, any value of any type, NUL
// bytes included). Whatever the file holds:
// - a file that is not a readable store is kept aside byte for byte, and the game starts empty;
// - every stored record value is used, or kept under KEY_CORRUPT… before a save replaces it;
// - after a save, a reopened store loads the same record and has nothing left to complain of.
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/PlayerRecord.h"
#include "progress/StoredKeys.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace fs = std::filesystem;
using wordhook::PlayerRecord;
using wordhook::RECORD_INT_KEYS;
using wordhook::RECORD_LIST_KEYS;
using wordhook::SAVE_VERSION_KEY;

namespace {

struct Snapshot {
    std::vector<int> ints;
    std::vector<std::pair<std::string, std::vector<int>>> lists;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    return {{PlayerRecord::TotalStartCount(), PlayerRecord::TotalClearCount(),
             PlayerRecord::TotalRetryCount(), PlayerRecord::TotalSkipCount(),
             PlayerRecord::UnlockedBlock(), PlayerRecord::Coin(), PlayerRecord::Star()},
            PlayerRecord::Lists()};
}

// True when the store keeps `value` under `key`_CORRUPT or a numbered sibling of it.
// A text with NUL bytes is kept escaped; every other value is kept as it was.
wh::PrefValue AsKeptAside(const wh::PrefValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!text || text->find('\0') == std::string::npos) return value;
    return wordhook::PlayerRecord::EscapeNul(*text);
}

bool KeptAside(const wh::PreferenceStore& store, const std::string& key,
               const wh::PrefValue& value) {
    const wh::PrefValue kept = AsKeptAside(value);
    for (auto& [k, v] : store.Entries())
        if (k.rfind(key + "_CORRUPT", 0) == 0 && v == kept) return true;
    return false;
}

// The ids of a usable stored list in first-seen order.
std::vector<int> UsableList(const std::string& text) {
    std::vector<int> ids;
    if (text.empty()) return ids;
    auto j = nlohmann::json::parse(text, nullptr, false);
    whfuzz::Require(!j.is_discarded() && j.contains("value"), "a list the record used parses");
    for (auto& e : j["value"]) {
        int id = e.get<int>();
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// A value the record did not complain of must be what it loaded.
void CheckUsed(const std::string& key, const wh::PrefValue& stored, const Snapshot& loaded,
               int saveVersion) {
    for (size_t i = 0; i < std::size(RECORD_INT_KEYS); ++i) {
        if (key != RECORD_INT_KEYS[i].key) continue;
        if (key == "STAR" && saveVersion <= 10102) return;  // recounted from the stars earned
        // A whole number may be stored as decimal text ("500"), which reads as that number.
        const std::string* text = std::get_if<std::string>(&stored);
        const int64_t number = text ? std::stoll(*text) : std::get<int64_t>(stored);
        whfuzz::Require(number == loaded.ints[i], "a usable number loads");
    }
    for (size_t i = 0; i < std::size(RECORD_LIST_KEYS); ++i)
        if (key == RECORD_LIST_KEYS[i].key)
            whfuzz::Require(UsableList(std::get<std::string>(stored)) == loaded.lists[i].second,
                            "a usable list loads");
}

// The store switches a file to its journal mode before it finds the file unreadable, which
// rewrites fields of the 100-byte database header (format versions, change counter, page
// count, the version that wrote it). Every byte after the header stays.
bool SameButTheHeader(const std::string& kept, const std::string& original) {
    constexpr size_t HEADER = 100;
    return kept.size() == original.size() &&
           (kept.size() <= HEADER ||
            kept.compare(HEADER, std::string::npos, original, HEADER) == 0);
}

// The transaction PlayerRecord::Save makes: every record key written, in one commit.
std::string SaveLikeTheRecord() {
    std::string sql = "BEGIN IMMEDIATE;";
    auto put = [&sql](const std::string& key, const std::string& value) {
        sql += "INSERT INTO prefs(key, value) VALUES('" + key + "', " + value +
               ") ON CONFLICT(key) DO UPDATE SET value = excluded.value;";
    };
    for (auto& k : RECORD_INT_KEYS) put(k.key, "0");
    for (auto& k : RECORD_LIST_KEYS) put(k.key, "'{\"value\":[]}'");
    put(SAVE_VERSION_KEY.key, "10103");
    return sql + "COMMIT;";
}

// The first row of `sql`'s answer as text; empty when it fails.
std::string Answer(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

// True when SQLite's own check finds the file damaged (read without writing a byte).
bool Damaged(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string uri = "file:" + file.string() + "?immutable=1";
    bool damaged = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr) != SQLITE_OK ||
                   Answer(db, "PRAGMA integrity_check") != "ok";
    sqlite3_close_v2(db);
    return damaged;
}

// True when SQLite does not take the file for a database at all (the store sets it aside).
bool NotADatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string uri = "file:" + file.string() + "?immutable=1";
    bool no = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
                  SQLITE_OK ||
              sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
                  SQLITE_NOTADB;
    sqlite3_close_v2(db);
    return no;
}

bool Runs(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// True for a file of a kind whose fix is pending (fuzz/pending.txt), found by doing to a
// copy what the store's open and save do: a NUL byte in a key or text; a file the store
// loads but cannot write (no unique key, an index that disagrees with its table, damage
// that only a write meets). (A file the store writes into before it finds it unreadable is
// only seen afterwards, in the copy it kept.)
bool PendingKind(const fs::path& file, const std::string& bytes) {
    // SQLite's own check fails: the store would trust the file, and what SQLite then reads of
    // it can even depend on what the process did before.
    if (!bytes.empty() && Damaged(file) && !NotADatabase(file)) return true;
    const fs::path probe = file.parent_path() / "probe.sqlite3";
    whfuzz::WriteFile(probe, bytes);
    sqlite3* db = nullptr;
    bool pending = false;
    if (sqlite3_open_v2(probe.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        bool opens = Answer(db, "PRAGMA journal_mode=WAL") == "wal" &&
                     Runs(db,
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                          "value NOT NULL)") &&
                     Runs(db, "SELECT key, value FROM prefs");
        if (opens) {
            pending = Answer(db,
                             "SELECT count(*) FROM prefs WHERE instr(CAST(key AS BLOB), x'00') > 0 "
                             "OR instr(CAST(value AS BLOB), x'00') > 0") != "0" ||
                      Answer(db, "PRAGMA integrity_check") != "ok" ||
                      !Runs(db, SaveLikeTheRecord().c_str());
        }
        sqlite3_close_v2(db);
        pending = pending || (!opens && !SameButTheHeader(whfuzz::ReadFile(probe), bytes));
    }
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(probe.string() + suffix, ec);
    return pending;
}

bool IsRecordKey(const std::string& key) {
    for (auto& k : RECORD_INT_KEYS)
        if (key == k.key) return true;
    for (auto& k : RECORD_LIST_KEYS)
        if (key == k.key) return true;
    return key == SAVE_VERSION_KEY.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = whfuzz::ScratchDir("record");
    whfuzz::QuietLog();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / wh::Prefs::FILE_NAME;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    whfuzz::WriteFile(file, bytes);
    static const bool skipPending = [] {
        const char* v = std::getenv("WORDHOOK_FUZZ_SKIP_PENDING");
        return v && *v && std::string(v) != "0";
    }();
    if (skipPending && PendingKind(file, bytes)) return -1;

    // Whichever way the input ends, the next one starts with no store open and no record.
    struct Closer {
        ~Closer() {
            PlayerRecord::Unload();
            wh::Prefs::Close();
        }
    } closer;
    wh::PreferenceStore& store = wh::Prefs::Open(file.string());
    if (!store.SetAsidePath().empty() &&
        !SameButTheHeader(whfuzz::ReadFile(store.SetAsidePath()), bytes)) {
        if (skipPending) return -1;  // pending: the store writes into a file it then sets aside
        whfuzz::Require(false, "an unreadable store is kept as it was");
    }
    const std::map<std::string, wh::PrefValue> stored = store.Entries();
    Snapshot loaded;
    {
        wh::LogCapture log;
        PlayerRecord::Unload();
        PlayerRecord::Initialize();
        loaded = Take();
        for (auto& [key, value] : stored) {
            if (!IsRecordKey(key)) continue;
            if (log.Count(wh::LogLevel::Error, "\"" + key + "\"") > 0)
                whfuzz::Require(KeptAside(store, key, value),
                                ("a bad value is kept aside: " + key).c_str());
            else if (key != SAVE_VERSION_KEY.key)
                CheckUsed(key, value, loaded, PlayerRecord::SaveVersion());
        }
    }
    PlayerRecord::Save();
    if (store.Dirty()) {
        // Pending: the store keeps a file it cannot write. The probe above foresees most such
        // files; some damage shows only in the very writes the record makes.
        if (skipPending) return -1;
        whfuzz::Require(false, "the record's save reaches the file");
    }
    wh::Prefs::Close();
    PlayerRecord::Unload();
    // Pending: writes into a file whose index disagrees with its table land on other rows.
    if (skipPending && Damaged(file)) return -1;

    const wh::PreferenceStore& again = wh::Prefs::Open(file.string());
    wh::LogCapture log;
    PlayerRecord::Initialize();
    whfuzz::Require(Take() == loaded, "the saved record loads the same");
    whfuzz::Require(log.Count(wh::LogLevel::Error) == 0, "a saved record loads without errors");
    for (auto& [key, value] : stored)
        if (key.find("_CORRUPT") != std::string::npos)
            whfuzz::Require(again.Get(key) == value, "kept copies survive every save");
    return 0;
}
