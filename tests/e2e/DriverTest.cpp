// The real game binary, driven headless through its JSON Lines driver.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <sys/stat.h>

using nlohmann::json;
using whtest::RunWordhook;

namespace {

// Runs the game headless on JSON Lines scripts and checks its answers, exit code and standard
// error. In these scripts a state command prints one line and a bad line prints an error, while
// stepping and taps that succeed print nothing, so a test knows which answer belongs to which
// command. JsonLines parses the answers and throws on one that is not JSON. Code 0 is a clean run,
// 2 a run that met bad lines, and 1 a run refused before it began. The Cli tests at the end check
// flags and the data folder the same way.
std::vector<json> JsonLines(const whtest::ProcessResult& r) {
    std::vector<json> out;
    for (auto& l : r.lines) out.push_back(json::parse(l));
    return out;
}

TEST(Driver, StateAfterFramesAndQuit) {
    auto r = RunWordhook({"--headless", "--script", "-"},
                         "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n"
                         "{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = JsonLines(r);
    // The script asks for the state twice; the second request stands after quit and gets no
    // answer.
    ASSERT_EQ(lines.size(), 1u) << "nothing runs after quit";
    const json& st = lines[0];
    EXPECT_EQ(st["frame"], 3);
    EXPECT_EQ(st["scene"]["buildIndex"], 0);
    EXPECT_TRUE(st["scene"]["name"].is_string());
    // Time follows the frame count, not the wall clock: 3 frames at 60 a second are 0.05 seconds.
    // The tolerance is for rounding only.
    EXPECT_NEAR(st["time"]["real"].get<double>(), 3.0 / 60, 1e-9);
    EXPECT_EQ(st["time"]["scale"], 1.0);
    EXPECT_TRUE(st["log"].is_array());
}

TEST(Driver, BadLinesGiveErrorLinesAndExitCodeTwo) {
    // The error is a part of the message, so the upper limits behind "between 0 and" are not fixed
    // here.
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {"{\"n\":3}", "missing string field \"cmd\""},
        {"{\"cmd\":\"jump\"}", "unknown command \"jump\""},
        {"{\"cmd\":\"frames\"}", "missing field \"n\""},
        {"{\"cmd\":\"frames\",\"n\":\"3\"}", "must be a whole number"},
        {"{\"cmd\":\"frames\",\"n\":-1}", "between 0 and"},
        {"{\"cmd\":\"wait\",\"seconds\":-2}", "between 0 and"},
        {"{\"cmd\":\"focus\",\"value\":1}", "must be true or false"},
    };
    std::string script;
    for (auto& c : cases) script += std::string(c.line) + "\n";
    // Two good lines after the bad ones show whether the game still takes commands.
    script += "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n";
    auto r = RunWordhook({"--headless", "--script", "-"}, script);
    EXPECT_EQ(r.exitCode, 2);
    auto lines = JsonLines(r);
    // Nine bad lines give nine errors and the state gives one more line; the frames command prints
    // nothing.
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[i]["line"], int(i + 1)) << cases[i].line;
        EXPECT_NE(lines[i]["error"].get<std::string>().find(cases[i].error), std::string::npos)
            << cases[i].line << " gave " << lines[i]["error"];
    }
    // Only the last frames command counts: the refused frames and wait lines stepped nothing.
    EXPECT_EQ(lines.back()["frame"], 2) << "the run goes on after errors";
}

TEST(Driver, WaitStepsWholeFramesWhateverTheScale) {
    auto r = RunWordhook({"--headless", "--script", "-"},
                         "{\"cmd\":\"wait\",\"seconds\":1.5}\n{\"cmd\":\"wait\",\"seconds\":0.1}\n"
                         "{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // At 60 frames a second 1.5 seconds are 90 frames and 0.1 seconds are 6, which makes 96.
    EXPECT_EQ(JsonLines(r)[0]["frame"], 96);
}

TEST(Driver, SameScriptAndSeedGiveTheSameStateLines) {
    std::string script =
        "{\"cmd\":\"frames\",\"n\":30}\n{\"cmd\":\"state\"}\n"
        "{\"cmd\":\"focus\",\"value\":false}\n{\"cmd\":\"focus\",\"value\":true}\n"
        "{\"cmd\":\"wait\",\"seconds\":2}\n{\"cmd\":\"state\"}\n";
    // Each run starts from an empty data folder: a second start-up differs on purpose.
    auto a = RunWordhook(
        {"--headless", "--seed", "7", "--data-dir", whtest::TempDir("seed-a"), "--script", "-"},
        script);
    // The flags stand in another order than in the first run, which must make no difference
    // either.
    auto b = RunWordhook(
        {"--seed", "7", "--headless", "--data-dir", whtest::TempDir("seed-b"), "--script", "-"},
        script);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // The raw text is compared, so even a number written differently fails. The count of two lines
    // below rules out that two empty outputs pass as equal.
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.lines.size(), 2u);
}

TEST(Driver, ScriptFromAFile) {
    std::string dir = whtest::TempDir("script");
    std::string path = dir + "/s.jsonl";
    FILE* f = fopen(path.c_str(), "w");
    fputs("{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"state\"}\n", f);
    // Closing writes the buffered text to disk; the game, another process, could otherwise find
    // the file empty.
    fclose(f);
    auto r = RunWordhook({"--headless", "--script", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.lines.size(), 1u);
}

TEST(Driver, AScriptThatCannotBeReadStopsTheRunWithExitOne) {
    // The expected message is put together from the path and the reason, so each case must name
    // its own path.
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    std::string dir = whtest::TempDir("unreadable-script");
    const Case cases[] = {
        {"a missing file", dir + "/nope.jsonl", "No such file or directory"},
        {"a folder", dir, "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RunWordhook({"--headless", "--script", c.path});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot read the script " + c.path + ": " + c.reason),
                  std::string::npos)
            << r.err;
        // The run stops before any command, so there is not even an error line on standard output.
        EXPECT_TRUE(r.lines.empty()) << r.out;
    }
}

