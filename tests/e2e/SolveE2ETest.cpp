// The solver and the solutions check through the real binary, on a copy of the content cut to
// its first block: `wordhook solve` writes a script per stage that `wordhook --headless
// --script` replays to a clear with every finger on the screen; `content check --solutions`
// passes on them and names every stage whose solution is missing, broken, no stage's or
// lights its stage's star; a stage the trials do not solve ends the run with exit 1 naming it;
// nothing is left in the temporary folder and the player's data folder is never made.
#include "tests/support/DriverScript.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::trunc) << text;
}

// The lines of a script, each parsed.
std::vector<json> Lines(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

std::string Join(const std::vector<json>& lines) {
    std::string out;
    for (const json& l : lines) out += l.dump() + "\n";
    return out;
}

class SolveE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = whtest::ContentCopy("solve");
        content_ = (fs::path(root_) / "content").string();
        tmp_ = fs::path(root_) / "tmp";
        fs::create_directories(tmp_);
        // The first block only, and none of the shipped solutions.
        json stages = json::parse(Slurp(fs::path(content_) / "stages.json"));
        stages["stageBlocks"] = json::array({stages["stageBlocks"][0]});
        Spit(fs::path(content_) / "stages.json", stages.dump(1));
        fs::remove_all(Solutions());
    }
    fs::path Solutions() const { return fs::path(content_) / "solutions"; }
    // The game's own binary with the content copy, its temporary folder and a data home of
    // the test's: the player's folder would be made there.
    whtest::ProcessResult Wordhook(std::vector<std::string> args) {
        args.insert(args.end(), {"--content", content_});
        return whtest::RunWordhook(
            args, "",
            {"TMPDIR=" + tmp_.string(), "XDG_DATA_HOME=" + (fs::path(root_) / "home").string()});
    }
    bool Untouched() const {
        return fs::is_empty(tmp_) && !fs::exists(fs::path(root_) / "home" / "wordhook");
    }
    std::string root_, content_;
    fs::path tmp_;
};

TEST_F(SolveE2E, EveryStageOfTheBlockIsSolvedAndReplaysToAClearOnTheScreen) {
    whtest::ProcessResult r = Wordhook({"solve", "--all", "--jobs", "3", "--samples", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 9) << r.out;
    EXPECT_NE(r.out.find("stage 4 MAP (hook_swing): solved, "), std::string::npos) << r.out;
    EXPECT_TRUE(Untouched()) << "temporary folders left, or the player's data folder made";
    for (int stage = 0; stage < 9; ++stage) {
        SCOPED_TRACE(stage);
        std::string script = Slurp(Solutions() / (std::to_string(stage) + ".jsonl"));
        std::vector<json> lines = Lines(script);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[1], json({{"cmd", "play"}, {"stage", stage}}));
        EXPECT_EQ(lines.back(), json({{"cmd", "state"}}));
        whtest::Outcome o = whtest::Drive(whtest::TempDir("replay"), script);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_TRUE(o.errors.empty()) << "a finger point off the screen is an error";
        ASSERT_FALSE(o.states.empty());
        EXPECT_TRUE(o.states.back()["play"]["isCleared"]);
    }
    whtest::ProcessResult check = Wordhook({"content", "check", "--solutions"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("solutions ok: 9 stages replay to a clear"), std::string::npos)
        << check.out;
    EXPECT_TRUE(Untouched());
}

// Each breakage on its own, over solutions that pass: the check fails naming the stage.
TEST_F(SolveE2E, TheSolutionsCheckNamesEveryStageThatNoLongerClears) {
    ASSERT_EQ(Wordhook({"solve", "--all", "--samples", "0"}).exitCode, 0);
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* expected;
    };
    auto edit = [&](int stage, const std::function<void(std::vector<json>&)>& change) {
        fs::path file = Solutions() / (std::to_string(stage) + ".jsonl");
        std::vector<json> lines = Lines(Slurp(file));
        change(lines);
        Spit(file, Join(lines));
    };
    // Stage 4's star moved onto the first letter where the solution leaves it: the plainest
    // clear then lights it. The star is a trigger, so the letters land as before.
    auto starOnThePile = [&] {
        fs::path data = fs::path(root_) / "replay-data";
        whtest::ProcessResult r = Wordhook({"--headless", "--data-dir", data.string(), "--script",
                                            (Solutions() / "4.jsonl").string()});
        fs::remove_all(data);
        ASSERT_FALSE(r.lines.empty()) << r.err;
        const json piece = json::parse(r.lines.back())["play"]["pieces"][0];
        fs::path file = fs::path(content_) / "stars" / "star_right.json";
        json star = json::parse(Slurp(file));
        star["position"] = {piece["x"], piece["y"]};
        Spit(file, star.dump());
    };
    // The first letter's drag of a solution: its fourth line.
    const Case cases[] = {
        {"a star on the solution's path", starOnThePile,
         "solutions/4.jsonl: (root): stage 4 (MAP) lights its star: the star sits on the "
         "plainest clear's path"},
        {"a letter let go beside the structure",
         [&] { edit(4, [](auto& l) { l[3]["to"]["world"][0] = 3.2; }); },
         "solutions/4.jsonl: (root): stage 4 (MAP) no longer clears"},
        {"a finger point off the screen",
         [&] { edit(1, [](auto& l) { l[3]["via"][0]["world"][0] = -20; }); },
         "solutions/1.jsonl: (root): stage 1 (SUN) the replay stops: line 4: \"via.world\" [-20"},
        {"another stage played", [&] { edit(3, [](auto& l) { l[1]["stage"] = 5; }); },
         "solutions/3.jsonl: line 2.stage: plays another stage than 3"},
        {"no state at the end", [&] { edit(6, [](auto& l) { l.pop_back(); }); },
         "solutions/6.jsonl: line"},
        {"a stage without a solution", [&] { fs::remove(Solutions() / "2.jsonl"); },
         "solutions/2.jsonl: (root): stage 2 (HAT) has no solution"},
        {"a file of no stage", [&] { Spit(Solutions() / "42.jsonl", "{\"cmd\":\"state\"}\n"); },
         "solutions/42.jsonl: (root): no stage of the catalogue has this name"},
        {"a stage listed as unsolved that has a solution",
         [&] {
             Spit(Solutions() / "unsolved.json", R"({"unsolved":[{"stage":4,"theme":"MAP"}]})");
         },
         "solutions/unsolved.json: unsolved: stage 4 (MAP) has a solution now: take it off the "
         "list"},
        {"a listed theme that is not its stage's",
         [&] {
             Spit(Solutions() / "unsolved.json", R"({"unsolved":[{"stage":4,"theme":"CAT"}]})");
         },
         "solutions/unsolved.json: unsolved[0].theme: stage 4 is MAP, not CAT"},
        {"a listed stage the catalogue does not have",
         [&] { Spit(Solutions() / "unsolved.json", R"({"unsolved":[{"stage":9,"theme":"X"}]})"); },
         "solutions/unsolved.json: unsolved[0].stage: "},
    };
    fs::path kept = fs::path(root_) / "kept", keptStars = fs::path(root_) / "kept-stars";
    fs::path stars = fs::path(content_) / "stars";
    fs::copy(Solutions(), kept);
    fs::copy(stars, keptStars);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Solutions());
        fs::copy(kept, Solutions());
        fs::remove_all(stars);
        fs::copy(keptStars, stars);
        c.breakIt();
        whtest::ProcessResult r = Wordhook({"content", "check", "--solutions"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2)
            << "one error line and the count: only the broken stage is named\n"
            << r.err;
    }
    EXPECT_TRUE(Untouched());
}

