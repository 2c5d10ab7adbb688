/*
 * Runs the prefs command inside the test process, with string streams for its output, and checks
 * its exit code, both streams and what ends up in the store. The tests share one piece of state,
 * the file prefs.sqlite3 in the folder that XDG_DATA_HOME names; that variable must be set before
 * they run. Values are mostly written by one run of the command and read back by another (dump or
 * get), so the checks see what reached the file. The failure tests first put the file into a bad
 * state: locked, read-only, replaced by a folder or filled with garbage.
 */
#include "analytics/AnalyticsManager.h"
#include "app/Subcommands.h"
#include "progress/StoredKeys.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"
#include "sound/SoundSettings.h"
#include "stageselect/StageSelectManager.h"
#include "ui/DEBUG_HookType.h"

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
using namespace wordhook;

namespace {
// What one run gave: its exit code and the text of its two streams. The tests expect 0 or 1;
// PrefsWithoutWriteAccess can also give -1 or 99 when the child could not be run as planned, which
// matches neither.
struct Result {
    int rc;
    std::string out, err;
};
// Calls the command directly, with no new process, so args holds only the verb and its operands
// and no program name.
Result Prefs(std::vector<std::string> args) {
    std::ostringstream out, err;
    int rc = RunPrefsCommand(args, std::getenv("XDG_DATA_HOME"), out, err);
    return {rc, out.str(), err.str()};
}

namespace fs = std::filesystem;
// Must name the same file as the command itself opens, since tests delete, lock and overwrite the
// store through this path.
fs::path StoreFile() {
    return fs::path(std::getenv("XDG_DATA_HOME")) / "prefs.sqlite3";
}
// Binary mode keeps the bytes as they are on disk, so a comparison shows any change to the file.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads until every write end of the pipe is closed, in pieces of up to 4096 bytes. A read error
// ends the loop as the end of the data does. It closes fd, so the caller must not use it again.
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
    // The child may run as another user, who must be able to pass through the parent folder to
    // reach the store. Without this the command could fail on the path instead of on the file's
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
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. Exit code 99 makes a failed drop show up as a wrong rc instead of a run that
        // still had root's rights.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        Result r = Prefs(args);
        (void)!write(out[1], r.out.data(), r.out.size());
        (void)!write(err[1], r.err.data(), r.err.size());
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run and were only copied by fork.
        _exit(r.rc);
    }
    // The parent has to give up its own copies of the write ends, or ReadPipe would wait for ever
    // for an end of file.
    close(out[1]);
    close(err[1]);
    // The pipes are emptied before waitpid, since a child blocked on a full pipe would not exit.
    // The 0 only holds the place of rc until the status is known.
    Result r{0, ReadPipe(out[0]), ReadPipe(err[0])};
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code; -1 keeps it from passing as an ordinary result.
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::permissions(StoreFile(), fs::perms(0644));
    return r;
}

// Holds the store locked for as long as it lives, as a second copy of the game would.
class ExclusiveLock {
  public:
    ExclusiveLock() {
        sqlite3_open(StoreFile().c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                     nullptr, nullptr);
    }
    // Closing the connection is what releases the lock.
    ~ExclusiveLock() { sqlite3_close(db_); }

  private:
    sqlite3* db_ = nullptr;
};
}  // namespace

// The outputs are compared as parsed JSON, so spacing and the order of the keys do not matter.
// GONE is written and then deleted, and must be missing from the dump.
TEST(PrefsCommand, SetGetDeleteAndDumpInTheDumpSchema) {
    EXPECT_EQ(Prefs({"set-int", "COIN", "120"}).rc, 0);
    EXPECT_EQ(Prefs({"set-string", "LIST", R"({"value":[1,"x"]})"}).rc, 0);
    EXPECT_EQ(Prefs({"set-string", "GONE", "soon"}).rc, 0);
    EXPECT_EQ(Prefs({"delete", "GONE"}).rc, 0);

    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.rc, 0);
    // LIST comes back as one string with escaped quotes, not as nested JSON: the dump shows a text
    // as it was stored, even when the text is itself JSON.
    EXPECT_EQ(json::parse(dump.out), json::parse(R"({"COIN":{"type":"int","value":120},
        "LIST":{"type":"text","value":"{\"value\":[1,\"x\"]}"}})"));
    Result get = Prefs({"get", "COIN"});
    EXPECT_EQ(get.rc, 0);
    EXPECT_EQ(json::parse(get.out), json::parse(R"({"type":"int","value":120})"));
}

