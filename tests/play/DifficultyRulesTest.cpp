// The rules the stage catalogue's difficulty must meet, over the committed figures
// (content/solutions/difficulty.csv, written by `wordhook solve --all --report`): the figures
// are those of today's catalogue, block medians never fall, no stage is a spike in its block,
// the first stage a new player meets is among the easiest, the first two blocks stay gentle, and
// the first block ends teaching letters to hang rather than pile. A rule today's catalogue is
// known to break is named in KNOWN_TO_BREAK with exactly the stages that break it: the test is
// skipped, saying so, while those stages and only those break it, and fails once they change.
#include "app/InitializeManager.h"
#include "engine/core/JsonReader.h"
#include "play/Difficulty.h"
#include "progress/StageListData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace wordhook;

namespace {

const std::string CONTENT = std::string(WORDHOOK_SOURCE_DIR) + "/content";
constexpr int PER_BLOCK = 9;

const char* const GENTLE_START = "no stage of the first two blocks above 3x the first's median";
const char* const HANGING_TAUGHT = "the first block's last three stages need hanging";
// The rules today's catalogue breaks, and the stages that break them: none. A rule broken
// while its stages are being mended is listed here as {rule, {stage, ...}}.
const std::map<std::string, std::set<int>> KNOWN_TO_BREAK = {};

// The stages that break `rule`, each with why: a failure for each, unless they are exactly
// the ones the rule is known to be broken by today, when the test is skipped naming them.
void Judge(const std::string& rule, const std::map<int, std::string>& broken) {
    std::set<int> stages;
    std::string names;
    for (const auto& [stage, why] : broken) {
        stages.insert(stage);
        names += (names.empty() ? "" : ", ") + std::to_string(stage);
    }
    auto known = KNOWN_TO_BREAK.find(rule);
    if (known != KNOWN_TO_BREAK.end() && !stages.empty() && stages == known->second)
        GTEST_SKIP() << "known to be broken today: \"" << rule << "\" by stages " << names;
    for (const auto& [stage, why] : broken) ADD_FAILURE() << rule << ": " << why;
    if (known != KNOWN_TO_BREAK.end())
        ADD_FAILURE() << "\"" << rule << "\" is listed as broken by other stages than today's ("
                      << (names.empty() ? "none" : names) << "): make KNOWN_TO_BREAK say so";
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DifficultyRules : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        figures = ParseDifficultyCsv(Slurp(CONTENT + "/solutions/difficulty.csv"), error);
        ASSERT_EQ(error, "") << "content/solutions/difficulty.csv";
        std::sort(figures.begin(), figures.end(),
                  [](const StageFigures& a, const StageFigures& b) { return a.stage < b.stage; });
        medians = BlockMedians(figures, PER_BLOCK);
        wh::ContentErrors errors;
        catalogue = StageListData::Load(CONTENT, errors);
        ASSERT_TRUE(catalogue);
    }
    double Figure(int stage) const {
        for (const StageFigures& f : figures)
            if (f.stage == stage) return f.difficulty.figure;
        ADD_FAILURE() << "no figure for stage " << stage;
        return 0;
    }
    std::vector<StageFigures> figures;
    std::vector<double> medians;
    std::shared_ptr<StageListData> catalogue;
};

TEST_F(DifficultyRules, TheFiguresAreThoseOfTodaysCatalogue) {
    ASSERT_EQ(int(figures.size()), catalogue->StageCount())
        << "recompute them: wordhook solve --all --report DIR, then copy DIR/difficulty.csv";
    for (const StageFigures& f : figures) {
        const StageData* s = catalogue->GetStageData(f.stage);
        ASSERT_NE(s, nullptr) << f.stage;
        EXPECT_EQ(f.theme, s->theme) << "stage " << f.stage;
        EXPECT_EQ(f.hook, s->hookTemplate) << "stage " << f.stage;
        int letters = 0;  // characters of the UTF-8 theme
        for (unsigned char c : f.theme) letters += (c & 0xC0) != 0x80;
        EXPECT_EQ(f.difficulty.letters, letters) << "stage " << f.stage;
    }
}

TEST_F(DifficultyRules, EachBlocksMedianIsAtLeastThePrevious) {
    for (size_t b = 1; b < medians.size(); ++b)
        EXPECT_GE(medians[b], medians[b - 1]) << "block " << b + 1 << " after block " << b;
}

