/*
 * Exercises the preference store against real SQLite files: what a save commits, what a close or a
 * kill leaves, and what happens when the file is missing, garbage, locked, damaged or refuses
 * writes. The usual path is to write through one store, let it close at the end of a block, then
 * open the file afresh and compare. Failure tests spoil the file system, count the log lines in a
 * LogCapture, and often heal the fault to see whether waiting changes arrive. The tests use the
 * file at StorePath(), so tables of cases clear it, or its whole folder, before each case.
 */
#include "tests/support/StoreFiles.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string StorePath(const char* name = "prefs.sqlite3") {
    return (fs::path(std::getenv("XDG_DATA_HOME")) / name).string();
}

using whtest::ExclusiveLock;
using whtest::ReadBytes;
using whtest::Sql;

// Bytes 1 to 255 in order are not valid UTF-8, so a text must come back byte for byte, without
// being checked or converted. NUL is left to the blob test further down.
std::string AllBytesButNul() {
    std::string s;
    for (int i = 1; i < 256; ++i) s.push_back(char(i));
    return s;
}
}  // namespace

TEST(PreferenceStore, ValuesRoundTripThroughTheFile) {
    struct Case {
        std::string key;
        wh::PrefValue value;
    };
    // The quoted key would break any statement built by pasting text together, so it passes only
    // if keys are bound or escaped. BIG lies just under the 64-bit limit of about 9.22e18.
    const std::vector<Case> cases = {
        {"COIN", int64_t(120)},
        {"NEGATIVE", int64_t(-7)},
        {"BIG", int64_t(9'000'000'000'000'000'000)},
        {"EMPTY_TEXT", std::string()},
        {"LIST", std::string(R"({"value":[0,4,13]})")},
        {"quote\"d' key; DROP TABLE prefs;--", std::string("it's \"quoted\"")},
        {"new\nline key", std::string("line one\nline two\r\n")},
        {"BINARY", AllBytesButNul()},
        {"MEGABYTE", std::string(1 << 20, 'm')},
    };
    {
        // This store ends with its block, so the values checked below can have come only from the
        // file.
        wh::PreferenceStore store(StorePath());
        for (auto& c : cases) {
            if (auto* i = std::get_if<int64_t>(&c.value))
                store.SetInt(c.key, *i);
            else
                store.SetString(c.key, std::get<std::string>(c.value));
        }
        ASSERT_TRUE(store.Save());
    }
    wh::PreferenceStore store(StorePath());
    // Equal sizes rule out extra rows, which the lookups by key would not notice.
    ASSERT_EQ(store.Entries().size(), cases.size());
    for (auto& c : cases) {
        SCOPED_TRACE(c.key.substr(0, 40));
        auto v = store.Get(c.key);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.value);
        EXPECT_EQ(store.Type(c.key), std::holds_alternative<int64_t>(c.value) ? wh::PrefType::Int
                                                                              : wh::PrefType::Text);
    }
}

TEST(PreferenceStore, OverwriteChangesTypeAndDeleteRemoves) {
    {
        wh::PreferenceStore store(StorePath());
        store.SetInt("A", 1);
        store.SetString("B", "text");
        store.SetInt("C", 3);
        ASSERT_TRUE(store.Save());
        // The second save has to replace an integer with a text, do the reverse, and remove a row,
        // all on rows the first save has committed.
        store.SetString("A", "now a text");
        store.SetInt("B", 2);
        store.DeleteKey("C");
        // Deleting a key that was never stored must not make the following save fail.
        store.DeleteKey("NEVER_THERE");
        // Reads answer from memory: the deletion shows before it is saved.
        EXPECT_FALSE(store.HasKey("C"));
        EXPECT_EQ(store.GetInt("A", -1), -1) << "a text read as an integer gives the fallback";
        ASSERT_TRUE(store.Save());
    }
    wh::PreferenceStore store(StorePath());
    EXPECT_EQ(store.GetString("A"), "now a text");
    EXPECT_EQ(store.GetInt("B"), 2);
    EXPECT_FALSE(store.HasKey("C"));
    EXPECT_EQ(store.Type("C"), wh::PrefType::None);
    EXPECT_EQ(store.GetString("B", "fallback"), "fallback");
}

