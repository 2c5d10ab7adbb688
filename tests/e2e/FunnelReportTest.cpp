// `wordhook analytics report` over a real store: the game plays, its store and its export are
// read together and count once, a damaged line of a file is named, the page and the CSVs are
// written; a store without stage events says so.
#include "tests/support/DriverScript.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using whtest::RunWordhook;
namespace fs = std::filesystem;

namespace {

// Plays stages in the real binary, exports the events they leave, runs the report command and
// checks the files it writes. The fixture gives each test its own store, content copy and output
// directory, named after the test. `PlayAndExport` fills the store, `Report` reads that store plus
// the files it is given, and `StageRow` and `ReadAll` read the results back. Events, extra input
// files and solver figures must therefore be in place before `Report` runs.
struct Script : whtest::ScriptOf<Script> {
    Script& Play(int stage) {
        Add({{"cmd", "play"}, {"stage", stage}});
        return Frames(2);
    }
};

// A file that cannot be opened gives an empty string, so a missing report file shows up as a
// failed comparison in the test.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stages.csv row of `stageId` ("1_4").
std::string StageRow(const fs::path& out, const std::string& stageId) {
    std::istringstream csv(ReadAll(out / "stages.csv"));
    std::string line;
    // The quotes and commas are part of the search, so "1_4" cannot match inside "11_4" or "1_40".
    while (std::getline(csv, line))
        if (line.find(",\"" + stageId + "\",") != std::string::npos) return line;
    return "";
}

class FunnelReportE2E : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so `name` has to stay ahead of the
    // three paths built from it.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string data = whtest::TempDir(name + "-data");
    fs::path out = fs::path(whtest::TempDir(name + "-out")) / "report";
    // The shipped content without the solver's figures (a case adds its own).
    std::string content = whtest::TempDir(name + "-content");

    void SetUp() override {
        fs::copy(WORDHOOK_SOURCE_DIR "/content", content,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Without this the copied figures would fill the last CSV field and the page would not say
        // that they are missing. Removing a directory that is not there is no error.
        fs::remove_all(fs::path(content) / "solutions");
    }
    // Skips stages 1_4 and 1_5 in the real game; returns the store's export.
    std::string PlayAndExport() {
        Script s;
        // Stage numbers count from 0 and the ids from 1, so 3 is stage 1_4 and 4 is stage 1_5.
        s.Frames(1).Play(3).Tap("OnPressSkip").Frames(2).Play(4).Tap("OnPressSkip").Frames(2);
        auto run = whtest::RunScript(data, s.text, {"--seed", "7", "--content", content});
        // EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto e = RunWordhook({"analytics", "export", "--data-dir", data});
        EXPECT_EQ(e.exitCode, 0) << e.err;
        std::string lines;
        for (auto& l : e.lines) lines += l + "\n";
        return lines;
    }
    whtest::ProcessResult Report(std::vector<std::string> files) {
        std::vector<std::string> args = {"analytics", "report", "--data-dir", data,
                                         "--content", content,  "--out",      out.string()};
        // The files go last, as plain arguments after the options; an empty list reports on the
        // store alone.
        args.insert(args.end(), files.begin(), files.end());
        return RunWordhook(args);
    }
};

TEST_F(FunnelReportE2E, TheStoreAndItsExportCountOnceAndADamagedLineIsNamed) {
    std::string exported = PlayAndExport();
    ASSERT_NE(exported.find("stage_skip"), std::string::npos) << exported;
    fs::path copy = fs::path(data).parent_path() / (name + "-export.jsonl");
    fs::path damaged = fs::path(data).parent_path() / (name + "-damaged.jsonl");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // report process opens it.
    std::ofstream(copy) << exported;
    // The store's first two lines again, then one cut short.
    std::istringstream in(exported);
    std::string one, two;
    std::getline(in, one);
    std::getline(in, two);
    // The cut line is the third of this file, which is why the warning is expected to name `:3:`.
    std::ofstream(damaged) << one << "\n" << two << "\n{\"seq\":9,\"time\":\n";

    auto r = Report({copy.string(), damaged.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(damaged.string() + ":3: not JSON"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("1 lines skipped"), std::string::npos) << r.out;
    // Started once, skipped once: the store, its export and the damaged file's copies of
    // the same events are one install's events.
    EXPECT_EQ(StageRow(out, "1_4"), "3,\"1_4\",1,4,\"DOG\",1,0,0,0,1,0,,1,")
        << ReadAll(out / "stages.csv");
    // The row ends in a comma because its last field, the difficulty, is empty here.
    EXPECT_EQ(StageRow(out, "1_5"), "4,\"1_5\",1,5,\"MAP\",1,0,0,0,1,0,,0,");
    EXPECT_NE(r.out.find("1 install, "), std::string::npos) << r.out;
    for (const char* csv :
         {"stages.csv", "blocks.csv", "ad_views.csv", "ad_clicks.csv", "totals.csv"})
        EXPECT_TRUE(fs::exists(out / csv)) << csv;
    std::string page = ReadAll(out / "index.html");
    size_t plots = 0;
    // Counts opening tags only: "</svg" does not contain "<svg", and each search starts one
    // character past the last hit.
    for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1))
        ++plots;
    EXPECT_EQ(plots, 3u) << "the funnel, the retry grids, the clear rate beside the difficulty";
    EXPECT_EQ(page.find("<script"), std::string::npos) << "the page runs nothing";
    EXPECT_EQ(page.find(" src="), std::string::npos) << "nor loads anything from elsewhere";
    EXPECT_EQ(page.find(" href="), std::string::npos);
    EXPECT_NE(page.find("no difficulty figures"), std::string::npos);
}

TEST_F(FunnelReportE2E, TheSolversFiguresStandBesideTheClearRate) {
    PlayAndExport();
    fs::create_directories(fs::path(content) / "solutions");
    std::ofstream(fs::path(content) / "solutions" / "difficulty.csv")
        << "stage,block,cell,theme,difficulty,solved\n3,0,3,DOG,7.554,1\n4,0,4,MAP,2.5,1\n";
    auto r = Report({});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string page = ReadAll(out / "index.html");
    EXPECT_NE(page.find("1_4: difficulty 7.554"), std::string::npos);
    EXPECT_NE(page.find("1_5: difficulty 2.5"), std::string::npos);
    EXPECT_EQ(page.find("no difficulty figures"), std::string::npos);
    // Takes the text after the last comma. For a missing row `rfind` gives npos, npos + 1 wraps to
    // 0, and the comparison fails on an empty string instead of throwing.
    EXPECT_EQ(StageRow(out, "1_4").substr(StageRow(out, "1_4").rfind(',') + 1), "7.554");
}

TEST_F(FunnelReportE2E, AStoreWithoutStageEventsSaysSo) {
    // The order matters: both rounds share one data directory, and the first needs it before any
    // game has started there.
    for (bool started : {false, true}) {
        if (started) {
            auto run = whtest::RunScript(data, Script().Frames(3).text, {"--content", content});
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        auto r = Report({});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "no stage events yet\n") << (started ? "after a start-up" : "no store");
        EXPECT_FALSE(fs::exists(out / "index.html"));
    }
}

}  // namespace