TEST_F(DifficultyRules, NoStageIsMoreThanTwoAndAHalfTimesItsBlocksMedian) {
    std::map<int, std::string> broken;
    for (const StageFigures& f : figures) {
        double median = medians[size_t(f.stage / PER_BLOCK)];
        if (!(f.difficulty.figure <= 2.5 * median))
            broken[f.stage] = fmt::format("stage {} {} ({}) is {:.2f}, its block's median {:.2f}",
                                          f.stage, f.theme, f.hook, f.difficulty.figure, median);
    }
    Judge("no stage above 2.5x its block's median", broken);
}

TEST_F(DifficultyRules, TheFirstStageOfANewPlayerIsAmongTheEasiestTenth) {
    double first = Figure(InitializeManager::FIRST_STAGE_ID);
    int easier = 0;
    for (const StageFigures& f : figures) easier += f.difficulty.figure < first;
    std::map<int, std::string> broken;
    if (easier >= std::max<int>(1, int(std::ceil(figures.size() / 10.0))))
        broken[InitializeManager::FIRST_STAGE_ID] =
            fmt::format("{} stages are easier than the first one ({})", easier, first);
    Judge("the first stage among the easiest tenth", broken);
}

TEST_F(DifficultyRules, NoStageOfTheFirstTwoBlocksIsHarderThanThreeTimesTheFirstBlocksMedian) {
    ASSERT_FALSE(medians.empty());
    std::map<int, std::string> broken;
    for (const StageFigures& f : figures)
        if (f.stage < 2 * PER_BLOCK && !(f.difficulty.figure <= 3 * medians[0]))
            broken[f.stage] =
                fmt::format("stage {} {} ({}) is {:.2f}, the first block's median {:.2f}", f.stage,
                            f.theme, f.hook, f.difficulty.figure, medians[0]);
    Judge(GENTLE_START, broken);
}

// Whether a letter can rest on the structure without hanging from it: a flat top at least a
// letter wide (a box or polygon edge facing up), or a cup (an arc through the bottom of its
// circle, wide enough to hold a letter).
bool OffersAPile(const nlohmann::json& hook) {
    for (const nlohmann::json& c : hook["colliders"]) {
        std::string type = c.value("type", "");
        double turn = c.value("rotation", 0.0);
        if (type == "box" && std::fabs(std::remainder(turn, 180.0)) < 5 &&
            c["size"][0].get<double>() >= 0.9)
            return true;
        if (type == "polygon") {
            const nlohmann::json& v = c["vertices"];
            for (size_t i = 0; i < v.size(); ++i) {
                const nlohmann::json &a = v[i], &b = v[(i + 1) % v.size()];
                double dx = b[0].get<double>() - a[0].get<double>();
                double dy = b[1].get<double>() - a[1].get<double>();
                if (std::fabs(dx) >= 0.9 && std::fabs(dy) < 0.05 * std::fabs(dx)) return true;
            }
        }
        if (type == "arc" && c.value("radius", 0.0) >= 0.8) {
            double from = c.value("startAngle", 0.0), to = c.value("endAngle", 0.0);
            bool full = to - from >= 360;
            if (!full && from <= 270 && to >= 270) return true;
        }
    }
    return false;
}

// "Letters that hook easily": each letter's random placements hang at least one time in eight.
TEST_F(DifficultyRules, TheFirstBlockEndsTeachingLettersToHangThatHookEasily) {
    std::map<int, std::string> broken;
    for (int cell = PER_BLOCK - 3; cell < PER_BLOCK; ++cell) {
        const StageData* s = catalogue->GetStageData(cell);
        ASSERT_NE(s, nullptr);
        nlohmann::json hook =
            nlohmann::json::parse(Slurp(CONTENT + "/hooks/" + s->hookTemplate + ".json"));
        if (OffersAPile(hook))
            broken[cell] =
                fmt::format("stage {} {} on {}: its letters can pile, they need not hang", cell,
                            s->theme, s->hookTemplate);
        for (const StageFigures& f : figures)
            if (f.stage == cell)
                for (const LetterCount& l : f.difficulty.levels)
                    if (8 * (l.hung + 0.5) < l.tries + 1.0)
                        broken[cell] += fmt::format(
                            "{}stage {} {}: a letter hangs in {} of {} "
                            "random placements",
                            broken[cell].empty() ? "" : "; ", cell, s->theme, l.hung, l.tries);
    }
    Judge(HANGING_TAUGHT, broken);
}

}  // namespace
