#pragma once
// The key-value preference store: integers and texts by key, kept in one SQLite file.
//
// Reads come from memory; changes are collected in memory and written by Save() in one
// transaction (WAL journal, synchronous=FULL), so a process killed at any moment leaves the
// last flushed state on disk, never a torn one. Close() (and the destructor) flush what is
// still pending, which is how a normal close keeps every change. Changes that belong
// together go out in one commit under a Transaction: every Save while one is alive waits
// for the end of the outermost one.
//
// What the file held is never thrown away: a damaged file is read row by row as far as it
// can be, kept under a new name, and the store starts from the rows it could read; a file
// that cannot be used (locked, a folder in its place) is left as it is and changes stay in
// memory. A sound file that can be read but not written (read-only, a full disk or a quota,
// a journal that cannot be made) shows its values; changes stay in memory, the log says so
// once, and every Save tries the file again, so they reach it when it takes bytes again. A
// store opened for reading only never changes the file at all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace wh {

enum class PrefType { None, Int, Text };

/// How a value was kept in the file. Real numbers and binary data are loaded as texts (the
/// store holds only integers and texts); their kind tells readers what they were.
enum class StoredKind { None, Integer, Text, Real, Blob };

/// ReadOnly: for support tools; the file is read and never written, moved or created.
enum class StoreMode { ReadWrite, ReadOnly };

/// One stored value: an integer or a text.
using PrefValue = std::variant<int64_t, std::string>;

class PreferenceStore {
  public:
    /// Puts off every Save of the store while it lives to the end of the outermost one, which
    /// saves once when any Save was asked for: changes made under it reach the file in one
    /// commit or not at all. Nests; lives on the main thread's stack, never longer than the
    /// store.
    class Transaction {
      public:
        explicit Transaction(PreferenceStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        PreferenceStore& store_;
    };

    /// Opens (or, for ReadWrite, creates) the store file at `path`. ReadWrite: a damaged file
    /// gives up the rows that can still be read, is renamed aside (kept, never deleted) and
    /// the store starts from those rows in a new file; a file that cannot be used is left
    /// alone and changes stay in memory; one that reads but cannot be written is read and
    /// written at a later Save. Each finding is one log line. ReadOnly logs nothing: the
    /// caller reports Problem().
    explicit PreferenceStore(std::string path, StoreMode mode = StoreMode::ReadWrite);
    /// Flushes pending changes and closes the file.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The file this store reads and writes.
    const std::string& Path() const { return path_; }
    /// Where a damaged file was moved at open; empty when none was.
    const std::string& SetAsidePath() const { return setAside_; }
    /// True while changes reach the file at Save (false: read-only mode, a file that cannot
    /// be written now, a save the disk refused, or after Close).
    bool Writable() const { return writable_; }
    /// True when the file's values were read, in full or in part (a missing file counts).
    bool Readable() const { return readable_; }
    /// True when the file was damaged: only some of its rows (or none) could be read.
    bool Damaged() const { return damaged_; }
    /// What went wrong at open, in SQLite's words where it has them; empty when nothing did.
    const std::string& Problem() const { return problem_; }
    /// Rows that could not be read from a damaged file.
    size_t LostRows() const { return lostRows_; }

    /// True when the key holds a value (flushed or not).
    bool HasKey(const std::string& key) const;
    /// The kind of value under the key, None when absent.
    PrefType Type(const std::string& key) const;
    /// How the value under the key was stored (a value set in this run: Integer or Text).
    StoredKind Kind(const std::string& key) const;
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

    /// Writes every pending change in one durable transaction; false when they did not reach
    /// the file (it cannot be written, or the disk refused them: one error line with SQLite's
    /// message until a save gets through), in which case the changes stay pending. A store
    /// that could not write tries its file again first, unless what the file holds is not
    /// known (it could not be read, or was damaged and could not be replaced). Under a
    /// Transaction it only asks the outermost one's end to save, and returns true.
    bool Save();
    /// Called after each Save that wrote changes to the file (the browser then copies the
    /// data folder to IndexedDB). Main thread.
    void SetSavedListener(std::function<void()> fn) { onSaved_ = std::move(fn); }
    /// True when changes wait for a Save.
    bool Dirty() const { return !pending_.empty(); }
    /// Flushes (trying the file once more when it could not be written) and closes; later
    /// changes stay in memory only. Called by the destructor.
    void Close();

    /// Reads a pragma's value back as text (tests check journal_mode and synchronous).
    std::string Pragma(const std::string& name) const;

    /// Tests: from the `n`th step on that saves take on the file (counted from 0 at this call:
    /// a save's BEGIN, each row it writes or deletes, its COMMIT), every step fails as on a
    /// disk that has gone away, so the file keeps what the commits before it left.
    void FailStepsFromForTests(size_t n);
    /// Tests: the steps saves have taken on the file since the last FailStepsFromForTests.
    size_t SaveStepsForTests() const { return steps_; }

    /// The outcome of one step on the file (the store's own bookkeeping).
    struct ReadResult;

  private:
    void OpenForWriting();
    void OpenForReading();
    ReadResult OpenFile(bool create = true);
    ReadResult Configure();
    ReadResult LoadAll();
    ReadResult Check();
    ReadResult ReadWithoutJournal();
    void Unreadable(const std::string& why);
    bool Reopen();
    void Recover(const std::string& why);
    void Salvage();
    bool SetAside();
    void StartFrom(std::map<std::string, PrefValue> rows);
    void StayInMemory(const std::string& why);
    void CloseDb();
    bool Commit();
    bool StepFails();

    std::string path_;
    std::function<void()> onSaved_;
    std::string setAside_;
    std::string problem_;
    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool retry_ = false;      // not writable at open, but each save tries the file again
    bool behind_ = false;     // changes did not reach the file, and the log has said so
    bool noFileYet_ = false;  // there was no file to open, and none could be made
    bool readable_ = true;
    bool damaged_ = false;
    size_t lostRows_ = 0;
    std::map<std::string, PrefValue> values_;
    std::map<std::string, StoredKind> kinds_;  // loaded values that were neither int nor text
    std::map<std::string, std::optional<PrefValue>> pending_;  // nullopt: delete
    int transactions_ = 0;                                     // Transactions alive
    bool saveAsked_ = false;                                   // a Save came while one was
    size_t steps_ = 0;
    size_t failFrom_ = SIZE_MAX;
};

}  // namespace wh
