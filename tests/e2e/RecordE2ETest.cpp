// The player record, the store's command line and the content check, through the real
// binary: seed the store with `wordhook prefs`, run the game headless, read `state`.
#include "tests/support/PipedGame.h"
#include "tests/support/Process.h"
#include "tests/support/StoreFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
struct Result {
    int rc = -1;
    std::string out, err;
    std::vector<json> Lines() const {
        std::vector<json> v;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) v.push_back(json::parse(line));
        return v;
    }
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RecordE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        tmp_ = fs::path(std::getenv("XDG_DATA_HOME"));
        data_ = tmp_ / "data";
        fs::create_directories(data_);
    }
    // Runs the binary with `args` (no shell), feeding `input` on standard input.
    Result Exec(std::vector<std::string> args, const std::string& input = "") {
        whtest::ProcessResult r = whtest::RunWordhook(args, input);
        return {r.exitCode, r.out, r.err};
    }
    Result Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data_.string(), "prefs"});
        return Exec(args);
    }
    fs::path tmp_, data_;
};
}  // namespace

TEST_F(RecordE2E, PrefsSetIntThenDumpShowsIt) {
    ASSERT_EQ(Prefs({"set-int", "K", "5"}).rc, 0);
    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.rc, 0) << dump.err;
    EXPECT_EQ(json::parse(dump.out), json::parse(R"({"K":{"type":"int","value":5}})"));
}

TEST_F(RecordE2E, AnOlderSaveRecountsStarsWithoutRewritingTheStore) {
    ASSERT_EQ(Prefs({"set-int", "SAVE_VERSION", "10102"}).rc, 0);
    ASSERT_EQ(Prefs({"set-int", "STAR", "5"}).rc, 0);
    ASSERT_EQ(Prefs({"set-string", "STAR_EARNED_STAGE_LIST", R"({"value":[0,4,13]})"}).rc, 0);
    ASSERT_EQ(Prefs({"set-string", "CLEAR_STAGE_LIST", R"({"value":[0,1,2,4,13]})"}).rc, 0);
    json before = json::parse(Prefs({"dump"}).out);

    Result game = Exec({"--headless", "--script", "-", "--data-dir", data_.string()},
                       "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(game.rc, 0) << game.err;
    auto lines = game.Lines();
    ASSERT_EQ(lines.size(), 1u) << game.out;
    const json& record = lines[0]["record"];
    EXPECT_EQ(lines[0]["scene"]["name"], "Logo");
    EXPECT_EQ(record["isInitialized"], true);
    EXPECT_EQ(record["star"], 3);
    EXPECT_EQ(record["saveVersion"], 10102);
    EXPECT_EQ(record["starEarnedStageList"], json::parse("[0,4,13]"));
    EXPECT_EQ(record["clearStageList"], json::parse("[0,1,2,4,13]"));
    EXPECT_EQ(record["coin"], 0);
    EXPECT_EQ(record["PrevAddCoin"], 0);
    EXPECT_EQ(record["CurrentRetryCount"], 0);
    EXPECT_EQ(record["currentBingoNum"], 0);
    EXPECT_EQ(record["currentBingoIds"], json::array());
    EXPECT_EQ(record["currentUnlockFlag"], false);

    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.rc, 0);
    json after = json::parse(dump.out);
    // Analytics marks its own first start-up; the record's keys stay as they were.
    EXPECT_TRUE(after.contains("USER_ID"));
    after.erase("USER_ID");
    after.erase("FIRST_STARTUP");
    EXPECT_EQ(after, before) << "nothing is rewritten before a save";
}