TEST(PreferenceStore, FlushIsDurableWalWithFullSync) {
    // The synchronous setting belongs to a connection and is not kept in the file, so it has to be
    // asked of the store's own connection. Under WAL, FULL syncs the journal at each commit.
    wh::PreferenceStore store(StorePath());
    EXPECT_EQ(store.Pragma("journal_mode"), "wal");
    EXPECT_EQ(store.Pragma("synchronous"), "2");  // FULL
}

TEST(PreferenceStore, NormalCloseWritesPendingChangesAndAKillDoesNot) {
    {
        // Closes before the fork, because an open SQLite connection must not be carried into a
        // child process.
        wh::PreferenceStore store(StorePath());
        store.SetInt("CLOSED_NORMALLY", 1);
    }
    pid_t pid = fork();
    if (pid == 0) {
        wh::PreferenceStore store(StorePath());
        store.SetInt("FLUSHED", 1);
        store.Save();
        store.SetInt("NOT_FLUSHED", 1);
        // SIGKILL cannot be caught, so no destructor runs and the second value has no chance to be
        // written by the close.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Shows that the child died by the signal; a normal exit would not test the kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    wh::PreferenceStore store(StorePath());
    EXPECT_TRUE(store.HasKey("CLOSED_NORMALLY"));
    EXPECT_TRUE(store.HasKey("FLUSHED"));
    EXPECT_FALSE(store.HasKey("NOT_FLUSHED"));
}

// What the file holds now, through a connection of its own.
std::map<std::string, wh::PrefValue> OnDisk() {
    // The temporary store closes at the end of this statement; the map is returned by value and
    // outlives it.
    return wh::PreferenceStore(StorePath(), wh::StoreMode::ReadOnly).Entries();
}

// No store file, nor its journal files.
void NoStore() {
    // The journal files must go with the store, since a leftover -wal could be taken for the
    // journal of the next file. Removing a name that is absent is not an error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(StorePath() + suffix);
}

TEST(PreferenceStore, SavesUnderATransactionWaitForTheOutermostEndAndMakeOneCommit) {
    NoStore();
    wh::PreferenceStore store(StorePath());
    int commits = 0;
    // Counts commits, which tells one combined write from two separate ones even though the final
    // rows would be the same.
    store.SetSavedListener([&commits] { ++commits; });
    {
        wh::PreferenceStore::Transaction outer(store);
        store.SetInt("COIN", 550);
        // Inside a transaction true means the save was accepted, not that it is on disk: the file
        // is still empty after the inner end.
        EXPECT_TRUE(store.Save());
        {
            wh::PreferenceStore::Transaction inner(store);
            store.SetString("LIST", R"({"value":[1]})");
            EXPECT_TRUE(store.Save());
        }
        EXPECT_TRUE(OnDisk().empty()) << "the inner end saves nothing";
        EXPECT_EQ(commits, 0);
        EXPECT_TRUE(store.Dirty());
    }
    // Two Save calls, one in each scope, end as a single commit when the outer scope closes.
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(store.Dirty());
    auto disk = OnDisk();
    EXPECT_EQ(disk.at("COIN"), wh::PrefValue(int64_t(550)));
    EXPECT_EQ(disk.at("LIST"), wh::PrefValue(std::string(R"({"value":[1]})")));

    // Without a Save inside, the end writes nothing: a change set without one stays pending.
    store.SetInt("LESSON", 1);
    { wh::PreferenceStore::Transaction none(store); }
    // The count stays at 1 and the store stays dirty, so ending a transaction is not by itself a
    // request to save.
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(store.Dirty());
}

// The test hook behind every "killed mid-save" table: a disk that goes away at step N keeps
// the commit before the save, whatever N; past the last step the save lands whole.
TEST(PreferenceStore, ADiskThatGoesAwayAtAnyStepOfASaveKeepsTheCommitBeforeIt) {
    // There is no Save here: the store's close at the end of the lambda writes both values.
    auto seed = [] {
        NoStore();
        wh::PreferenceStore s(StorePath());
        s.SetInt("COIN", 500);
        s.SetString("OLD", "kept");
    };
    seed();
    const auto before = OnDisk();
    auto change = [](wh::PreferenceStore& s) {
        s.SetInt("COIN", 550);
        s.SetString("LIST", "[1]");
        s.DeleteKey("OLD");
    };
    size_t steps = 0;
    {
        wh::PreferenceStore store(StorePath());
        // SIZE_MAX lies beyond the steps of this save, so nothing fails and the run simply yields
        // the number of steps to loop over.
        store.FailStepsFromForTests(SIZE_MAX);
        change(store);
        ASSERT_TRUE(store.Save());
        steps = store.SaveStepsForTests();
    }
    // The three rows are the changed COIN, the new LIST and the deleted OLD; with BEGIN and COMMIT
    // that makes 5.
    EXPECT_EQ(steps, 5u) << "BEGIN, three rows, COMMIT";
    const auto after = OnDisk();
    ASSERT_NE(after, before);
    // At n = 0 the BEGIN itself fails, at n = 4 only the COMMIT does, after all three rows were
    // accepted. The disk must look the same in both cases.
    for (size_t n = 0; n < steps; ++n) {
        SCOPED_TRACE("failing from step " + std::to_string(n));
        seed();
        wh::LogCapture log;
        {
            wh::PreferenceStore store(StorePath());
            store.FailStepsFromForTests(n);
            change(store);
            EXPECT_FALSE(store.Save());
            // Counted before the block ends, so the close's own failing flush does not add to it.
            EXPECT_EQ(log.Count(wh::LogLevel::Error, "disk I/O error"), 1);
            EXPECT_TRUE(store.Dirty()) << "the changes wait in memory";
        }  // the close's flush fails too
        EXPECT_EQ(OnDisk(), before);
    }
}

TEST(PreferenceStore, TheRuntimesQuitHookFlushesTheAppStore) {
    std::string dir = std::getenv("XDG_DATA_HOME");
    {
        wh::Runtime rt;
        rt.RegisterScene("Logo", 0, [](wh::Scene&) {});
        // The value is set without a Save, so only the runtime's shutdown can bring it to the
        // file.
        wh::Prefs::OpenForRuntime(rt, dir).SetInt("UNSAVED", 42);
        rt.Start();
        rt.Frame();
        rt.Shutdown();
        // A second connection sees only what was committed.
        wh::PreferenceStore reader((fs::path(dir) / wh::Prefs::FILE_NAME).string());
        // The app store is still open at this point, which shows that the shutdown wrote the value
        // and not a later close.
        EXPECT_EQ(reader.GetInt("UNSAVED"), 42);
    }
    // The app store outlives the runtime above, so it is closed explicitly and not left open for
    // the next test.
    wh::Prefs::Close();
}

TEST(PreferenceStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database\n" + std::string(5000, '\x07');
    { std::ofstream(StorePath(), std::ios::binary) << garbage; }
    wh::LogCapture log;
    {
        wh::PreferenceStore store(StorePath());
        // An empty path means that nothing was moved, so the checks that follow would have no file
        // to read.
        ASSERT_FALSE(store.SetAsidePath().empty());
        EXPECT_EQ(ReadBytes(store.SetAsidePath()), garbage) << "the original bytes are kept";
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_EQ(log.Count(wh::LogLevel::Error, store.SetAsidePath()), 1);
        store.SetInt("AFTER", 1);
        ASSERT_TRUE(store.Save());
    }
    wh::PreferenceStore again(StorePath());
    // The fresh file made after the first failure opens as a normal store and is not set aside in
    // turn.
    EXPECT_TRUE(again.SetAsidePath().empty());
    EXPECT_EQ(again.GetInt("AFTER"), 1);

    // A second bad file never replaces the first one kept aside.
    again.Close();
    // The store was closed first, so no connection holds the file while its contents are replaced.
    // The journals are removed too, leaving the bad file to be judged alone.
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << "second bad file";
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");
    wh::PreferenceStore third(StorePath());
    EXPECT_EQ(third.SetAsidePath(), StorePath() + ".corrupt.2");
    EXPECT_EQ(ReadBytes(StorePath() + ".corrupt"), garbage);
}

TEST(PreferenceStore, AFileThatCannotBeUsedIsLeftAloneAndChangesStayInMemory) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* problem;  // SQLite's own words
    };
    // Lives outside the cases so that the lock taken by a spoil step is still held while the store
    // is opened and saved.
    std::unique_ptr<ExclusiveLock> lock;
    const Case cases[] = {
        {"a folder in its place", [] { fs::create_directories(StorePath()); },
         "unable to open database file"},
        {"locked by another program",
         [&lock] {
             {
                 // This store must be closed before the exclusive lock is taken, or its own
                 // connection would stand in the way. Its 7 is the value that must survive.
                 wh::PreferenceStore s(StorePath());
                 s.SetInt("K", 7);
             }
             lock = std::make_unique<ExclusiveLock>(StorePath());
         },
         "database is locked"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes either a file or the folder the previous case put in its place.
        fs::remove_all(StorePath());
        c.spoil();
        wh::LogCapture log;
        {
            wh::PreferenceStore store(StorePath());
            EXPECT_TRUE(store.SetAsidePath().empty()) << "not a broken store: nothing is moved";
            EXPECT_FALSE(store.Writable());
            EXPECT_FALSE(store.Damaged());
            EXPECT_EQ(store.Problem(), c.problem);
            EXPECT_EQ(log.Count(wh::LogLevel::Error), 1) << "one line";
            EXPECT_EQ(log.Count(wh::LogLevel::Error, c.problem), 1);
            EXPECT_EQ(log.Count(wh::LogLevel::Error, "changes stay in memory"), 1);
            store.SetInt("K", 1);
            EXPECT_FALSE(store.Save()) << "nothing reached the disk";
            EXPECT_EQ(store.GetInt("K"), 1);
        }
        // The lock has to go before the file can be opened again for the final check.
        lock.reset();
        if (fs::is_regular_file(StorePath())) {
            wh::PreferenceStore after(StorePath());
            // The store held K = 1 in memory when it closed, so reading 7 shows that the close did
            // not write either.
            EXPECT_EQ(after.GetInt("K"), 7) << "the file was not written";
        }
    }
}

