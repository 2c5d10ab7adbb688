// When the GL backend asks for GL's errors: the first frame, then once per interval.
#include "engine/render/gl/GlErrorCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace wh::gl {
namespace {

// Feeds a row of frame end times to one cadence and compares its answer for each with the expected
// one. frameEnds and checked run in parallel, so a row needs as many flags as times. The row's
// text becomes both the printed value and the test's name.
struct CadenceCase {
    const char* name;
    double interval;
    std::vector<double> frameEnds;  // seconds
    std::vector<bool> checked;
};

void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Cadence : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(Cadence, ChecksExactlyTheDueFrames) {
    const CadenceCase& c = GetParam();
    // One cadence serves the whole row, because an answer depends on the checks before it: at
    // interval 5 the check at 105 rules out 109.9 and allows 110.
    ErrorCheckCadence cadence(c.interval);
    for (size_t i = 0; i < c.frameEnds.size(); ++i)
        EXPECT_EQ(cadence.Due(c.frameEnds[i]), c.checked[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cadence,
    ::testing::Values(CadenceCase{"every frame at 0", 0, {10, 10.016, 10.033}, {true, true, true}},
                      CadenceCase{"the first frame, then none before the interval",
                                  5,
                                  {100, 100.016, 102, 104.99},
                                  {true, false, false, false}},
                      CadenceCase{"the interval counts from the last check, not the last frame",
                                  5,
                                  {100, 103, 105, 106, 109.9, 110},
                                  {true, false, true, false, false, true}},
                      CadenceCase{
                          "a long pause checks once", 5, {0, 60, 60.016}, {true, true, false}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores here, so two rows must still differ
        // once spaces and commas are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace wh::gl
