// Content errors through the real binary: `wordhook content check` and a start on a broken
// copy of the content folder answer with error lines and exit code 1, never a crash.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Copies the repository's content folder to a scratch folder, lets a test break the copy, and runs
// the real binary on it to see what it answers. Edit changes one JSON file of the copy; Check then
// runs the content check alone, and Start runs a headless game with a one-command script. Both
// pass content_ as it is at the time of the call, so an edit has to come before them, and a test
// may also point content_ elsewhere. The verdict is read from the exit code and from lines on
// standard error.
class ContentE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        content_ = fs::path(whtest::TempDir("content"));
        fs::remove_all(content_);
        // The target is cleared first because fs::copy without an overwrite option fails on a file
        // that already exists. Edits land in the copy, so the source tree stays as it was.
        fs::copy(fs::path(WORDHOOK_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
        data_ = fs::path(whtest::TempDir("data"));
    }
    // Rewrites the whole file through the parser: the reading stream is a temporary, closed before
    // the same path is opened again and truncated. A file that does not parse throws before the
    // change is applied.
    void Edit(const char* file, const std::function<void(json&)>& change) {
        json j;
        std::ifstream(content_ / file) >> j;
        change(j);
        std::ofstream(content_ / file, std::ios::trunc) << j.dump(1);
    }
    whtest::ProcessResult Check() {
        return whtest::RunWordhook({"content", "check", "--content", content_.string()});
    }
    // The script arrives on standard input ("-"). A game that starts answers its one state command
    // with one line; a refused start shows in the exit code.
    whtest::ProcessResult Start() {
        return whtest::RunWordhook({"--headless", "--script", "-", "--content", content_.string(),
                                    "--data-dir", data_.string()},
                                   "{\"cmd\":\"state\"}\n");
    }
    fs::path content_, data_;
};

// Values of tens of kilobytes in stages.json and settings.json: each is one error line.
TEST_F(ContentE2E, HugeTemplateIdsAndKeysAreErrorsNotACrash) {
    // The change is applied to the named file alone; expected is a part of the error line, not the
    // whole of it.
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    };
    // Forty thousand letters against the limit of 1000 bytes of standard error below: a message
    // that quoted the value in full would be far over it.
    const std::string longName(40000, 'a');
    // The changes capture longName by reference, so it has to outlive this table. The malformed
    // case expects only the field's path, which leaves the wording of the reason open.
    const Case cases[] = {
        {"HookTemplate", "stages.json",
         [&](json& j) { j["stageBlocks"][0]["stages"][0]["hookTemplate"] = "hook_" + longName; },
         "stages.json: stageBlocks[0].stages[0].hookTemplate: unknown template id"},
        {"StarTemplate", "stages.json",
         [&](json& j) { j["stageBlocks"][1]["stages"][2]["starTemplate"] = "star_" + longName; },
         "stages.json: stageBlocks[1].stages[2].starTemplate: unknown template id"},
        {"MalformedHookTemplate", "stages.json",
         [&](json& j) { j["currentStageData"]["hookTemplate"] = "hook_" + longName + "!"; },
         "stages.json: currentStageData.hookTemplate: "},
        {"SdkKey", "settings.json", [&](json& j) { j["ads"]["sdkKey"] = longName; },
         "settings.json: ads.sdkKey: must be 86 letters, digits or underscores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original;
        {
            // The raw text is kept, not the parsed JSON, so that the file can be put back byte for
            // byte.
            std::stringstream ss;
            ss << std::ifstream(content_ / c.file).rdbuf();
            original = ss.str();
        }
        Edit(c.file, c.change);
        whtest::ProcessResult check = Check();
        EXPECT_EQ(check.exitCode, 1) << check.err.substr(0, 400);
        EXPECT_NE(check.err.find(c.expected), std::string::npos) << check.err.substr(0, 400);
        EXPECT_LT(check.err.size(), 1000u) << "the value is shortened in the message";
        whtest::ProcessResult start = Start();
        EXPECT_EQ(start.exitCode, 1) << "the game refuses to start";
        EXPECT_NE(start.err.find(c.expected), std::string::npos) << start.err.substr(0, 400);
        // Without this the next case would still carry this one's error. The checks above are
        // EXPECTs, so a failed one does not skip the restore.
        std::ofstream(content_ / c.file, std::ios::trunc) << original;
    }
}

// Counts lines, not occurrences: a line that holds the part twice counts once. In "x\nx x\nb" the
// part "x" gives 2.
size_t CountLines(const std::string& text, const std::string& part) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