TEST_F(RecordE2E, ABrokenContentCopyIsRefusedWithPreciseErrors) {
    fs::path content = tmp_ / "content";
    fs::copy(fs::path(WORDHOOK_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    Result ok = Exec({"content", "check", "--content", content.string()});
    EXPECT_EQ(ok.rc, 0) << ok.err;
    EXPECT_EQ(ok.out.rfind("content ok: ", 0), 0u) << ok.out;
    EXPECT_EQ(std::count(ok.out.begin(), ok.out.end(), '\n'), 1);

    json stages = json::parse(Slurp(content / "stages.json"));
    stages["stageBlocks"][2]["stages"][7]["theme"] = "";
    std::ofstream(content / "stages.json", std::ios::trunc) << stages.dump(2);
    json settings = json::parse(Slurp(content / "settings.json"));
    settings["dataRecords"][0]["completeLevel"] = -500;
    std::ofstream(content / "settings.json", std::ios::trunc) << settings.dump(2);

    const char* expected[] = {
        "settings.json: dataRecords[0].completeLevel: must not be negative (is -500)\n",
        "stages.json: stageBlocks[2].stages[7].theme: empty theme\n"};
    Result check = Exec({"content", "check", "--content", content.string()});
    EXPECT_EQ(check.rc, 1);
    EXPECT_EQ(check.out, "");
    for (const char* e : expected) EXPECT_NE(check.err.find(e), std::string::npos) << check.err;

    Result game = Exec({"--headless", "--script", "-", "--content", content.string(), "--data-dir",
                        data_.string()},
                       "{\"cmd\":\"state\"}\n");
    EXPECT_EQ(game.rc, 1) << "the game refuses to start";
    EXPECT_EQ(game.out, "");
    for (const char* e : expected) EXPECT_NE(game.err.find(e), std::string::npos) << game.err;
    EXPECT_FALSE(fs::exists(data_ / "prefs.sqlite3")) << "nothing was opened or written";
}

namespace {
// The game on a pipe steps the first frame (the start-up scene loads the record as it
// starts), answers one state command and is ended with `sig`.
int StateThenSignal(const std::string& dataDir, int sig) {
    whtest::PipedGame game(dataDir);
    if (!game.StateAfter({R"({"cmd":"frames","n":1})"}).is_object()) return -1;
    return game.Signal(sig);
}
}  // namespace

// A text where the coin count belongs is kept as COIN_CORRUPT at load; that copy waits for
// the next flush, which a normal close (end of input, SIGTERM, SIGINT) performs and a kill does
// not.
TEST_F(RecordE2E, ANormalCloseFlushesWhatWaitsAndAKillDoesNot) {
    struct Case {
        const char* name;
        int signal;  // 0: end of input
        int rc;
        bool flushed;
    };
    const Case cases[] = {{"end of input", 0, 0, true},
                          {"SIGTERM", SIGTERM, 0, true},
                          {"SIGINT", SIGINT, 0, true},
                          {"SIGKILL", SIGKILL, 128 + SIGKILL, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data_);
        fs::create_directories(data_);
        // An install that started before: the analytics set-up of the first frame saves
        // nothing, so only the close can flush the record's copy.
        ASSERT_EQ(Prefs({"set-string", "USER_ID", "0123456789abcdef0123456789abcdef"}).rc, 0);
        ASSERT_EQ(Prefs({"set-int", "FIRST_STARTUP", "1"}).rc, 0);
        // A word where the coin count belongs, as only another program writes it (the
        // command refuses it).
        whtest::Sql((data_ / "prefs.sqlite3").string(),
                    "INSERT INTO prefs VALUES('COIN', 'twelve')");
        int rc = c.signal ? StateThenSignal(data_.string(), c.signal)
                          : Exec({"--headless", "--script", "-", "--data-dir", data_.string()},
                                 "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"state\"}\n")
                                .rc;
        EXPECT_EQ(rc, c.rc);
        json dump = json::parse(Prefs({"dump"}).out);
        EXPECT_EQ(dump["COIN"], json::parse(R"({"type":"text","value":"twelve"})"))
            << "not rewritten before a save";
        EXPECT_EQ(dump.contains("COIN_CORRUPT"), c.flushed) << dump.dump();
    }
}
