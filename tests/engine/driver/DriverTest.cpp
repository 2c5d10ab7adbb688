// The driver's own lines: error texts that quote a script, and the log a state carries.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace wh;
using nlohmann::json;

namespace {

// The driver and the log settings are static and outlive a test, so both are put back before and
// after each one. The runtime is a member and therefore exists before SetUp starts its empty
// scene.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Driver::Reset();
        Log::SetStderr(false);
        rt.RegisterScene("S", 0, [](Scene&) {});
        rt.Start();
    }
    void TearDown() override {
        Driver::Reset();
        Log::SetStderr(true);
    }
    // Output lines of a script, raw and parsed.
    std::vector<std::string> Raw(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        Driver::Run(in, out);
        std::vector<std::string> lines;
        std::istringstream res(out.str());
        for (std::string l; std::getline(res, l);) lines.push_back(l);
        return lines;
    }
    static json LastState() { return Driver::State(); }
    Runtime rt;
};

// The explicit length keeps the whole text; built from the bare literal, the string would end at
// the NUL and hold only "a".
const std::string NUL_TEXT("a\0bc", 4);

// Follows a NUL byte through both error paths, one thrown by a registered command and one raised
// by the driver for a name it does not know.
TEST_F(DriverTest, ErrorTextsKeepWhatFollowsANulByte) {
    Driver::AddCommand("find", [](const json& cmd) {
        throw DriverError("no object named \"" + Driver::String(cmd, "target") + "\"");
    });
    auto lines = Raw(R"({"cmd":"find","target":"a\u0000bc"})"
                     "\n"
                     R"({"cmd":"a\u0000bc"})"
                     "\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["error"], "no object named \"" + NUL_TEXT + "\"");
    EXPECT_EQ(json::parse(lines[1])["error"], "unknown command \"" + NUL_TEXT + "\"");
    // The raw output line must hold the escape again, which comparing parsed values alone would
    // not show.
    for (auto& l : lines) EXPECT_NE(l.find("a\\u0000bc"), std::string::npos) << l;

    // The log line quotes the text printably: a terminal never sees the raw byte.
    json log = LastState()["log"];
    ASSERT_EQ(log.size(), 2u);
    for (auto& l : log) {
        std::string s = l.get<std::string>();
        EXPECT_NE(s.find("a\\u0000bc"), std::string::npos) << s;
        EXPECT_EQ(s.find('\0'), std::string::npos) << s;
    }
}

TEST_F(DriverTest, PrintableEscapesEveryControlByteAndNothingElse) {
    // The length of 6 counts x, four control bytes and y. The newline and 0x7f are escaped too,
    // which JSON output would not do for 0x7f.
    EXPECT_EQ(Driver::Printable(std::string("x\0\x1f\n\x7fy", 6)),
              "x\\u0000\\u001f\\u000a\\u007fy");
    // Bytes of 0x80 and above pass through, so UTF-8 stays readable, and quotes are not escaped.
    EXPECT_EQ(Driver::Printable("caf\xc3\xa9 \"ok\""), "caf\xc3\xa9 \"ok\"");
}

TEST_F(DriverTest, CommandsAreTheDriversOwnAndTheRegisteredOnesUntilAReset) {
    // The lists are compared in order: names come back sorted, with "jump" landing between
    // "frames" and "quit".
    const std::vector<std::string> own = {"focus", "frames", "quit", "state", "wait"};
    EXPECT_EQ(Driver::Commands(), own);
    Driver::AddCommand("jump", [](const json&) {});
    EXPECT_EQ(Driver::Commands(),
              (std::vector<std::string>{"focus", "frames", "jump", "quit", "state", "wait"}));
    Driver::Reset();
    EXPECT_EQ(Driver::Commands(), own);
}

struct LogCase {
    const char* name;
    size_t lines;
    size_t bytesPerLine;
    size_t kept;  // lines kept after the notice
};

TEST_F(DriverTest, TheLogBetweenTwoStatesDropsItsOldestLinesAndSaysHowMany) {
    // Eight bodies of this size fill the byte limit by themselves, so with their prefixes only
    // seven lines fit.
    const size_t big = Driver::MAX_LOG_BYTES / 8;
    const LogCase cases[] = {
        {"under the line limit", Driver::MAX_LOG_LINES, 10, Driver::MAX_LOG_LINES},
        {"one over the line limit", Driver::MAX_LOG_LINES + 1, 10, Driver::MAX_LOG_LINES},
        {"far over the line limit", 3 * Driver::MAX_LOG_LINES, 10, Driver::MAX_LOG_LINES},
        {"over the byte limit", 20, big, 7},  // 7 lines and their "[info] " prefixes fit
        {"one line larger than the byte limit", 3, 2 * Driver::MAX_LOG_BYTES, 1},
    };
    for (auto& c : cases) {
        // Taking a state empties the log, so lines left by earlier cases cannot count here.
        LastState();  // starts the capture afresh
        for (size_t i = 0; i < c.lines; ++i)
            Log::Info("{} {}", i, std::string(c.bytesPerLine, 'x'));
        json log = LastState()["log"];
        // With 20 big lines and 7 kept, 13 are dropped and the log has 8 entries, the notice
        // first. With nothing dropped there is no notice.
        size_t dropped = c.lines - c.kept;
        ASSERT_EQ(log.size(), c.kept + (dropped ? 1 : 0)) << c.name;
        if (dropped) {
            EXPECT_EQ(log[0], fmt::format("[warning] {} earlier log lines dropped", dropped))
                << c.name;
        }
        std::string newest = log.back();
        // Searching backwards from position 0 makes this a prefix test. The last of 20 lines must
        // start with "[info] 19 ", so it is the old end that was cut.
        EXPECT_EQ(newest.rfind(fmt::format("[info] {} ", c.lines - 1), 0), 0u) << c.name;
        EXPECT_EQ(LastState()["log"].size(), 0u) << c.name << ": a state empties the log";
    }
}

// A stream whose reading fails after its first line, as a disk error or a folder does.
class FailingAfterOneLine : public std::streambuf {
  public:
    // The read area points into line_, which is already built when this body runs. Reading takes
    // the first line from there and calls underflow only once it is used up.
    FailingAfterOneLine() { setg(line_.data(), line_.data(), line_.data() + line_.size()); }

  protected:
    // The stream catches this exception and sets its bad bit, so the reader sees a failed stream
    // and not a normal end of input.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

  private:
    std::string line_ = "{\"cmd\":\"frames\",\"n\":2}\n";
};

TEST_F(DriverTest, InputThatFailsToReadIsAnErrorLine) {
    FailingAfterOneLine buf;
    std::istream in(&buf);
    std::ostringstream out;
    EXPECT_EQ(Driver::Run(in, out), 2);
    EXPECT_EQ(rt.FrameCount(), 2) << "the line before the failure ran";
    // Parsing the whole output as one value also proves that the frames command printed nothing
    // and that the failure gave a single line.
    json line = json::parse(out.str());
    EXPECT_EQ(line["line"], 2);
    EXPECT_EQ(line["error"], "the script could not be read from this line on");
}

}  // namespace
