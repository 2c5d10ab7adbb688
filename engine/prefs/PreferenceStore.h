#pragma once
// The key-value preference store: integers and texts by key, kept in one SQLite file.
//
// Reads come from memory; changes are collected in memory and written by Save() in one
// transaction (WAL journal, synchronous=FULL), so a process killed at any moment leaves the
// last flushed state on disk, never a torn one. Close() (and the destructor) flush what is
// still pending, which is how a normal close keeps every change.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace wh {

enum class PrefType { None, Int, Text };

/// One stored value: an integer or a text.
using PrefValue = std::variant<int64_t, std::string>;

class PreferenceStore {
  public:
    /// Opens (or creates) the store file at `path`. A file that is not a readable store is
    /// renamed aside (kept, never deleted), an error line is logged and the store starts
    /// empty. When no file can be written at all the store lives in memory only.
    explicit PreferenceStore(std::string path);
    /// Flushes pending changes and closes the file.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The file this store reads and writes.
    const std::string& Path() const { return path_; }
    /// Where a corrupt file was moved at open; empty when none was.
    const std::string& SetAsidePath() const { return setAside_; }

    /// True when the key holds a value (flushed or not).
    bool HasKey(const std::string& key) const;
    /// The kind of value under the key, None when absent.
    PrefType Type(const std::string& key) const;
    /// The integer under the key; `fallback` when absent or a text.
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    /// The text under the key; `fallback` when absent or an integer.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    /// The value under the key, or nullopt.
    std::optional<PrefValue> Get(const std::string& key) const;
    /// Stores an integer (replacing a value of either type); written at the next Save.
    void SetInt(const std::string& key, int64_t value);
    /// Stores a text (any bytes but NUL); written at the next Save.
    void SetString(const std::string& key, const std::string& value);
    /// Removes the key; written at the next Save.
    void DeleteKey(const std::string& key);
    /// Every key with its value, sorted by key.
    const std::map<std::string, PrefValue>& Entries() const { return values_; }

    /// Writes every pending change in one durable transaction; false (and an error line)
    /// when the disk refused it, in which case the changes stay pending.
    bool Save();
    /// True when changes wait for a Save.
    bool Dirty() const { return !pending_.empty(); }
    /// Flushes and closes; later changes stay in memory only. Called by the destructor.
    void Close();

    /// Reads a pragma's value back as text (tests check journal_mode and synchronous).
    std::string Pragma(const std::string& name) const;

  private:
    bool OpenFile();
    bool Configure();
    bool LoadAll();
    void CloseDb();
    void SetAside();
    void OpenInMemory();

    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    int failCode_ = 0;  // primary SQLite result code of the last failed open step
    std::map<std::string, PrefValue> values_;
    std::map<std::string, std::optional<PrefValue>> pending_;  // nullopt: delete
};

}  // namespace wh
