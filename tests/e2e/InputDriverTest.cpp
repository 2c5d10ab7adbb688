// Scripted fingers through the real game binary: touch, swipe, rotate and focus, and the
// gesture notices they produce (one debug line per notice).
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using whtest::RunWordhook;

namespace {

// What a test needs from one run, with the output lines already parsed. The error text is kept to
// explain a failed exit code.
struct Run {
    int exitCode;
    std::vector<json> lines;
    std::string err;
};

// Runs the script with one command per entry, so entry i is script line i + 1, the number that
// error lines report.
Run Play(const std::vector<std::string>& script) {
    std::string in;
    for (auto& l : script) in += l + "\n";
    auto r = RunWordhook({"--headless", "--script", "-"}, in);
    Run out{r.exitCode, {}, r.err};
    for (auto& l : r.lines) out.lines.push_back(json::parse(l));
    return out;
}

// Picks the gesture notices out of a state's log, in order, and cuts off everything up to and
// including the marker, whose length is the 9 below. Since a state empties the log, the result
// covers only what happened after the previous state.
std::vector<std::string> GestureLines(const json& state) {
    std::vector<std::string> v;
    for (auto& l : state["log"]) {
        std::string s = l.get<std::string>();
        if (s.find("gesture: ") != std::string::npos)
            v.push_back(s.substr(s.find("gesture: ") + 9));
    }
    return v;
}

// Adds up the turn notices and ignores the other ones. The count is optional and is set, not added
// to, so one variable can serve several calls.
double TurnedDegrees(const std::vector<std::string>& notices, int* count = nullptr) {
    double sum = 0;
    int n = 0;
    for (auto& s : notices)
        if (s.rfind("transformed by ", 0) == 0) {
            // The 15 skips "transformed by "; stod reads the number there and stops at the first
            // character that does not belong to it.
            sum += std::stod(s.substr(15));
            ++n;
        }
    if (count) *count = n;
    return sum;
}

TEST(InputDriver, TouchAndRotateGoThroughTheRecogniser) {
    auto r = Play({
        R"({"cmd":"touch","phase":"down","id":0,"x":540,"y":1700})",
        R"({"cmd":"frames","n":1})",
        R"({"cmd":"state"})",
        R"({"cmd":"rotate","degrees":30,"seconds":0.1})",
        R"({"cmd":"state"})",
        R"({"cmd":"rotate","degrees":-45,"seconds":0})",
        R"({"cmd":"touch","phase":"move","id":0,"x":600,"y":1600})",
        R"({"cmd":"touch","phase":"up","id":0,"x":610,"y":1590})",
        R"({"cmd":"frames","n":1})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the three state commands print something; touch, rotate and frames are silent when they
    // succeed.
    ASSERT_EQ(r.lines.size(), 3u);

    const json& held = r.lines[0];
    EXPECT_EQ(GestureLines(held), (std::vector<std::string>{"pressed at (540, 1700)"}));
    ASSERT_EQ(held["input"]["touches"].size(), 1u);
    // Just one frame has run since the finger went down, so its phase is still the first one.
    EXPECT_EQ(held["input"]["touches"][0]["phase"], "began");
    EXPECT_EQ(held["input"]["pointer"]["down"], true);

    // 0.1 s = 6 frames: one notice per frame adding up to +30, then one frame to lift.
    const json& turned = r.lines[1];
    auto notices = GestureLines(turned);
    int count = 0;
    EXPECT_NEAR(TurnedDegrees(notices, &count), 30, 0.05);
    EXPECT_EQ(count, 6);
    // The press was already handed over with the first state, so this log opens with the
    // transform.
    EXPECT_EQ(notices.front(), "transform started");
    EXPECT_EQ(notices.back(), "transform completed");
    EXPECT_EQ(turned["frame"].get<int>() - held["frame"].get<int>(), 7);
    // The turn has ended, yet the held finger stays down: the second rotate and the move after it
    // need it and give no error.
    EXPECT_EQ(turned["input"]["transform"], false);

    // A turn with no time still takes one frame, clockwise negative.
    const json& done = r.lines[2];
    auto last = GestureLines(done);
    EXPECT_NEAR(TurnedDegrees(last, &count), -45, 0.05);
    EXPECT_EQ(count, 1);
    // The release carries the point of the up command, not the (600, 1600) of the move just before
    // it.
    EXPECT_EQ(last.back(), "released at (610, 1590)");
    EXPECT_EQ(done["input"]["pointer"]["down"], false);
    // The pointer keeps its last position after the finger has left.
    EXPECT_EQ(done["input"]["pointer"]["x"], 610.0);
}

TEST(InputDriver, SwipeIsOneFingerFromPointToPoint) {
    auto r = Play({
        R"({"cmd":"swipe","from":[540,1700],"to":[540,1400],"seconds":0.05})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    const json& st = r.lines[0];
    // 0.05 s at 60 frames a second are the 3 moving frames; pressing and lifting take one frame
    // each, 5 in all. The swipe steps these itself, with no frames command in the script.
    EXPECT_EQ(st["frame"], 3 + 2) << "down, three moving frames, up";
    // A lone finger starts no transform, and its movement leaves no notice between the press and
    // the release.
    EXPECT_EQ(GestureLines(st),
              (std::vector<std::string>{"pressed at (540, 1700)", "released at (540, 1400)"}));
    EXPECT_EQ(st["input"]["pointer"]["down"], false);
}

TEST(InputDriver, BadInputCommandsGiveErrorLines) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The order matters. The first three lines need a game with no finger down, and the good touch
    // must come before the line that repeats it. The two rotate lines after it run with a finger
    // held, so they fail for their own values and not for want of a finger. An empty error marks a
    // line that must succeed.
    const Case cases[] = {
        {R"({"cmd":"rotate","degrees":30,"seconds":0.2})", "rotate needs a finger held"},
        {R"({"cmd":"touch","phase":"move","id":0,"x":1,"y":1})", "finger 0 is not down"},
        {R"({"cmd":"touch","phase":"up","id":3,"x":1,"y":1})", "finger 3 is not down"},
        {R"({"cmd":"touch","phase":"hover","id":0,"x":1,"y":1})", "\"phase\" must be"},
        {R"({"cmd":"touch","phase":"down","id":-1,"x":1,"y":1})", "\"id\" must be between"},
        {R"({"cmd":"touch","phase":"down","id":0,"x":1})", "missing field \"y\""},
        {R"({"cmd":"touch","phase":"down","id":0,"x":1e300,"y":1})", "finite reference pixels"},
        {R"({"cmd":"touch","phase":"down","id":0,"x":5,"y":5})", ""},  // fine
        {R"({"cmd":"touch","phase":"down","id":0,"x":5,"y":5})", "finger 0 is already down"},
        {R"({"cmd":"rotate","degrees":"30"})", "must be a number"},
        {R"({"cmd":"rotate","degrees":30,"seconds":-1})", "\"seconds\" must be between"},
        {R"({"cmd":"swipe","from":[1,2],"to":[3],"seconds":0.1})", "\"to\" must be [x, y]"},
        {R"({"cmd":"swipe","from":[1,2],"to":[3,4]})", "missing field \"seconds\""},
    };
    std::vector<std::string> script;
    for (auto& c : cases) script.push_back(c.line);
    script.push_back(R"({"cmd":"frames","n":1})");
    script.push_back(R"({"cmd":"state"})");
    auto r = Play(script);
    EXPECT_EQ(r.exitCode, 2);
    size_t errors = 0;
    // Counts the cases with a non-empty error: 12 of the 13, so with the final state 13 output
    // lines are expected.
    for (auto& c : cases) errors += *c.error != 0;
    ASSERT_EQ(r.lines.size(), errors + 1);
    size_t k = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (!*cases[i].error) continue;
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(r.lines[k]["line"], int(i + 1));
        EXPECT_NE(r.lines[k]["error"].get<std::string>().find(cases[i].error), std::string::npos)
            << r.lines[k]["error"];
        ++k;
    }
    // Only the one good touch reached the game.
    const json& st = r.lines.back();
    ASSERT_EQ(st["input"]["touches"].size(), 1u);
    EXPECT_EQ(st["input"]["touches"][0]["x"], 5.0);
    // One press shows that the refused second touch of finger 0 did not start another.
    EXPECT_EQ(GestureLines(st), (std::vector<std::string>{"pressed at (5, 5)"}));
}

TEST(InputDriver, FocusLossTakesTheFingersAway) {
    auto r = Play({
        R"({"cmd":"touch","phase":"down","id":0,"x":100,"y":100})",
        R"({"cmd":"touch","phase":"down","id":1,"x":300,"y":100})",
        R"({"cmd":"frames","n":1})",
        R"({"cmd":"focus","value":false})",
        R"({"cmd":"frames","n":1})",
        R"({"cmd":"state"})",
        R"({"cmd":"touch","phase":"up","id":0,"x":100,"y":100})",
        R"({"cmd":"rotate","degrees":10})",
        R"({"cmd":"focus","value":true})",
        R"({"cmd":"touch","phase":"down","id":0,"x":200,"y":200})",
        R"({"cmd":"frames","n":1})",
        R"({"cmd":"state"})",
    });
    EXPECT_EQ(r.exitCode, 2);
    // In order: the state after the focus loss, the errors for the up and the rotate, and the
    // state after the new press.
    ASSERT_EQ(r.lines.size(), 4u);
    const json& lost = r.lines[0];
    // Both fingers land in the same frame, yet only the first is announced as pressed. Losing the
    // focus closes what was open, the transform before the press, without any up command.
    EXPECT_EQ(GestureLines(lost),
              (std::vector<std::string>{"pressed at (100, 100)", "transform started",
                                        "transform completed", "released at (100, 100)"}));
    for (auto& t : lost["input"]["touches"]) EXPECT_EQ(t["phase"], "canceled");
    // The loss has already taken finger 0 away, so a late up is an error like any other for a
    // finger that is not down, and this is why the run ends with 2.
    EXPECT_NE(r.lines[1]["error"].get<std::string>().find("finger 0 is not down"),
              std::string::npos);
    EXPECT_NE(r.lines[2]["error"].get<std::string>().find("rotate needs a finger held"),
              std::string::npos);
    // Once the focus is back, the same finger id can go down again and starts a fresh press.
    EXPECT_EQ(GestureLines(r.lines[3]), (std::vector<std::string>{"pressed at (200, 200)"}));
}

}  // namespace
