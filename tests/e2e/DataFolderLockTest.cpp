// One game per data folder, through the real binary: a game on a pipe holds its folder while
// a second game, the prefs commands and the readers try it.
#include "tests/support/PipedGame.h"
#include "tests/support/Process.h"
#include "tests/support/StoreFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using whtest::PipedGame;
using whtest::RunWordhook;

namespace {

// Every file under the folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    // Keys are paths relative to the folder, so two snapshots are equal only when the same files
    // hold the same bytes. A file added, removed or changed shows; an empty folder does not.
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = whtest::ReadBytes(e.path().string());
    return files;
}

// The two refusals differ: this one ends the line of a game that wants the folder, the next one
// opens the line of a prefs command that wants to write to it.
const char* const IN_USE = "is in use by another Wordhook; one game per data folder";
const char* const GAME_RUNNING = "wordhook prefs: a game is using the data folder ";

// Keeps one game running on data_ for the length of a test, while other processes try the same
// folder. The game waits on its pipe, so it holds the folder until the test finishes or kills it.
class DataFolderLockE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Started());
        // The start-up has opened both stores and saved the first start-up's keys by now.
        json st = game_.StateAfter({R"({"cmd":"frames","n":3})"});
        // Checked before the record is read, since looking up a key in JSON that is neither an
        // object nor null throws. A failed ASSERT here also keeps the test body from running.
        ASSERT_TRUE(st.is_object());
        ASSERT_EQ(st["record"]["isInitialized"], true);
    }
    // Reads the prefs through a second process. A failed dump is recorded and gives null, so its
    // output is not parsed.
    json Dump() {
        auto r = RunWordhook({"prefs", "dump", "--data-dir", data_});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.exitCode == 0 ? json::parse(r.out) : json();
    }
    std::string data_ = whtest::TempDir("lock-data");
    // Declared after data_ on purpose: members are initialised in order of declaration, and the
    // game needs the folder's path.
    PipedGame game_{data_};
};

}  // namespace

TEST_F(DataFolderLockE2E, ASecondGameOnTheFolderSaysSoAndWritesNothing) {
    // Outside the data folder, so that a picture could not blur the snapshots; that it is missing
    // shows the second game took no screenshot.
    const std::string shot = (fs::path(whtest::TempDir("lock-shot")) / "shot.png").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    // A window run with no display and no video driver, so that no box waits for a click
    // (and a game that did start would stop at once); the line on standard error is there in
    // every run.
    const Case cases[] = {
        {"headless script", {"--headless", "--script", "-"}, {}},
        {"screenshot", {"--screenshot", shot, "--frames", "2"}, {"SDL_VIDEODRIVER=offscreen"}},
        {"window", {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=none"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, with the first game idle between commands. The comparison
        // below depends on that game writing nothing in the meantime.
        const auto before = Snapshot(data_);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data_});
        auto second =
            RunWordhook(args, "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n", c.env);
        EXPECT_EQ(second.exitCode, 1);
        // The script holds a state command, so empty output shows that none of it was answered.
        EXPECT_EQ(second.out, "");
        EXPECT_NE(second.err.find("wordhook: the data folder " + data_ + " " + IN_USE),
                  std::string::npos)
            << second.err;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print the bytes of every file on a
        // failure.
        EXPECT_TRUE(Snapshot(data_) == before) << "the second game wrote to the data folder";
        EXPECT_FALSE(fs::exists(shot));
    }
    EXPECT_TRUE(game_.StateAfter({}).is_object()) << "the first game plays on";
}

TEST_F(DataFolderLockE2E, PrefsChangesAreRefusedWhileTheGameRunsAndMadeAfterItQuits) {
    const json before = Dump();
    // Without this key the delete below would have nothing to remove, and an unchanged dump would
    // prove nothing.
    ASSERT_TRUE(before.contains("USER_ID"));
    // One write of each kind: a number, a text and a removal.
    const std::vector<std::vector<std::string>> writes = {{"set-int", "COIN", "9999"},
                                                          {"set-string", "CURRENT_SKIN_NAME", "x"},
                                                          {"delete", "USER_ID"}};
    for (auto& w : writes) {
        SCOPED_TRACE(w[0]);
        // The folder's flag stands before the command here and after it in Dump, so both orders
        // are used.
        std::vector<std::string> args{"--data-dir", data_, "prefs"};
        args.insert(args.end(), w.begin(), w.end());
        auto r = RunWordhook(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(GAME_RUNNING + data_ + "; quit it first (nothing was changed)"),
                  std::string::npos)
            << r.err;
        // The whole dump is compared, so a write that was refused but still touched some other key
        // would show.
        EXPECT_EQ(Dump(), before);
    }
    // The game has to be gone before the write, which is refused for as long as it runs.
    ASSERT_EQ(game_.Finish(), 0);
    ASSERT_TRUE(whtest::SetPref(data_, whtest::PrefKind::Int, "COIN", "9999"));
    PipedGame next(data_);
    json st = next.StateAfter({R"({"cmd":"frames","n":3})"});
    ASSERT_TRUE(st.is_object());
    EXPECT_EQ(st["record"]["coin"], 9999) << "the next game starts from the change";
}

// Reading needs no hold on the folder: prefs get, prefs dump and analytics export all succeed
// beside the running game and see what its start-up saved.
TEST_F(DataFolderLockE2E, TheReadersWorkWhileTheGameRuns) {
    auto get = RunWordhook({"prefs", "get", "FIRST_STARTUP", "--data-dir", data_});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(json::parse(get.out)["value"], 1);
    EXPECT_TRUE(Dump().contains("USER_ID"));
    auto exported = RunWordhook({"analytics", "export", "--data-dir", data_});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    std::vector<std::string> names;
    for (auto& l : exported.lines) names.push_back(json::parse(l)["name"]);
    // The whole list is compared, so an extra event, a missing one or another order fails.
    EXPECT_EQ(names, (std::vector<std::string>{"af_registration_method", "af_login"}));
}

// Ends the game by Kill instead of Finish, then uses the folder again. The proof is that the next
// game starts, since a folder still held makes a game exit with code 1.
TEST_F(DataFolderLockE2E, AKilledGameLeavesNoLockBehind) {
    ASSERT_TRUE(game_.Kill());
    ASSERT_TRUE(whtest::SetPref(data_, whtest::PrefKind::Int, "COIN", "70"));
    PipedGame next(data_);
    json st = next.StateAfter({R"({"cmd":"frames","n":3})"});
    ASSERT_TRUE(st.is_object()) << "a game starts on the folder";
    EXPECT_EQ(st["record"]["coin"], 70);
}