// A value that the game would set aside at its next start, or read as something else, is
// refused under a key the game reads: the message names the key and what it takes, and
// nothing is written.
TEST(PrefsCommand, AValueTheGameWouldMishandleIsRefusedNamingTheKeyAndItsRange) {
    // In each case args[1] is the key, from which the loop builds the start of the expected
    // message. The field says is looked for anywhere in the message, so a fragment such as "-1 is
    // outside" is enough.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string takes;  ///< what the message says the key takes
        const char* says;   ///< what it says of the value
    };
    // 2147483647 is the largest 32-bit signed integer, so the case with 2147483648 is the first
    // value past the range.
    const std::string whole = "a whole number from 0 to 2147483647";
    const std::string list = "a list {\"value\":[ids]} of distinct ids from 0 to 2147483647";
    const std::string text = "a text";
    const Case cases[] = {
        {"a negative balance", {"set-int", "COIN", "-5"}, whole, "-5 is outside that range"},
        {"a balance past 32 bits",
         {"set-int", "COIN", "2147483648"},
         whole,
         "2147483648 is outside that range"},
        {"a negative count", {"set-int", "TOTAL_START_COUNT", "-1"}, whole, "-1 is outside"},
        {"a negative block", {"set-int", "UNLOCKED_BLOCK", "-1"}, whole, "-1 is outside"},
        {"a negative star balance as text", {"set-string", "STAR", "-5"}, whole, "-5 is outside"},
        {"a balance past 64 bits as text",
         {"set-string", "COIN", "99999999999999999999"},
         whole,
         "99999999999999999999 is outside"},
        {"a word for a balance", {"set-string", "COIN", "lots"}, whole, "\"lots\" is not a whole"},
        {"a negative format version", {"set-int", "SAVE_VERSION", "-1"}, whole, "-1 is outside"},
        {"a lesson past the last",
         {"set-int", "STAGE_SELECT_TUTORIAL", "3"},
         "a whole number from 0 to 2",
         "3 is outside"},
        // Narrowed to an int, 2^32 would read as 0 and the first lesson would run again.
        {"a lesson past 32 bits",
         {"set-int", "STAGE_SELECT_TUTORIAL", "4294967296"},
         "a whole number from 0 to 2",
         "4294967296 is outside"},
        {"a shop lesson flag of 2",
         {"set-int", "STAGE_SELECT_TUTORIAL_NEWSKIN", "2"},
         "a whole number from 0 to 1",
         "2 is outside"},
        // Their readers see a text as absent: the lesson, or the first start-up, again.
        {"a lesson as text",
         {"set-string", "STAGE_SELECT_TUTORIAL", "1"},
         "a whole number from 0 to 2",
         "takes no text"},
        {"the first start-up as text",
         {"set-string", "FIRST_STARTUP", "1"},
         "a whole number from 0 to 1",
         "takes no text"},
        // Read as on, as absent is: a player who switched the sound off would hear it again.
        {"a sound switch of 2",
         {"set-int", "SOUND_ON", "2"},
         "a whole number from 0 to 1",
         "2 is outside"},
        {"a music switch of -1",
         {"set-int", "MUSIC_ON", "-1"},
         "a whole number from 0 to 1",
         "-1 is outside"},
        {"a music switch as text",
         {"set-string", "MUSIC_ON", "0"},
         "a whole number from 0 to 1",
         "takes no text"},
        {"a number for a list", {"set-int", "CLEAR_STAGE_LIST", "3"}, list, "a number is no list"},
        {"a bare array", {"set-string", "CLEAR_STAGE_LIST", "[0,4]"}, list, "not of the form"},
        {"a word for a list",
         {"set-string", "UNLOCKED_DECAL_LIST", "none"},
         list,
         "not of the form"},
        {"a fraction",
         {"set-string", "CLEAR_STAGE_LIST", R"({"value":[1.5]})"},
         list,
         "not of the form"},
        {"an id past 32 bits",
         {"set-string", "CLEAR_STAGE_LIST", R"({"value":[2147483648]})"},
         list,
         "not of the form"},
        {"a negative id",
         {"set-string", "UNLOCKED_SKIN_LIST", R"({"value":[0,-1]})"},
         list,
         "the id -1 is outside that range"},
        {"a repeated id",
         {"set-string", "CLEAR_STAGE_LIST", R"({"value":[4,0,4]})"},
         list,
         "holds 4 more than once"},
        {"a member besides value",
         {"set-string", "ACQUIRED_FREE_COIN_LIST", R"({"value":[1],"extra":1})"},
         list,
         "drop its members besides \"value\" (\"extra\")"},
        // Read as a text, a number is no name: the first skin, a new user id, the first hooks.
        {"a number for the skin name", {"set-int", "CURRENT_SKIN_NAME", "2"}, text, "never read"},
        {"a number for the decal name",
         {"set-int", "CURRENT_FONT_DECAL_NAME", "0"},
         text,
         "never read"},
        {"a number for the user id", {"set-int", "USER_ID", "5"}, text, "never read"},
        {"a number for the hook switch", {"set-int", "DEBUG_HOOK_TYPE", "1"}, text, "never read"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a store holding only COIN = 5. The dump taken before is therefore
        // not empty, and a refused COIN value that was written after all would show as a
        // difference.
        fs::remove_all(StoreFile());
        ASSERT_EQ(Prefs({"set-int", "COIN", "5"}).rc, 0);
        const std::string before = Prefs({"dump"}).out;
        Result r = Prefs(c.args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.out, "");
        // For the first case this gives "wordhook prefs: COIN takes a whole number from 0 to
        // 2147483647; ". The rfind with position 0 below then tests that the message begins with
        // it.
        const std::string start = "wordhook prefs: " + c.args[1] + " takes " + c.takes + "; ";
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
        EXPECT_EQ(Prefs({"dump"}).out, before) << "nothing is written";
    }
}

