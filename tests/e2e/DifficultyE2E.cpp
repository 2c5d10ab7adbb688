// The committed difficulty figures (content/solutions/difficulty.csv) recomputed through the
// real binary, `wordhook solve --report`: each stage's figure must be the committed one within
// the error the sample states for it. Three stages in the default tests (the first stage, the
// first that needs hanging, a long word); every stage in the slow label.
#include "tests/support/Process.h"

#include "play/Difficulty.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wordhook;

namespace {

std::vector<StageFigures> Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string error;
    std::vector<StageFigures> out = ParseDifficultyCsv(s.str(), error);
    EXPECT_EQ(error, "") << file;
    return out;
}

TEST(DIFFICULTY_SUITE, TheFiguresAreTheCommittedOnesWithinTheirError) {
    fs::path root = whtest::TempDir("difficulty");
    std::vector<StageFigures> committed =
        Read(fs::path(WORDHOOK_SOURCE_DIR) / "content/solutions/difficulty.csv");
    ASSERT_FALSE(committed.empty());
    // The search is not what is measured: one trial each.
    std::vector<std::string> args = {"solve",
                                     "--budget",
                                     "1",
                                     "--report",
                                     (root / "report").string(),
                                     "--out",
                                     (root / "out").string()};
#if ALL_STAGES
    args.push_back("--all");
#else
    for (const char* stage : {"4", "10", "47"}) args.insert(args.end(), {"--stage", stage});
#endif
    whtest::ProcessResult r = whtest::RunWordhook(args);
    std::vector<StageFigures> now = Read(root / "report/difficulty.csv");
    ASSERT_FALSE(now.empty()) << r.err;
    for (const StageFigures& f : now) {
        SCOPED_TRACE("stage " + std::to_string(f.stage) + " " + f.theme);
        const StageFigures* was = nullptr;
        for (const StageFigures& c : committed)
            if (c.stage == f.stage) was = &c;
        ASSERT_NE(was, nullptr) << "no committed figure";
        EXPECT_EQ(f.difficulty.runs, was->difficulty.runs) << "the same sample size";
        EXPECT_NEAR(f.difficulty.figure, was->difficulty.figure, was->difficulty.error);
    }
}

}  // namespace
