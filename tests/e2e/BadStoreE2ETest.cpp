// Bad stored data through the real binary: values no build of the game writes, and store
// files that are damaged, read-only or locked. For each the game starts (a short headless
// run), shows a usable record, keeps what it could not use aside, and its close writes
// nothing over the player's data; a second start behaves the same (no crash loop).
#include "tests/support/Process.h"
#include "tests/support/StoreFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
const char* const SCRIPT = "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n";

std::string Bytes(const fs::path& p) {
    return whtest::ReadBytes(p.string());
}
void Sql(const fs::path& file, const std::string& sql) {
    whtest::Sql(file.string(), sql);
}
using whtest::ExclusiveLock;

struct GameRun {
    int rc = -1;
    std::string err;
    json state;  // the one state line
};

class BadStoreE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = fs::path(std::getenv("XDG_DATA_HOME")) / "data";
        fs::create_directories(data_);
        store_ = data_ / "prefs.sqlite3";
    }
    whtest::ProcessResult Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data_.string(), "prefs"});
        return whtest::RunWordhook(args);
    }
    json Dump() {
        auto r = Prefs({"dump"});
        return r.out.empty() ? json() : json::parse(r.out);
    }
    // A record as the game writes it: analytics' keys first, then the record's first save.
    void SeedRecord(int clearedStages = 5) {
        std::vector<int> cleared;
        for (int i = 0; i < clearedStages; ++i) cleared.push_back(i);
        const std::vector<std::vector<std::string>> writes = {
            {"set-string", "USER_ID", "0002c44c0a67490db2fc5e06b474026e"},
            {"set-int", "FIRST_STARTUP", "1"},
            {"set-string", "ACQUIRED_FREE_COIN_LIST", R"({"value":[1]})"},
            {"set-string", "ACQUIRED_REWARD_COIN_LIST", R"({"value":[]})"},
            {"set-string", "CLEAR_STAGE_LIST", json{{"value", cleared}}.dump()},
            {"set-int", "COIN", "250"},
            {"set-int", "SAVE_VERSION", "10103"},
            {"set-int", "STAR", "5"},
            {"set-string", "STAR_EARNED_STAGE_LIST", R"({"value":[0,4,13]})"},
            {"set-int", "TOTAL_START_COUNT", "12"},
            {"set-int", "UNLOCKED_BLOCK", "1"},
            {"set-string", "UNLOCKED_SKIN_LIST", R"({"value":[0,2]})"},
        };
        for (auto& w : writes) ASSERT_EQ(Prefs(w).exitCode, 0) << w[1];
    }
    // Runs the game headless on the short script; `wrapper` is a program (and its
    // arguments) that runs the game, such as one that drops privileges.
    GameRun Game(const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir",
                                         data_.string()};
        whtest::ProcessResult p;
        if (wrapper.empty()) {
            p = whtest::RunWordhook(args, SCRIPT);
        } else {
            std::vector<std::string> all(wrapper.begin() + 1, wrapper.end());
            all.push_back(whtest::WordhookBinary());
            all.insert(all.end(), args.begin(), args.end());
            p = whtest::RunProcess(wrapper[0], all, SCRIPT);
        }
        GameRun r{p.exitCode, p.err, json()};
        if (p.lines.size() == 1) r.state = json::parse(p.lines[0]);
        return r;
    }
    fs::path data_, store_;
};
}  // namespace

