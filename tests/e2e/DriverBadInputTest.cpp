// The real game binary fed hostile script lines: texts with NUL bytes and floods of errors.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using whtest::RunWordhook;

namespace {

// Feeds the headless game script lines that could cut a text short or swell its log, and checks
// that nothing is lost without a word. A NUL written as a JSON escape is part of the text and is
// quoted whole; a raw NUL byte makes its line an error; a flood of bad lines leaves a bounded log
// with a count of what was dropped. Each test is one run of its own, judged by its answer lines.
TEST(DriverBadInput, AnErrorQuotesTheWholeTargetAlsoPastANulByte) {
    auto r =
        RunWordhook({"--headless", "--script", "-"}, R"({"cmd":"tap","target":"exit\u0000Button"})"
                                                     "\n");
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    EXPECT_NE(r.lines[0].find("exit\\u0000Button"), std::string::npos) << r.lines[0];
    // The length 11 (4 + 1 + 6) is needed: without it the string would end at the NUL, as "exit".
    EXPECT_EQ(json::parse(r.lines[0])["error"],
              "no active UI element named \"" + std::string("exit\0Button", 11) + "\"");
    EXPECT_NE(r.err.find("exit\\u0000Button"), std::string::npos) << "the debug log escapes it";
}

// The parser would stop at the raw byte and run the command before it; the rest of the line
// would be lost without a word.
TEST(DriverBadInput, ARawNulByteMakesTheLineAnError) {
    const std::string script =
        "{\"cmd\":\"frames\",\"n\":1}\n"
        "{\"cmd\":\"frames\",\"n\":5}" +
        std::string(1, '\0') + "{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n";
    auto r = RunWordhook({"--headless", "--script", "-"}, script);
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    json error = json::parse(r.lines[0]);
    EXPECT_EQ(error["line"], 2);
    // {"cmd":"frames","n":5} is 22 characters long, so the NUL after it stands in column 23,
    // counted from 1.
    EXPECT_EQ(error["error"], "a NUL byte at column 23: a script line is text");
    // Frame 1 comes from the first line; the five frames before the NUL would have made it 6, and
    // the quit after it would have left this state unanswered.
    EXPECT_EQ(json::parse(r.lines[1])["frame"], 1) << "nothing of the bad line ran";
}

TEST(DriverBadInput, AFloodOfBadLinesKeepsOnlyTheNewestLogLinesForTheNextState) {
    const int bad = 2500;
    std::string script;
    for (int i = 0; i < bad; ++i) script += "{\"cmd\":\"jump\"}\n";
    script += "{\"cmd\":\"state\"}\n{\"cmd\":\"state\"}\n";
    auto r = RunWordhook({"--headless", "--script", "-"}, script);
    ASSERT_EQ(r.lines.size(), size_t(bad) + 2);
    // Answers count from 0: entries 0 to 2499 are the errors, 2500 is the first state.
    json log = json::parse(r.lines[bad])["log"];
    ASSERT_GE(log.size(), 2u);
    std::string notice = log[0];
    size_t dropped = 0;
    ASSERT_EQ(std::sscanf(notice.c_str(), "[warning] %zu earlier log lines dropped", &dropped), 1)
        << notice;
    EXPECT_LE(log.size(), 1001u) << "at most a thousand lines and the notice";
    // The 1 taken off is the notice itself. The log may hold other lines too, so the sum can
    // exceed 2500 but not fall short of it.
    EXPECT_GE(dropped + log.size() - 1, size_t(bad)) << "every line is kept or counted";
    EXPECT_NE(log.back().get<std::string>().find("driver line " + std::to_string(bad) + ":"),
              std::string::npos);
    // A state hands over the log and empties it, so the second one has nothing to show.
    EXPECT_EQ(json::parse(r.lines[bad + 1])["log"].size(), 0u);
}

}  // namespace
