/*
 * Calls the preference command directly on a real SQLite store under XDG_DATA_HOME and checks its
 * return code, its two output streams and what is left on disk. The failures are staged for real:
 * a folder in the file's place, a lock held by another connection, a read-only file opened from a
 * forked child without root rights. All tests use the same store path and some expect no stored
 * values at the start, so each needs a fresh data folder.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using json = nlohmann::json;
using wordhook::RunPrefsCommand;

namespace {
// rc is normally the command's own return code. PrefsWithoutWriteAccess adds -1, for missing pipes
// or a child that did not exit normally, and 99, for a child that could not give up root.
struct Result {
    int rc;
    std::string out, err;
};
Result Prefs(std::vector<std::string> args) {
    std::ostringstream out, err;
    int rc = RunPrefsCommand(args, std::getenv("XDG_DATA_HOME"), out, err);
    return {rc, out.str(), err.str()};
}

namespace fs = std::filesystem;
// Must name the same file the command opens, since its messages are searched for this exact path.
fs::path StoreFile() {
    return fs::path(std::getenv("XDG_DATA_HOME")) / "prefs.sqlite3";
}
// A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads until the end of the pipe, which comes only once every copy of its write end is closed,
// and then closes fd.
std::string ReadPipe(int fd) {
    std::string s;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
    close(fd);
    return s;
}

// Runs the command in a child that may not write the store file. Root writes any file, so a
// root test run drops to the unprivileged user "nobody" for it.
Result PrefsWithoutWriteAccess(std::vector<std::string> args) {
    fs::path data = std::getenv("XDG_DATA_HOME");
    // The unprivileged user has to pass through the parent folder to reach the store. The open
    // data folder lets SQLite create its journal there, so the refusal comes from the file's own
    // mode.
    fs::permissions(data.parent_path(), fs::perms(0755));
    fs::permissions(data, fs::perms(0777));  // the folder stays writable, the file does not
    fs::permissions(StoreFile(), fs::perms(0444));
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {-1, "", "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        Result r = Prefs(args);
        (void)!write(out[1], r.out.data(), r.out.size());
        (void)!write(err[1], r.err.data(), r.err.size());
        // _exit skips the exit handlers and static destructors that the child inherited from the
        // test program.
        _exit(r.rc);
    }
    // The parent's copies of the write ends must go, or ReadPipe would wait for ever after the
    // child has ended.
    close(out[1]);
    close(err[1]);
    // Drained before waitpid, because a child blocked on a full pipe would never exit. Output is
    // read to its end first, so the error text has to fit in the pipe's buffer meanwhile.
    Result r{0, ReadPipe(out[0]), ReadPipe(err[0])};
    int status = 0;
    waitpid(pid, &status, 0);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::permissions(StoreFile(), fs::perms(0644));
    return r;
}

// Holds the store locked for as long as it lives, as a second copy of the game would.
class ExclusiveLock {
  public:
    ExclusiveLock() {
        sqlite3_open(StoreFile().c_str(), &db_);
        // In exclusive locking mode SQLite keeps its file lock after the transaction ends, so
        // COMMIT does not release it; closing the connection does.
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                     nullptr, nullptr);
    }
    ~ExclusiveLock() { sqlite3_close(db_); }

  private:
    sqlite3* db_ = nullptr;
};
}  // namespace

TEST(PrefsCommand, SetGetDeleteAndDumpInTheDumpSchema) {
    EXPECT_EQ(Prefs({"set-int", "COIN", "-120"}).rc, 0);
    // The value looks like JSON but is stored as text, so the dump must show it as one escaped
    // string and not as a nested object.
    EXPECT_EQ(Prefs({"set-string", "LIST", R"({"value":[1,"x"]})"}).rc, 0);
    EXPECT_EQ(Prefs({"set-string", "GONE", "soon"}).rc, 0);
    EXPECT_EQ(Prefs({"delete", "GONE"}).rc, 0);

    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.rc, 0);
    EXPECT_EQ(json::parse(dump.out), json::parse(R"({"COIN":{"type":"int","value":-120},
        "LIST":{"type":"text","value":"{\"value\":[1,\"x\"]}"}})"));
    Result get = Prefs({"get", "COIN"});
    EXPECT_EQ(get.rc, 0);
    EXPECT_EQ(json::parse(get.out), json::parse(R"({"type":"int","value":-120})"));
}

TEST(PrefsCommand, BadUseFailsWithAMessageAndChangesNothing) {
    // "12x" starts with a valid number, and the 20-digit value exceeds the 64-bit maximum of 19
    // digits; both must be refused whole, not cut short.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"dump", "extra"},
        {"get"},
        {"set-int", "K", "12x"},
        {"set-int", "K", "99999999999999999999"},
        {"set-int", "K"},
        {"frobnicate", "K"},
        {"get", "MISSING"},
    };
    for (auto& args : bad) {
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0]);
        Result r = Prefs(args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
    // An empty dump shows that no refused set-int stored K.
    EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::object());
}

TEST(PrefsCommand, AWriteThatCannotReachTheFileFailsAndSaysSo) {
    struct Case {
        const char* name;
        std::function<Result(std::vector<std::string>)> run;
        const char* why;  // SQLite's words
    };
    // Declared outside the cases so that the lock taken inside a lambda outlasts the command, yet
    // can be released before the store is read back.
    std::unique_ptr<ExclusiveLock> lock;
    const Case cases[] = {
        {"a folder in its place",
         [](std::vector<std::string> a) {
             fs::remove_all(StoreFile());
             fs::create_directories(StoreFile());
             return Prefs(a);
         },
         "unable to open database file"},
        {"locked by another program",
         [&lock](std::vector<std::string> a) {
             lock = std::make_unique<ExclusiveLock>();
             return Prefs(a);
         },
         "database is locked"},
        {"a read-only file", PrefsWithoutWriteAccess, "readonly database"},
    };
    const std::vector<std::vector<std::string>> writes = {
        {"set-int", "COIN", "9"}, {"set-string", "NAME", "x"}, {"delete", "COIN"}};
    for (auto& c : cases) {
        for (auto& w : writes) {
            SCOPED_TRACE(std::string(c.name) + ": " + w[0]);
            // The folder case leaves a directory at this path, so everything there is removed
            // before the store is seeded again.
            fs::remove_all(StoreFile());
            ASSERT_EQ(Prefs({"set-int", "COIN", "5"}).rc, 0);
            Result r = c.run(w);
            // Must come before the dump below, which would otherwise find the store locked. In the
            // other cases there is no lock and this does nothing.
            lock.reset();
            EXPECT_EQ(r.rc, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("wordhook prefs: cannot write " + StoreFile().string()),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
            // With a folder in its place there is no store to read back. Otherwise COIN must still
            // be 5, not 9 or deleted, and NAME must be absent.
            if (fs::is_regular_file(StoreFile())) {
                EXPECT_EQ(json::parse(Prefs({"dump"}).out),
                          json::parse(R"({"COIN":{"type":"int","value":5}})"));
            }
        }
    }
}

TEST(PrefsCommand, ReadingADamagedStoreReportsItAndChangesNothing) {
    // The text lacks the header that opens an SQLite file, hence "file is not a database".
    const std::string garbage = "not a store\n" + std::string(5000, 'x');
    std::ofstream(StoreFile(), std::ios::binary) << garbage;
    for (const char* verb : {"dump", "get"}) {
        SCOPED_TRACE(verb);
        std::vector<std::string> args = {verb};
        if (std::string(verb) == "get") args.push_back("COIN");
        Result r = Prefs(args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_NE(r.err.find(StoreFile().string() + " is damaged (file is not a database)"),
                  std::string::npos)
            << r.err;
        // A damaged store still dumps as a valid empty object, though the return code is 1.
        if (std::string(verb) == "dump") {
            EXPECT_EQ(json::parse(r.out), json::object());
        }
        EXPECT_TRUE(Bytes(StoreFile()) == garbage) << "never repaired, moved or emptied";
        EXPECT_FALSE(fs::exists(StoreFile().string() + ".corrupt"));
    }
}

TEST(PrefsCommand, ReadingALockedOrMissingStoreChangesNothing) {
    Result none = Prefs({"dump"});
    EXPECT_EQ(none.rc, 0);
    EXPECT_EQ(json::parse(none.out), json::object());
    EXPECT_FALSE(fs::exists(StoreFile())) << "a read creates no store";

    ASSERT_EQ(Prefs({"set-int", "COIN", "5"}).rc, 0);
    // Taken after COIN is stored, since that write needs the file unlocked.
    ExclusiveLock lock;
    Result r = Prefs({"dump"});
    EXPECT_EQ(r.rc, 1);
    // A locked store prints nothing, unlike a missing one, which dumps as an empty object and
    // succeeds.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot read " + StoreFile().string() + ": database is locked"),
              std::string::npos)
        << r.err;
}