TEST_F(BadStoreE2E, BadStoredValuesNeitherStopTheGameNorGetLost) {
    struct Case {
        const char* name;
        const char* key;
        const char* sql;    // the bad value, as an SQL literal
        const char* field;  // where state.record shows it
        json shown;
        json kept;  // KEY_CORRUPT after the run; null: nothing is kept
    };
    const json text = "text", integer = "int";
    const Case cases[] = {
        {"NUL in a number",
         "COIN",
         "CAST(X'3200' AS TEXT)",
         "coin",
         0,
         {{"type", text}, {"value", "2\\u0000"}}},
        {"NUL in a list",
         "CLEAR_STAGE_LIST",
         "CAST(X'7B00' AS TEXT)",
         "clearStageList",
         json::array(),
         {{"type", text}, {"value", "{\\u0000"}}},
        {"a huge number",
         "COIN",
         "9000000000000000000",
         "coin",
         0,
         {{"type", integer}, {"value", 9'000'000'000'000'000'000}}},
        {"a negative balance", "COIN", "-5", "coin", 0, {{"type", integer}, {"value", -5}}},
        {"a text where a number belongs",
         "COIN",
         "'lots'",
         "coin",
         0,
         {{"type", text}, {"value", "lots"}}},
        {"a number where a list belongs",
         "UNLOCKED_SKIN_LIST",
         "2",
         "unlockedSkinList",
         json::array(),
         {{"type", integer}, {"value", 2}}},
        {"a whole number written as text", "COIN", "'500'", "coin", 500, nullptr},
        {"a real number", "COIN", "250.5", "coin", 0, {{"type", text}, {"value", "250.5"}}},
        {"extra JSON members", "CLEAR_STAGE_LIST", R"('{"value":[0,4],"extra":1}')",
         "clearStageList", json::array({0, 4}), nullptr},
        {"whole numbers written as reals", "CLEAR_STAGE_LIST", R"('{"value":[0,4.0]}')",
         "clearStageList", json::array({0, 4}), nullptr},
        {"an unreadable version",
         "SAVE_VERSION",
         "'new'",
         "star",
         5,
         {{"type", text}, {"value", "new"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data_);
        fs::create_directories(data_);
        SeedRecord();
        Sql(store_,
            std::string("UPDATE prefs SET value = ") + c.sql + " WHERE key = '" + c.key + "'");
        const json before = Dump()[c.key];
        const std::string kept = std::string(c.key) + "_CORRUPT";
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            GameRun game = Game();
            ASSERT_EQ(game.rc, 0) << game.err;
            ASSERT_TRUE(game.state.is_object()) << game.err;
            const json& record = game.state["record"];
            EXPECT_EQ(record[c.field], c.shown);
            EXPECT_EQ(record["totalStartCount"], 12) << "the rest of the record is read";
            json dump = Dump();
            EXPECT_EQ(dump[c.key], before) << "the close writes nothing over it";
            EXPECT_EQ(dump.contains(kept) ? dump[kept] : json(), c.kept);
            EXPECT_FALSE(dump.contains(kept + "_2")) << "kept once";
        }
    }
}

TEST_F(BadStoreE2E, ATruncatedStoreGivesBackItsEarlyRows) {
    // A long stage list: the file runs to a dozen pages, the rows on the table's first page
    // and most of the list on the overflow pages after it, which the cut takes away.
    SeedRecord(8000);
    const auto size = fs::file_size(store_);
    fs::resize_file(store_, size / 6);
    const std::string cut = Bytes(store_);

    GameRun game = Game();
    ASSERT_EQ(game.rc, 0) << game.err;
    EXPECT_NE(game.err.find("kept it as " + store_.string() +
                            ".corrupt and started from the 11 "
                            "rows that could still be read"),
              std::string::npos)
        << game.err;
    const json& record = game.state["record"];
    EXPECT_EQ(record["coin"], 250);
    EXPECT_EQ(record["star"], 5);
    EXPECT_EQ(record["starEarnedStageList"], json::parse("[0,4,13]"));
    EXPECT_EQ(record["acquiredFreeCoinList"], json::parse("[1]"));
    EXPECT_EQ(record["totalStartCount"], 12);
    EXPECT_EQ(record["clearStageList"], json::array()) << "its pages are gone";
    EXPECT_TRUE(Bytes(store_.string() + ".corrupt") == cut) << "the damaged file is kept";
    json dump = Dump();
    EXPECT_EQ(dump["COIN"]["value"], 250) << "the recovered rows are in the new file";
    EXPECT_EQ(dump["USER_ID"]["value"], "0002c44c0a67490db2fc5e06b474026e");
}

TEST_F(BadStoreE2E, AFileThatIsNoStoreIsReportedAndKept) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
        bool keptAside;
    };
    const Case cases[] = {
        {"garbage", "not a store at all\n" + std::string(8192, '\x07'),
         "is damaged (file is not a database)", true},
        {"an empty file", "", "is an empty file (0 bytes)", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data_);
        fs::create_directories(data_);
        std::ofstream(store_, std::ios::binary) << c.bytes;
        GameRun game = Game();
        ASSERT_EQ(game.rc, 0) << game.err;
        EXPECT_NE(game.err.find(store_.string() + " " + c.says), std::string::npos) << game.err;
        EXPECT_EQ(game.state["record"]["coin"], 0);
        EXPECT_EQ(fs::exists(store_.string() + ".corrupt"), c.keptAside);
        if (c.keptAside) {
            EXPECT_TRUE(Bytes(store_.string() + ".corrupt") == c.bytes);
        }
        EXPECT_TRUE(Dump().contains("USER_ID")) << "the new store is written";
    }
}