// The readers above the record keep their keys' names themselves: the rules must know each.
TEST(PrefsCommand, EveryKeyReadOutsideTheRecordHasARuleOfItsReadersForm) {
    using wordhook::StoredKey;
    // GetSaveId is asked of an object, so two lists are needed: one left at its default type and
    // one set to Decal before its key is read.
    FontSkinDataList fontSkins, decals;
    decals.type = FontSkinDataList::Type::Decal;
    const std::pair<const char*, StoredKey::Form> keys[] = {
        {SkinDataList::SAVE_KEY, StoredKey::Form::Text},
        {fontSkins.GetSaveId(), StoredKey::Form::Text},
        {decals.GetSaveId(), StoredKey::Form::Text},
        {StageSelectManager::TUTORIAL_KEY, StoredKey::Form::Whole},
        {StageSelectManager::TUTORIAL_NEWSKIN_KEY, StoredKey::Form::Whole},
        {AnalyticsManager::USER_ID_KEY, StoredKey::Form::Text},
        {AnalyticsManager::FIRST_STARTUP_KEY, StoredKey::Form::Whole},
        {DEBUG_HookType::PREFS_KEY, StoredKey::Form::Text},
        {SoundSettings::SOUND_ON_KEY, StoredKey::Form::Whole},
        {SoundSettings::MUSIC_ON_KEY, StoredKey::Form::Whole},
    };
    for (auto& [key, form] : keys) {
        const StoredKey* rule = wordhook::FindStoredKey(key);
        // Stops the test at a key without a rule, as the next lines read through the pointer.
        ASSERT_NE(rule, nullptr) << key;
        EXPECT_EQ(rule->form, form) << key;
        // Expected to be false for the Text keys too, so the flag is not another way of saying
        // Form::Text. It matters for whole numbers: COIN may be set as the text "500", while
        // STAGE_SELECT_TUTORIAL refuses the text "1".
        EXPECT_FALSE(rule->readsText) << key << ": its reader takes only integer entries";
    }
}

// The stored type is checked along with the value: COIN set with set-string to 500 must come back
// as the text "500", not as the integer. NOTE takes -120 because a key the game does not read has
// no range to keep to.
TEST(PrefsCommand, AValueTheGameReadsAsItIsIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        json stored;
    };
    const Case cases[] = {
        {"a balance", {"set-int", "COIN", "250"}, {{"type", "int"}, {"value", 250}}},
        {"the top of the range",
         {"set-int", "STAR", "2147483647"},
         {{"type", "int"}, {"value", 2147483647}}},
        {"nothing yet", {"set-int", "TOTAL_SKIP_COUNT", "0"}, {{"type", "int"}, {"value", 0}}},
        {"a balance written as text, as the record reads it",
         {"set-string", "COIN", "500"},
         {{"type", "text"}, {"value", "500"}}},
        {"a list",
         {"set-string", "CLEAR_STAGE_LIST", R"({"value":[0,4,13]})"},
         {{"type", "text"}, {"value", R"({"value":[0,4,13]})"}}},
        {"an empty list",
         {"set-string", "UNLOCKED_SKIN_LIST", R"({"value":[]})"},
         {{"type", "text"}, {"value", R"({"value":[]})"}}},
        {"the last lesson",
         {"set-int", "STAGE_SELECT_TUTORIAL", "2"},
         {{"type", "int"}, {"value", 2}}},
        {"a skin name",
         {"set-string", "CURRENT_SKIN_NAME", "Forest"},
         {{"type", "text"}, {"value", "Forest"}}},
        {"the sound switched off", {"set-int", "SOUND_ON", "0"}, {{"type", "int"}, {"value", 0}}},
        {"the music switched on", {"set-int", "MUSIC_ON", "1"}, {{"type", "int"}, {"value", 1}}},
        {"a key the game does not read",
         {"set-int", "NOTE", "-120"},
         {{"type", "int"}, {"value", -120}}},
    };
    // The store is not reset between cases. Each case reads back only its own key, and the second
    // COIN case also shows that a text entry replaces an integer one.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = Prefs(c.args);
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(json::parse(Prefs({"get", c.args[1]}).out), c.stored);
    }
}