// A scene loaded by a command is answered set up, Start hooks and all, whatever the
// command: the counter counts the stage's letters, the result screens and the stage select's
// lesson stay hidden. No frame is stepped for it.
TEST(Driver, ASceneACommandLoadsIsSetUpBeforeTheNextAnswer) {
    // One way to load a scene: the commands that lead to it, without the state request the loop
    // adds, and what that state must then show and hide.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // The frame count after the commands, which shows that loading added no frame of its own.
        int64_t frame;
        const char* scene;
        const char* shown;  // a path suffix of an element the set-up shows, with its text
        const char* text;
        std::vector<std::string> hidden;  // path prefixes of what the set-up hides
    };
    const std::string playStage4 = R"({"cmd":"play","stage":4})";
    // The frames add up from the commands. A wait of 3 seconds is 180 and a tap takes 2, so the
    // first case ends at 182. The play command takes none, so the second stays at 1. In the third,
    // 1 + 2 + 2 for the tap on the exit button gives 5.
    const Case cases[] = {
        {"a tap on a stage button",
         {R"({"cmd":"wait","seconds":3})",
          R"({"cmd":"tap","target":"stageBlocks_0/stageButtons_4"})"},
         182,
         "GameScene",
         "GameCanvas/touchCountText",
         "0/3",
         {"clearCanvas/", "failedCanvas/"}},
        {"the play command",
         {R"({"cmd":"frames","n":1})", playStage4},
         1,
         "GameScene",
         "GameCanvas/touchCountText",
         "0/3",
         {"clearCanvas/", "failedCanvas/"}},
        {"a tap on the exit button",
         {R"({"cmd":"frames","n":1})", playStage4, R"({"cmd":"frames","n":2})",
          R"({"cmd":"tap","target":"exitButton"})"},
         5,
         "StageSelectScene",
         "stageBlocks_0/stageText",
         "LEVEL1",
         {"tutorialCanvas/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that what one run saves does not reach the next.
        std::string data = whtest::TempDir(std::string("set-up-") + c.name);
        // The prefs are written before the game starts, so that the run begins with this clear
        // list and with the lessons already seen.
        ASSERT_TRUE(
            whtest::SetPref(data, whtest::PrefKind::Text, "CLEAR_STAGE_LIST", R"({"value":[0]})"));
        ASSERT_TRUE(whtest::SeedLessonsSeen(data));
        std::string script;
        for (const std::string& l : c.lines) script += l + "\n";
        script += "{\"cmd\":\"state\"}\n";
        auto r =
            RunWordhook({"--headless", "--seed", "7", "--data-dir", data, "--script", "-"}, script);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.out;
        json st = json::parse(r.lines[0]);
        EXPECT_EQ(st["frame"], c.frame);
        EXPECT_EQ(st["scene"]["name"], c.scene);
        // Starts as a text no element is expected to have, so a missing element fails with a
        // readable message instead of an empty string.
        std::string shownText = "(not shown)", wronglyShown;
        for (const json& e : st["ui"]) {
            std::string path = e["path"];
            // Tests for a suffix, since the path may have parents in front. The length comes
            // first: for a shorter path the subtraction would wrap and compare would throw.
            if (path.size() >= std::strlen(c.shown) &&
                path.compare(path.size() - std::strlen(c.shown), std::string::npos, c.shown) == 0)
                shownText = e.value("text", "");
            for (const std::string& h : c.hidden)
                if (path.rfind(h, 0) == 0) wronglyShown += path + " ";
        }
        EXPECT_EQ(wronglyShown, "");
        EXPECT_EQ(shownText, c.text) << c.shown;
    }
}

TEST(Cli, DataDirThatCannotBeCreatedOrWrittenStopsWithExitOne) {
    std::string dir = whtest::TempDir("datadir");
    std::string file = dir + "/plain-file";
    FILE* f = fopen(file.c_str(), "w");
    fclose(f);
    // A folder cannot be made beneath a plain file, whoever runs the test, so this case needs no
    // check for root.
    auto r = RunWordhook({"--headless", "--data-dir", file + "/sub", "--script", "-"}, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot create the data folder"), std::string::npos) << r.err;
    std::string ro = dir + "/readonly";
    // Mode 0555 lets the folder be read and entered but not written to. It exists already, so the
    // refusal comes from the write and not from creating it.
    mkdir(ro.c_str(), 0555);
    if (geteuid() != 0) {  // root may write anywhere
        auto w = RunWordhook({"--headless", "--data-dir", ro, "--script", "-"}, "");
        EXPECT_EQ(w.exitCode, 1);
        EXPECT_NE(w.err.find("not writable"), std::string::npos) << w.err;
    }
}

TEST(Cli, HelpVersionAndBadFlags) {
    auto help = RunWordhook({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
    auto version = RunWordhook({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Only the start is fixed, so the test does not change with the version number.
    EXPECT_EQ(version.out.rfind("wordhook ", 0), 0u);
    // Each list is a command line of its own: a value that is no number, a flag without its value,
    // an unknown flag, a size of one number, and --headless with no script. Each must exit with 1
    // and say something on standard error.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--seed", "x"},
                                         {"--frames"},
                                         {"--bogus"},
                                         {"--size", "10"},
                                         {"--headless"}}) {
        auto r = RunWordhook(bad);
        EXPECT_EQ(r.exitCode, 1) << bad[0];
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