// A stage listed in solutions/unsolved.json may go without a solution for now: the check
// passes and warns naming each listed stage; a stage neither solved nor listed still fails it.
TEST_F(SolveE2E, StagesListedAsUnsolvedAreAWarningAndOnlyThey) {
    ASSERT_EQ(Wordhook({"solve", "--all", "--samples", "0"}).exitCode, 0);
    fs::remove(Solutions() / "2.jsonl");
    fs::remove(Solutions() / "7.jsonl");
    Spit(Solutions() / "unsolved.json",
         R"({"unsolved":[{"stage":7,"theme":"OWL"},{"stage":2,"theme":"HAT"}]})");
    whtest::ProcessResult r = Wordhook({"content", "check", "--solutions"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("solutions/unsolved.json: unsolved: warning: 2 stages have no solution "
                         "yet: 2 HAT, 7 OWL\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("solutions ok: 7 stages replay to a clear"), std::string::npos) << r.out;

    Spit(Solutions() / "unsolved.json", R"({"unsolved":[{"stage":7,"theme":"OWL"}]})");
    r = Wordhook({"content", "check", "--solutions"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("solutions/2.jsonl: (root): stage 2 (HAT) has no solution"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("warning: 1 stage has no solution yet: 7 OWL\n"), std::string::npos)
        << r.err;
    EXPECT_TRUE(Untouched());
}

TEST_F(SolveE2E, AStageTheTrialsDoNotSolveEndsTheRunNamingIt) {
    // Stage 8's letters cannot all hang in one try.
    whtest::ProcessResult r =
        Wordhook({"solve", "--stage", "8", "--stage", "4", "--budget", "1", "--samples", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("stage 8 KEY (hook_cup_hooks): unsolved, 1 trials"), std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("2 stages unsolved: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("8 KEY"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Solutions() / "8.jsonl")) << "an unsolved stage gets no script";
    EXPECT_TRUE(Untouched());
}

TEST_F(SolveE2E, BadArgumentsAreRefusedWithTheUsage) {
    const std::vector<std::string> cases[] = {{"solve"},
                                              {"solve", "--stage", "4", "--all"},
                                              {"solve", "--stage", "9"},
                                              {"solve", "--all", "--jobs", "0"},
                                              {"solve", "--all", "--budget", "x"},
                                              {"solve", "--all", "--frobnicate", "3"}};
    for (const auto& args : cases) {
        whtest::ProcessResult r = Wordhook(args);
        EXPECT_EQ(r.exitCode, 1) << args.size();
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