// Holds every file of the process under `bytes` bytes while it lives, as a quota or a full
// disk does: writes past it fail (EFBIG) instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which ends a process by default; when it is
        // ignored, the write returns an error that SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can
        // raise the soft one again.
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // May run twice, once by hand and once from the destructor: it sets the same saved limits each
    // time.
    void Lift() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

// A sound store whose journal cannot be made is read all the same: the player sees what is
// stored, changes stay in memory, the log says so once, and the first save after the file
// can be written again writes every change.
TEST(PreferenceStore, AStoreThatCannotBeWrittenIsReadAndWrittenOnceItCanBe) {
    struct Case {
        const char* name;
        bool walFile;  // made by this store (WAL) or by another program (a rollback journal)
        std::function<void()> spoil, heal;
        const char* problem;  // SQLite's own words
    };
    // Held here so that the limit set by a spoil step lasts until heal resets it.
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"a folder under the -wal journal's name", true,
         [] { fs::create_directories(StorePath() + "-wal"); },
         [] { fs::remove_all(StorePath() + "-wal"); }, "unable to open database file"},
        {"a folder under the -journal's name", false,
         [] { fs::create_directories(StorePath() + "-journal"); },
         [] { fs::remove_all(StorePath() + "-journal"); }, "disk I/O error"},
        {"a disk that takes no more bytes", true,
         [&limit] { limit = std::make_unique<FileSizeLimit>(0); }, [&limit] { limit.reset(); },
         "disk I/O error"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole folder, since a case can leave journals or folders beside the store.
        for (auto& e : fs::directory_iterator(fs::path(StorePath()).parent_path()))
            fs::remove_all(e.path());
        if (c.walFile) {
            // As the last connection closes, SQLite folds the -wal into the file and removes it,
            // which frees that name for the folder the spoil step makes.
            wh::PreferenceStore s(StorePath());
            s.SetInt("COIN", 250);
            s.SetString("CLEAR_STAGE_LIST", R"({"value":[0,1,2]})");
        } else {
            // A table made this way stays in rollback journal mode, so the store would have to
            // switch the file to WAL. The last check expects that switch once the file is healed.
            Sql(StorePath(),
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                "INSERT INTO prefs VALUES('COIN', 250), ('CLEAR_STAGE_LIST', "
                "'{\"value\":[0,1,2]}')");
        }
        c.spoil();
        wh::LogCapture log;
        {
            wh::PreferenceStore store(StorePath());
            // Readable and Writable are separate answers: stored values can be shown although no
            // change can be kept on disk yet.
            EXPECT_TRUE(store.Readable());
            EXPECT_FALSE(store.Writable());
            EXPECT_FALSE(store.Damaged());
            EXPECT_EQ(store.Problem(), c.problem);
            EXPECT_EQ(store.GetInt("COIN"), 250) << "the player sees what is stored";
            EXPECT_EQ(store.GetString("CLEAR_STAGE_LIST"), R"({"value":[0,1,2]})");
            // The saves try 300, 301 and 302. All three are refused, and the later success must
            // write the newest value, 302.
            for (int save = 0; save < 3; ++save) {
                store.SetInt("COIN", 300 + save);
                EXPECT_FALSE(store.Save()) << "the file still refuses";
            }
            store.SetString("CLEAR_STAGE_LIST", R"({"value":[0,1,2,3]})");
            EXPECT_EQ(log.Count(wh::LogLevel::Error), 1) << "said once, not once a save";
            EXPECT_EQ(log.Count(wh::LogLevel::Error, "until a save can write them"), 1);
            // The same store object recovers; it is not reopened between the fault and the next
            // save.
            c.heal();
            EXPECT_TRUE(store.Save()) << "the next save writes what waited";
            EXPECT_TRUE(store.Writable());
            EXPECT_FALSE(store.Dirty());
            EXPECT_EQ(log.Count(wh::LogLevel::Info, "is written again"), 1);
            EXPECT_EQ(log.Count(wh::LogLevel::Error), 1);
        }
        wh::PreferenceStore after(StorePath());
        EXPECT_EQ(after.GetInt("COIN"), 302);
        EXPECT_EQ(after.GetString("CLEAR_STAGE_LIST"), R"({"value":[0,1,2,3]})");
        EXPECT_EQ(after.Pragma("journal_mode"), "wal");
    }
}

