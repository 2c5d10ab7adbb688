// The clear countdown: its length of frame time with the clear condition held, a grace
// time for a piece that stops being marked, and the numeral each band of the count shows.
#include "play/ClearCountdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using wordhook::ClearCountdown;
using wordhook::Const;

namespace {

constexpr float DT = 1.0f / 60.0f;
/// The countdown's start, where it goes back to.
constexpr float START = Const::CLEAR_COUNT_TIME;

// One call of Step: the state before it, its arguments, then the state and the result wanted after
// it. The fields are filled by position in the table, so their order must match the rows.
struct StepCase {
    const char* name;
    float clearCount, graceCount;  // before the step
    bool isCheckClear, allMarked;
    float dt;
    float wantCount, wantGrace;
    bool wantCleared;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class CountdownStep : public ::testing::TestWithParam<StepCase> {};

// Both counts are checked as well as the result, since a step that returns false may have run the
// countdown on or sent it back to the start.
TEST_P(CountdownStep, AdvancesHoldsOrClears) {
    const StepCase& c = GetParam();
    ClearCountdown cd{c.clearCount, c.graceCount};
    EXPECT_EQ(cd.Step(c.isCheckClear, c.allMarked, c.dt), c.wantCleared);
    EXPECT_FLOAT_EQ(cd.clearCount, c.wantCount);
    EXPECT_FLOAT_EQ(cd.graceCount, c.wantGrace);
}

// The rows pin both limits. Grace grows by dt while a piece is off: 0.05 + 0.0499 = 0.0999 still
// counts down, 0.05 + 0.05 = 0.1 restarts. Zero itself does not clear, and 0.5 - 0.5 is exact in
// floats, so that row really lands on it. In the last row the count would have gone below zero,
// yet the spent grace wins and it restarts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownStep,
    ::testing::Values(StepCase{"every piece marked: runs and the grace time is spent", START, 0.05f,
                               true, true, DT, START - DT, 0, false},
                      StepCase{"no clear condition: back to the start, grace kept", 1.5f, 0.05f,
                               false, true, DT, START, 0.05f, false},
                      StepCase{"a piece off within the grace time: still runs", 2, 0, true, false,
                               0.05f, 1.95f, 0.05f, false},
                      StepCase{"a piece off just under the grace time: still runs", 2, 0.05f, true,
                               false, 0.0499f, 1.9501f, 0.0999f, false},
                      StepCase{"a piece off for the whole grace time: back to the start", 2, 0.05f,
                               true, false, 0.05f, START, 0.1f, false},
                      StepCase{"going below zero clears", 0.01f, 0, true, true, DT, 0.01f - DT, 0,
                               true},
                      StepCase{"landing exactly on zero does not clear yet", 0.5f, 0, true, true,
                               0.5f, 0, 0, false},
                      StepCase{"a piece off does not clear once past its grace", 0.01f, 0.2f, true,
                               false, DT, START, 0.2f + DT, false}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "clears:
        // now" would become "clears__now". Names must still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        // The cast above matters because std::isalnum is undefined for a negative char.
        return n;
    });

struct BandCase {
    float clearCount;
    int band;
};

TEST(CountdownBand, EachNumeralShowsInItsSecond) {
    // Each band includes its lower end and excludes its upper one: 2.0 to just under 3.0 shows 3,
    // while 3.0 itself and anything negative give 0, no numeral.
    const BandCase cases[] = {{3.0f, 0},   {2.9999f, 3}, {2.0f, 3},    {1.9999f, 2}, {1.0f, 2},
                              {0.999f, 1}, {0.0f, 1},    {-0.001f, 0}, {5.0f, 0},    {-3.0f, 0}};
    for (const BandCase& c : cases)
        EXPECT_EQ(ClearCountdown::Band(c.clearCount), c.band) << "clearCount " << c.clearCount;
}

// Frame by frame from the idle value: the numerals follow one another and the clear comes one
// frame after the countdown's length has run.
TEST(CountdownRun, ThreeTwoOneThenClearAfterTheCountdownsLength) {
    ClearCountdown cd;
    std::vector<int> shown;
    int frames = 0;
    while (!cd.Step(true, true, DT)) {
        ++frames;
        int b = ClearCountdown::Band(cd.clearCount);
        // Only changes are recorded, so a numeral that came back later would show up as an extra
        // entry.
        if (shown.empty() || shown.back() != b) shown.push_back(b);
        // Stops the loop if the countdown never clears.
        ASSERT_LT(frames, 400);
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    // The loop body is skipped on the clearing step, hence frames + 1. A length of 3 s would give
    // 180 + 1 = 181.
    EXPECT_EQ(frames + 1, std::lround(Const::CLEAR_COUNT_TIME / DT) + 1)
        << "the countdown's length in frames, then one more below zero";
}

TEST(CountdownRun, HoldKeepsTheGraceTime) {
    ClearCountdown cd{1.2f, 0.04f};
    cd.Hold();
    EXPECT_FLOAT_EQ(cd.clearCount, Const::CLEAR_COUNT_TIME);
    EXPECT_FLOAT_EQ(cd.graceCount, 0.04f);
}

}  // namespace
