/*
 * Checks the SQLite preference store against real files: what one store writes, a second one
 * opened on the same path must read back with the same value and type. Most tests therefore close
 * the first store by ending its scope before they open the next, so the answers come from disk and
 * not from memory. The rest cover what survives a kill or a runtime shutdown, and what happens
 * when the file is damaged or cannot be opened. All paths lie under XDG_DATA_HOME, which must be
 * set and hold no earlier store, since some tests count entries or need the path free.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string StorePath(const char* name = "prefs.sqlite3") {
    return (fs::path(std::getenv("XDG_DATA_HOME")) / name).string();
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives 255 bytes, 1 to 255. They are not valid UTF-8, so a store that re-encoded or checked its
// text would change them.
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
    // Each case strains one thing: sign, integers beyond 32 bits, an empty text that must not come
    // back as missing, quotes and SQL in a key that must be treated as plain data, line breaks,
    // raw bytes, and a value of 1,048,576 characters.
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
    // The exact count catches extra rows as well as lost ones, which looking up the known keys
    // would not.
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
        // Commits the first values so that the changes below have to replace and remove rows
        // already in the file.
        ASSERT_TRUE(store.Save());
        store.SetString("A", "now a text");
        store.SetInt("B", 2);
        store.DeleteKey("C");
        store.DeleteKey("NEVER_THERE");
        // Asked before the second Save: reads already reflect changes that are still pending.
        EXPECT_FALSE(store.HasKey("C"));
        EXPECT_EQ(store.GetInt("A", -1), -1) << "a text read as an integer gives the fallback";
        ASSERT_TRUE(store.Save());
    }
    wh::PreferenceStore store(StorePath());
    EXPECT_EQ(store.GetString("A"), "now a text");
    EXPECT_EQ(store.GetInt("B"), 2);
    EXPECT_FALSE(store.HasKey("C"));
    EXPECT_EQ(store.Type("C"), wh::PrefType::None);
    // The mirror of the earlier check on A: B now holds an integer, so reading it as text gives
    // the fallback.
    EXPECT_EQ(store.GetString("B", "fallback"), "fallback");
}

TEST(PreferenceStore, FlushIsDurableWalWithFullSync) {
    wh::PreferenceStore store(StorePath());
    // In WAL mode, FULL syncs the log at each commit; with NORMAL a power cut could lose the
    // latest commits.
    EXPECT_EQ(store.Pragma("journal_mode"), "wal");
    EXPECT_EQ(store.Pragma("synchronous"), "2");  // FULL
}

TEST(PreferenceStore, NormalCloseWritesPendingChangesAndAKillDoesNot) {
    {
        // Save is not called here, so closing the store at the end of the scope is what must write
        // the key.
        wh::PreferenceStore store(StorePath());
        store.SetInt("CLOSED_NORMALLY", 1);
    }
    // The parent has no store open at this point, because an SQLite connection must not be carried
    // across a fork. The child opens its own.
    pid_t pid = fork();
    if (pid == 0) {
        wh::PreferenceStore store(StorePath());
        store.SetInt("FLUSHED", 1);
        store.Save();
        store.SetInt("NOT_FLUSHED", 1);
        // SIGKILL cannot be caught and runs no destructors, so the write on closing never happens
        // and only the saved key remains.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Waits until the child is gone, so the parent's store opens a file nobody else is using.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    wh::PreferenceStore store(StorePath());
    EXPECT_TRUE(store.HasKey("CLOSED_NORMALLY"));
    EXPECT_TRUE(store.HasKey("FLUSHED"));
    EXPECT_FALSE(store.HasKey("NOT_FLUSHED"));
}

TEST(PreferenceStore, TheRuntimesQuitHookFlushesTheAppStore) {
    std::string dir = std::getenv("XDG_DATA_HOME");
    {
        wh::Runtime rt;
        rt.RegisterScene("Logo", 0, [](wh::Scene&) {});
        wh::Prefs::OpenForRuntime(rt, dir).SetInt("UNSAVED", 42);
        rt.Start();
        rt.Frame();
        // The reader below is opened while the runtime object still exists, so it is Shutdown, not
        // the destructor, that must have flushed the value.
        rt.Shutdown();
        // A second connection sees only what was committed.
        wh::PreferenceStore reader((fs::path(dir) / wh::Prefs::FILE_NAME).string());
        EXPECT_EQ(reader.GetInt("UNSAVED"), 42);
    }
    // The app's store is global and outlives the runtime, so it is closed here to keep it out of
    // later tests.
    wh::Prefs::Close();
}

TEST(PreferenceStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database\n" + std::string(5000, '\x07');
    { std::ofstream(StorePath(), std::ios::binary) << garbage; }
    // Must exist before the store, whose constructor logs the error counted below.
    wh::LogCapture log;
    {
        wh::PreferenceStore store(StorePath());
        ASSERT_FALSE(store.SetAsidePath().empty());
        EXPECT_EQ(ReadBytes(store.SetAsidePath()), garbage) << "the original bytes are kept";
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_EQ(log.Count(wh::LogLevel::Error, store.SetAsidePath()), 1);
        store.SetInt("AFTER", 1);
        ASSERT_TRUE(store.Save());
    }
    wh::PreferenceStore again(StorePath());
    EXPECT_TRUE(again.SetAsidePath().empty());
    EXPECT_EQ(again.GetInt("AFTER"), 1);

    // A second bad file never replaces the first one kept aside.
    again.Close();
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << "second bad file";
    // A log left from the old database must not be combined with the new bytes. Removing a file
    // that is already gone does no harm.
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");
    wh::PreferenceStore third(StorePath());
    // The first file set aside took ".corrupt", so the next takes ".corrupt.2".
    EXPECT_EQ(third.SetAsidePath(), StorePath() + ".corrupt.2");
    EXPECT_EQ(ReadBytes(StorePath() + ".corrupt"), garbage);
}

TEST(PreferenceStore, AFileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
    fs::create_directories(StorePath());  // a folder where the file belongs
    wh::LogCapture log;
    wh::PreferenceStore store(StorePath());
    EXPECT_TRUE(store.SetAsidePath().empty());
    EXPECT_TRUE(fs::is_directory(StorePath())) << "not moved aside: it is not a broken store";
    EXPECT_GE(log.Count(wh::LogLevel::Error, "changes stay in memory"), 1);
    store.SetInt("K", 1);
    // Save succeeds even though nothing reaches the disk, so its result alone does not show that
    // values will outlast the process.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("K"), 1);
}