// Commits that only the -wal journal holds (a game killed before the file took them) are
// never passed over: while the journal cannot be used the file is not read around it, and
// nothing is written over it.
TEST(PreferenceStore, CommitsOnlyTheJournalHoldsAreNotReadAroundWhenItCannotBeUsed) {
    {
        // A copy of the file and its journal taken while the writer still has them open.
        const std::string live = StorePath("live.sqlite3");
        // Uses SQLite directly because the journal must keep the commit: with autocheckpoint at 0,
        // the row stays in the -wal and is not moved into the main file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                               "INSERT INTO prefs VALUES('COIN', 250);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Copying has to come before the close, which would fold the journal into the file and
        // delete it.
        fs::copy_file(live, StorePath());
        fs::copy_file(live + "-wal", StorePath() + "-wal");
        sqlite3_close(db);
    }
    wh::LogCapture log;
    {
        FileSizeLimit full(0);  // no -shm can be made to read the journal with
        wh::PreferenceStore store(StorePath());
        // Here the store must not claim to be readable: the file alone lacks the row with 250, and
        // showing it would pass over a commit.
        EXPECT_FALSE(store.Readable());
        EXPECT_EQ(log.Count(wh::LogLevel::Error, "changes stay in memory for this run"), 1);
        // The disk accepts bytes again, so the refused save below follows from what was missed at
        // open and not from the limit.
        full.Lift();
        store.SetInt("COIN", 0);
        EXPECT_FALSE(store.Save()) << "never written over values it could not read";
    }
    wh::PreferenceStore after(StorePath());
    // With the limit gone the journal can be used, and the 250 it holds is found rather than the 0
    // set above.
    EXPECT_EQ(after.GetInt("COIN"), 250);
}