TEST_F(BadStoreE2E, AReadOnlyStoreIsReadAndLeftAsItIs) {
    SeedRecord();
    std::vector<std::string> wrapper;
    if (geteuid() == 0) {  // root writes any file: run the game as nobody
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv to drop root";
        wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // A checkout under a private folder (root's home) is out of that user's reach.
        std::vector<std::string> reach(wrapper.begin() + 1, wrapper.end());
        reach.insert(reach.end(), {"/bin/sh", "-c", "test -x \"$0\" && test -r \"$1\"",
                                   whtest::WordhookBinary(), WORDHOOK_SOURCE_DIR "/content"});
        if (whtest::RunProcess(wrapper[0], reach, "").exitCode != 0)
            GTEST_SKIP() << "the game and its content are out of reach of user 65534 here";
        fs::permissions(data_.parent_path().parent_path(), fs::perms(0755));
        fs::permissions(data_.parent_path(), fs::perms(0755));
        fs::permissions(data_, fs::perms(0777));
    }
    fs::permissions(store_, fs::perms(0444));
    const std::string before = Bytes(store_);
    GameRun game = Game(wrapper);
    ASSERT_EQ(game.rc, 0) << game.err;
    EXPECT_NE(game.err.find(store_.string() + " is read-only"), std::string::npos) << game.err;
    EXPECT_EQ(game.state["record"]["coin"], 250) << "what is stored is shown";
    EXPECT_EQ(game.state["record"]["clearStageList"], json::parse("[0,1,2,3,4]"));
    EXPECT_TRUE(Bytes(store_) == before);
    EXPECT_FALSE(fs::exists(store_.string() + ".corrupt"));
}

// The file reads but its journal cannot be made (a folder under the -wal's name, as a full
// disk refuses one): the player sees their record, the log says so once, and the file keeps
// every value.
TEST_F(BadStoreE2E, AStoreWhoseJournalCannotBeMadeShowsItsRecordAndKeepsIt) {
    SeedRecord();
    const json before = Dump();
    // The dump's reading connection leaves an empty journal and its index behind.
    ASSERT_EQ(fs::file_size(store_.string() + "-wal"), 0u);
    fs::remove(store_.string() + "-wal");
    fs::remove(store_.string() + "-shm");
    fs::create_directories(store_.string() + "-wal");
    GameRun game = Game();
    ASSERT_EQ(game.rc, 0) << game.err;
    const std::string says = "cannot write " + store_.string() + ": unable to open database file";
    size_t at = game.err.find(says);
    EXPECT_NE(at, std::string::npos) << game.err;
    EXPECT_EQ(game.err.find("preference store:", at + says.size()), std::string::npos)
        << "one line, not one a save: " << game.err;
    const json& record = game.state["record"];
    EXPECT_EQ(record["coin"], 250) << "what is stored is shown";
    EXPECT_EQ(record["clearStageList"], json::parse("[0,1,2,3,4]"));
    EXPECT_EQ(record["totalStartCount"], 12);
    fs::remove_all(store_.string() + "-wal");
    EXPECT_EQ(Dump(), before);
}

TEST_F(BadStoreE2E, ALockedStoreIsLeftAloneWhileTheGameRuns) {
    SeedRecord();
    const json before = Dump();
    GameRun game;
    {
        ExclusiveLock lock(store_.string());
        game = Game();
    }
    ASSERT_EQ(game.rc, 0) << game.err;
    EXPECT_NE(game.err.find("cannot use " + store_.string() + ": database is locked"),
              std::string::npos)
        << game.err;
    EXPECT_EQ(game.state["record"]["isInitialized"], true);
    EXPECT_EQ(Dump(), before) << "nothing was written over the locked store";
}

// Every flush fails here (the table has no unique key), the last one at the close too. The
// store is closed before the process's static objects go, so its error line is written while
// the log still exists (an AddressSanitizer build catches a close that comes too late).
TEST_F(BadStoreE2E, AFailingLastFlushEndsTheGameCleanly) {
    Sql(store_,
        "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT, value);"
        "INSERT INTO prefs VALUES('COIN', 250), ('SAVE_VERSION', 10103);");
    GameRun game = Game();
    EXPECT_EQ(game.rc, 0) << game.err;
    EXPECT_EQ(game.err.find("AddressSanitizer"), std::string::npos) << game.err;
    EXPECT_NE(game.err.find("ON CONFLICT clause does not match"), std::string::npos) << game.err;
    EXPECT_EQ(game.err.find("not an error"), std::string::npos) << game.err;
    EXPECT_EQ(game.state["record"]["coin"], 250);
}

// The app closes its stores itself at the end of a run: SQLite removes a store's journal
// files when its last connection closes, and nothing at exit would close them.
TEST_F(BadStoreE2E, AClosedGameHasClosedItsStores) {
    SeedRecord();
    GameRun game = Game();
    ASSERT_EQ(game.rc, 0) << game.err;
    for (const char* f : {"prefs.sqlite3-wal", "prefs.sqlite3-shm", "analytics.sqlite-wal"})
        EXPECT_FALSE(fs::exists(data_ / f)) << f;
}