// Covers missing and surplus operands, an unknown verb, a number with trailing characters, one too
// large for 64 bits, and a get of an absent key, which is an error and not an empty answer.
TEST(PrefsCommand, BadUseFailsWithAMessageAndChangesNothing) {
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
        // The first case has no arguments at all, so args[0] may not be read for it.
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0]);
        Result r = Prefs(args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
    // One check after all the cases: an empty dump means that none of them wrote. It needs a store
    // that was missing or empty when the test began.
    EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::object());
}

// Tries each of the three writes against each of the three obstacles. The message must name the
// file and carry SQLite's own reason, and the old value must survive.
TEST(PrefsCommand, AWriteThatCannotReachTheFileFailsAndSaysSo) {
    struct Case {
        const char* name;
        std::function<Result(std::vector<std::string>)> run;
        const char* why;  // SQLite's words
    };
    // Lives outside the lambda so that the lock lasts beyond the set-up and through the command,
    // until the loop lets go of it.
    std::unique_ptr<ExclusiveLock> lock;
    const Case cases[] = {
        {"a folder in its place",
         [](std::vector<std::string> a) {
             // The file from the set-up has to go first, as a folder cannot be created where a
             // file stands.
             fs::remove_all(StoreFile());
             fs::create_directories(StoreFile());
             return Prefs(a);
         },
         "unable to open database file"},
        {"locked by another program",
         [&lock](std::vector<std::string> a) {
             // Taken only here, after the loop has stored COIN = 5; an earlier lock would make
             // that set-up write fail.
             lock = std::make_unique<ExclusiveLock>();
             return Prefs(a);
         },
         "database is locked"},
        {"a read-only file", PrefsWithoutWriteAccess, "readonly database"},
    };
    // Each write would leave a trace if it got through: COIN would be 9, NAME would appear, or
    // COIN would be gone.
    const std::vector<std::vector<std::string>> writes = {
        {"set-int", "COIN", "9"}, {"set-string", "NAME", "x"}, {"delete", "COIN"}};
    for (auto& c : cases) {
        for (auto& w : writes) {
            SCOPED_TRACE(std::string(c.name) + ": " + w[0]);
            // Also clears away the folder that the first case leaves in place of the file.
            fs::remove_all(StoreFile());
            ASSERT_EQ(Prefs({"set-int", "COIN", "5"}).rc, 0);
            Result r = c.run(w);
            // Must come before the dump below, which would otherwise find the store locked. It
            // does nothing for the cases that take no lock.
            lock.reset();
            EXPECT_EQ(r.rc, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("wordhook prefs: cannot write " + StoreFile().string()),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
            // After the first case the path is a folder, so there is no old value to look for.
            if (fs::is_regular_file(StoreFile())) {
                EXPECT_EQ(json::parse(Prefs({"dump"}).out),
                          json::parse(R"({"COIN":{"type":"int","value":5}})"));
            }
        }
    }
}

TEST(PrefsCommand, ReadingADamagedStoreReportsItAndChangesNothing) {
    // A SQLite file begins with a fixed header text; these 5012 bytes begin otherwise, which
    // SQLite reports as "file is not a database".
    const std::string garbage = "not a store\n" + std::string(5000, 'x');
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the command reads it.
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
        // A dump of a damaged store still prints a valid empty object, although it exits with 1,
        // so output alone does not tell it from an empty store.
        if (std::string(verb) == "dump") {
            EXPECT_EQ(json::parse(r.out), json::object());
        }
        // Compared inside EXPECT_TRUE, so a failure does not print the thousands of bytes of both
        // texts.
        EXPECT_TRUE(Bytes(StoreFile()) == garbage) << "never repaired, moved or emptied";
        EXPECT_FALSE(fs::exists(StoreFile().string() + ".corrupt"));
    }
}

// A missing store counts as an empty one and succeeds with an empty object. A locked store fails
// and prints nothing on out, so it cannot be taken for an empty one.
TEST(PrefsCommand, ReadingALockedOrMissingStoreChangesNothing) {
    Result none = Prefs({"dump"});
    EXPECT_EQ(none.rc, 0);
    EXPECT_EQ(json::parse(none.out), json::object());
    EXPECT_FALSE(fs::exists(StoreFile())) << "a read creates no store";

    ASSERT_EQ(Prefs({"set-int", "COIN", "5"}).rc, 0);
    // Held until the end of the test, and taken after the write above, which needs the store
    // unlocked.
    ExclusiveLock lock;
    Result r = Prefs({"dump"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot read " + StoreFile().string() + ": database is locked"),
              std::string::npos)
        << r.err;
}