// A first run whose data folder takes no new file yet: nothing stored is missed, so the
// changes wait in memory, and the close writes them once the file can be made.
TEST(PreferenceStore, AStoreThatCannotBeMadeYetIsMadeByALaterSaveOrTheClose) {
    // Only the path is formed: the folder is not created, so SQLite cannot make the file at open.
    const fs::path dir = fs::path(StorePath()).parent_path() / "not-yet";
    const std::string path = (dir / "prefs.sqlite3").string();
    wh::LogCapture log;
    {
        wh::PreferenceStore store(path);
        EXPECT_TRUE(store.Readable()) << "there is nothing stored to miss";
        EXPECT_FALSE(store.Writable());
        store.SetInt("FIRST_STARTUP", 1);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(wh::LogLevel::Error, "until a save can write them"), 1);
        fs::create_directories(dir);
        // Set after the last Save, so this value and the refused one both depend on the close to
        // be written.
        store.SetInt("COIN", 20);
    }
    // Checked after the block, so it covers the open, the refused save and the close: one error
    // for all of them.
    EXPECT_EQ(log.Count(wh::LogLevel::Error), 1);
    wh::PreferenceStore after(path);
    EXPECT_EQ(after.GetInt("FIRST_STARTUP"), 1);
    EXPECT_EQ(after.GetInt("COIN"), 20);
}