// More errors than a start-up shows: the first hundred and a count of the rest; the check
// lists every one.
TEST_F(ContentE2E, AStartUpShowsTheFirstHundredErrorsAndTheCheckEveryOne) {
    // Counted during the edit, so the expected totals follow the content when stages are added or
    // removed.
    size_t stages = 0;
    Edit("stages.json", [&](json& j) {
        for (auto& block : j["stageBlocks"])
            for (auto& stage : block["stages"]) {
                // A number where text belongs, in two fields, makes two errors for each stage.
                // With 60 stages that is 120 errors: a start-up shows 100 of them and "and 20
                // more".
                stage["theme"] = 7;
                stage["hookTemplate"] = 7;
                ++stages;
            }
    });
    const size_t total = 2 * stages;
    // The subtraction total - 100 below is unsigned and would wrap if there were fewer errors, and
    // no count of the rest would be due.
    ASSERT_GT(total, 100u);
    whtest::ProcessResult check = Check();
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(CountLines(check.err, "stages.json: stageBlocks["), total);
    EXPECT_EQ(CountLines(check.err, " more"), 0u);

    whtest::ProcessResult start = Start();
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_EQ(CountLines(start.err, "stages.json: stageBlocks["), 100u);
    // The newlines on both sides pin the whole line, so a wrong number cannot match as part of a
    // longer one.
    EXPECT_NE(start.err.find("\nand " + std::to_string(total - 100) + " more\n"), std::string::npos)
        << start.err.substr(start.err.size() > 600 ? start.err.size() - 600 : 0);
    // The closing count covers all the errors, not just the hundred shown.
    EXPECT_NE(start.err.find(std::to_string(total) + " content error(s)"), std::string::npos);
}

// A warning is shown at start-up, and the game starts all the same: punctuation gets no
// letter template.
TEST_F(ContentE2E, AStartUpShowsWarningsAndStarts) {
    // Five characters, of which the letters C, a and t pass and "-" and "!" are named in the
    // warning, in the order they stand in the theme.
    Edit("stages.json", [](json& j) { j["stageBlocks"][0]["stages"][0]["theme"] = "Ca-t!"; });
    const char* warning =
        "stages.json: stageBlocks[0].stages[0].theme: warning: theme \"Ca-t!\": \"-\", \"!\" get "
        "no panel (no letter template)\n";
    whtest::ProcessResult check = Check();
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.err.find(warning), std::string::npos) << check.err;
    whtest::ProcessResult start = Start();
    EXPECT_EQ(start.exitCode, 0) << start.err;
    EXPECT_NE(start.err.find(warning), std::string::npos) << start.err;
    ASSERT_EQ(start.lines.size(), 1u) << start.out;
    // rfind with position 0 tests only the start of the line.
    EXPECT_EQ(start.lines[0].rfind("{", 0), 0u) << "the state line";
}

// The verdict of a passing check is remembered in the user's cache (one folder for every
// start of this test): a second start shows the same warning from it, an edit that breaks
// the content is caught at the next start, and a damaged verdict is simply checked again.
TEST_F(ContentE2E, ARememberedVerdictShowsItsWarningsAndNeverHidesALaterError) {
    Edit("stages.json", [](json& j) { j["stageBlocks"][0]["stages"][0]["theme"] = "Ca-t!"; });
    const std::string warning = "stages.json: stageBlocks[0].stages[0].theme: warning: theme";
    // Exactly one warning line is expected from each start, so a warning lost with the remembered
    // verdict fails as well as one shown twice.
    for (int start = 0; start < 2; ++start) {
        whtest::ProcessResult r = Start();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(CountLines(r.err, warning), 1u) << "start " << start << ": " << r.err;
    }
    // The variable has to be set for the test process, and the game has to see the same value, or
    // this looks in the wrong folder.
    fs::path cache = fs::path(std::getenv("XDG_CACHE_HOME")) / "wordhook";
    size_t verdicts = 0;
    for (auto& e : fs::directory_iterator(cache))
        if (e.path().filename().string().rfind("content-check-", 0) == 0) {
            // The file keeps its name, so the next start still finds a verdict there, with
            // contents it cannot use.
            std::ofstream(e.path(), std::ios::trunc) << "WHDC damaged";
            ++verdicts;
        }
    // Two starts on the same content share one verdict. Zero would mean that nothing was damaged
    // and that the next start proves nothing.
    EXPECT_EQ(verdicts, 1u);
    EXPECT_EQ(Start().exitCode, 0);

    // The theme edit is still in place; this adds an error to content that passed with a warning a
    // moment ago.
    Edit("stages.json", [](json& j) { j["stageBlocks"][0]["stages"][0]["hookTemplate"] = 7; });
    whtest::ProcessResult broken = Start();
    EXPECT_EQ(broken.exitCode, 1) << "the game refuses to start";
    EXPECT_NE(broken.err.find("stages.json: stageBlocks[0].stages[0].hookTemplate"),
              std::string::npos)
        << broken.err;
}

// The path given as the content folder is that of an ordinary file, and both the check and a start
// must name it.
TEST_F(ContentE2E, AContentFolderThatIsAFileIsNamed) {
    fs::path file = content_ / "stages.json";
    // The file's path is taken from the folder first, since this overwrites the folder's own path.
    content_ = file;
    for (const whtest::ProcessResult& r : {Check(), Start()}) {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(
            r.err.find(file.string() + ": (root): the content folder is a file, not a folder"),
            std::string::npos)
            << r.err;
    }
}

}  // namespace