// A file that went away while its changes waited is not made again: it would hold this run's
// changes and none of the values read at open.
TEST(PreferenceStore, AFileGoneWhileChangesWaitedIsNotMadeAgainWithOnlyThoseChanges) {
    // The temporary store closes at the end of the statement, and that close writes the value.
    wh::PreferenceStore(StorePath()).SetInt("COIN", 250);
    // The folder blocks the journal's name, so the store below can read the file but has to keep
    // its changes waiting.
    fs::create_directories(StorePath() + "-wal");
    wh::PreferenceStore store(StorePath());
    ASSERT_EQ(store.GetInt("COIN"), 250);
    store.SetInt("STAR", 1);
    // The obstacle and the file both go. A save could now create a new file, but it would hold
    // STAR without the COIN of 250 known from open.
    fs::remove_all(StorePath() + "-wal");
    fs::remove(StorePath());
    EXPECT_FALSE(store.Save());
    // The close tries to flush as well, so the file's absence is checked only after it.
    store.Close();
    EXPECT_FALSE(fs::exists(StorePath()));
}

// A store that could be written at open has its saves refused: each keeps its changes, the
// log says so once, and the changes reach the file when it takes bytes again (through a new
// connection: the one that failed keeps the -shm it could not make for its whole life).
TEST(PreferenceStore, RefusedSavesAreSaidOnceAndWrittenWhenTheFileTakesBytesAgain) {
    struct Case {
        const char* name;
        // Tells whether the fault must be in place when the store opens, as with the -shm name, or
        // comes only after a first good save, as with the full disk.
        bool beforeOpen;
        std::function<void()> spoil, heal;
        const char* problem;  // SQLite's own words
    };
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"a disk that fills up while the game runs", false,
         [&limit] { limit = std::make_unique<FileSizeLimit>(0); }, [&limit] { limit.reset(); },
         "disk I/O error"},
        {"a folder under the -shm's name", true,
         [] { fs::create_directories(StorePath() + "-shm"); },
         [] { fs::remove_all(StorePath() + "-shm"); }, "attempt to write a readonly database"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(fs::path(StorePath()).parent_path()))
            fs::remove_all(e.path());
        std::unique_ptr<wh::PreferenceStore> store;
        if (c.beforeOpen) {
            wh::PreferenceStore(StorePath()).SetInt("COIN", 1);
            c.spoil();
            store = std::make_unique<wh::PreferenceStore>(StorePath());
        } else {
            store = std::make_unique<wh::PreferenceStore>(StorePath());
            store->SetInt("COIN", 1);
            ASSERT_TRUE(store->Save());
            c.spoil();
        }
        // Capture starts after the store is open, so the single error counted below comes from the
        // saves.
        wh::LogCapture log;
        // Three refused saves leave COIN at 4 in memory while the file still holds 1.
        for (int i = 2; i <= 4; ++i) {
            store->SetInt("COIN", i);
            EXPECT_FALSE(store->Save());
        }
        EXPECT_TRUE(store->Dirty());
        EXPECT_EQ(log.Count(wh::LogLevel::Error), 1) << "said once, not once a save";
        EXPECT_EQ(log.Count(wh::LogLevel::Error, std::string(c.problem) +
                                                     "; changes stay in "
                                                     "memory and each save tries again"),
                  1);
        c.heal();
        // A new change joins the waiting one, and a single successful save must write both.
        store->SetInt("STAR", 5);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(log.Count(wh::LogLevel::Info, "is written again"), 1);
        // Closes the store so that the reader sees only what reached the file.
        store.reset();
        wh::PreferenceStore reader(StorePath());
        EXPECT_EQ(reader.GetInt("COIN"), 4);
        EXPECT_EQ(reader.GetInt("STAR"), 5);
    }
}

TEST(PreferenceStore, AFailedSaveReportsTheMessageOfTheStatementThatFailed) {
    // A table without a unique key: the upsert cannot be prepared.
    Sql(StorePath(),
        "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT, value);"
        "INSERT INTO prefs VALUES('COIN', 5);");
    wh::PreferenceStore store(StorePath());
    // Reading works without a unique key; only the write depends on it, so the fault first shows
    // at the save.
    EXPECT_EQ(store.GetInt("COIN"), 5);
    store.SetInt("COIN", 6);
    wh::LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(wh::LogLevel::Error, "ON CONFLICT clause does not match"), 1);
    // SQLite gives this text when the latest call succeeded. It would appear if the message were
    // fetched after some later call, such as a rollback, instead of right at the failure.
    EXPECT_FALSE(log.Contains("not an error"));
    EXPECT_TRUE(store.Dirty()) << "the change waits for a later save";
}

// The rows read fine through the table, but the key index is garbage: the next save would
// fail on it. The quick check at open finds it, and the store starts over from its rows.
TEST(PreferenceStore, DamageOutsideTheRowsIsFoundAtOpenNotAtTheNextSave) {
    {
        // The close moves the rows from the journal into the file, so the bytes overwritten below
        // are the ones in use.
        wh::PreferenceStore s(StorePath());
        for (int i = 0; i < 20; ++i) s.SetInt("KEY_" + std::to_string(i), i);
    }
    {
        // Page 3 holds the key index (page 1 the schema, page 2 the table).
        std::fstream f(StorePath(), std::ios::binary | std::ios::in | std::ios::out);
        // Pages count from 1, so page 3 starts at 2 * 4096 = 8192. Skipping 8 bytes leaves its
        // header intact, and the 4000 bytes written from 8200 end at 12200, before the page's end
        // at 12288.
        f.seekp(2 * 4096 + 8);
        f << std::string(4000, '\x5a');
    }
    wh::LogCapture log;
    wh::PreferenceStore store(StorePath());
    EXPECT_TRUE(store.Damaged());
    EXPECT_EQ(log.Count(wh::LogLevel::Error, "started from the 20 rows"), 1);
    EXPECT_EQ(store.GetInt("KEY_19"), 19);
    store.SetInt("KEY_20", 20);
    // Succeeds only because the store was rebuilt from the rows; the old index would have failed
    // on the new key.
    EXPECT_TRUE(store.Save());
}

TEST(PreferenceStore, AnEmptyFileIsReported) {
    { std::ofstream(StorePath(), std::ios::binary); }
    wh::LogCapture log;
    wh::PreferenceStore store(StorePath());
    EXPECT_EQ(log.Count(wh::LogLevel::Error, StorePath() + " is an empty file (0 bytes)"), 1);
    // SQLite takes a file of zero bytes as a new database, so the error line reports the loss
    // without blocking use.
    EXPECT_TRUE(store.Writable());
    store.SetInt("K", 1);
    EXPECT_TRUE(store.Save());
}

TEST(PreferenceStore, ValuesOfOtherTypesLoadAsTextsAndKeepTheirKind) {
    // The value column declares no type, so SQLite keeps each value in the storage class it was
    // inserted with.
    Sql(StorePath(),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES('REAL', 5.5), ('BLOB', X'6100'), ('INT', 3),"
        "('TEXT', 'x');");
    wh::PreferenceStore store(StorePath());
    EXPECT_EQ(store.Get("REAL"), wh::PrefValue(std::string("5.5")));
    // The explicit length keeps the trailing NUL: X'6100' is two bytes, and a plain C string would
    // stop after the first.
    EXPECT_EQ(store.Get("BLOB"), wh::PrefValue(std::string("a\0", 2)));
    EXPECT_EQ(store.Kind("REAL"), wh::StoredKind::Real);
    EXPECT_EQ(store.Kind("BLOB"), wh::StoredKind::Blob);
    EXPECT_EQ(store.Kind("INT"), wh::StoredKind::Integer);
    EXPECT_EQ(store.Kind("TEXT"), wh::StoredKind::Text);
    EXPECT_EQ(store.Kind("ABSENT"), wh::StoredKind::None);
    // Type has only integer and text to offer, so a real number counts as text there, while Kind
    // still tells what the file holds.
    EXPECT_EQ(store.Type("REAL"), wh::PrefType::Text);
    store.SetInt("REAL", 5);
    EXPECT_EQ(store.Kind("REAL"), wh::StoredKind::Integer) << "a new value has its own kind";
}

TEST(PreferenceStore, ReadingNeverChangesTheFile) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool damaged;
        size_t entries;
    };
    const Case cases[] = {
        {"no file", [] {}, false, 0},
        {"a sound store",
         [] {
             wh::PreferenceStore s(StorePath());
             s.SetInt("A", 1);
             s.SetString("B", "two");
         },
         false, 2},
        {"a sound store beside a folder under its journal's name",
         [] {
             wh::PreferenceStore s(StorePath());
             s.SetInt("A", 1);
             s.SetString("B", "two");
             // Closing first lets SQLite remove its own journal, which leaves the name free for
             // the folder.
             s.Close();
             fs::create_directories(StorePath() + "-wal");
         },
         false, 2},
        {"not a store", [] { std::ofstream(StorePath()) << std::string(5000, 'x'); }, true, 0},
        {"an empty file", [] { std::ofstream(StorePath(), std::ios::binary); }, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(fs::path(StorePath()).parent_path()))
            fs::remove_all(e.path());
        c.make();
        // Noted before the store opens, since a read-only open must not create a file that was
        // absent.
        bool existed = fs::exists(StorePath());
        std::string before = existed ? ReadBytes(StorePath()) : "";
        wh::LogCapture log;
        wh::PreferenceStore store(StorePath(), wh::StoreMode::ReadOnly);
        EXPECT_EQ(store.Damaged(), c.damaged) << store.Problem();
        EXPECT_EQ(store.Entries().size(), c.entries);
        EXPECT_FALSE(store.Writable());
        EXPECT_EQ(log.Count(wh::LogLevel::Error), 0) << "the caller reports what it found";
        // A pending change puts the rule to the test: neither the refused save nor the close after
        // it may touch the disk.
        store.SetInt("K", 1);
        EXPECT_FALSE(store.Save());
        store.Close();
        EXPECT_EQ(fs::exists(StorePath()), existed);
        if (existed) {
            EXPECT_TRUE(ReadBytes(StorePath()) == before) << "the bytes are unchanged";
        }
        // Even the damaged case is not moved aside in this mode; Damaged and Problem are how the
        // caller learns of it.
        EXPECT_FALSE(fs::exists(StorePath() + ".corrupt"));
    }
}
