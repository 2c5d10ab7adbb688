/*
 * Runs the content check over a private copy of the shipped settings and stage catalogue. Most
 * tests edit the JSON on disk, drop the content cache, check again and compare the exact message
 * with its file, path and reason. The cache, the letter rule and the device language belong to the
 * whole process, so the fixture resets them around each test. The last test leaves the copy aside:
 * it starts the real runtime on the shipped folder and counts how often each file is read.
 */
#include "app/GameModules.h"
#include "base/SettingManager.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Text.h"
#include "progress/ProgressModule.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace wordhook;

namespace {
// A copy of our settings and stage catalogue; each check reads it afresh (a content reload),
// with the default letter rule and no device language.
class ContentCopy : public ::testing::Test {
  protected:
    // Registers the validators before the first check, as they are what the check runs.
    // XDG_DATA_HOME must be set. copy_file throws when its target exists, so each test needs a
    // fresh data folder.
    void SetUp() override {
        Reset();
        SettingManager::AddContentValidator();
        ProgressModule::RegisterContent();
        dir_ = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
        fs::create_directories(dir_);
        // Only these two files are copied. Without the hooks and stars folders template ids are
        // checked for their form alone, and without font_characters.txt no theme character is
        // refused on the font's account.
        for (const char* f : {"settings.json", "stages.json"})
            fs::copy_file(fs::path(WORDHOOK_SOURCE_DIR) / "content" / f, dir_ / f);
    }
    void TearDown() override { Reset(); }
    // Puts back the three process-wide settings that a test may change. It runs before and after
    // each test, so neither an earlier test nor this one leaves anything behind.
    static void Reset() {
        wh::ContentCache::Reload();
        StageListData::SetLetterRule(nullptr);
        wh::SetDeviceLanguage(std::string());
    }
    // The content check of the folder as it is now on disk.
    int Check(std::ostream& out, std::ostream& err) {
        // Without the reload the check could answer from content cached before the last edit.
        wh::ContentCache::Reload();
        return wh::RunContentCheck(dir_.string(), out, err);
    }
    // The same check as a list of errors and warnings, for tests that count them or look at single
    // entries. Check gives the exit code and the printed text instead.
    wh::ContentErrors Errors() {
        wh::ContentCache::Reload();
        return wh::CheckContent(dir_.string());
    }
    json Read(const char* f) {
        std::ifstream in(dir_ / f);
        return json::parse(in);
    }
    void Write(const char* f, const json& j) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any check reads it.
        std::ofstream(dir_ / f, std::ios::trunc) << j.dump(2);
    }
    // Applies a change to the parsed file and writes the whole file back. Edits add up within a
    // test unless the caller restores the original.
    void Edit(const char* f, const std::function<void(json&)>& change) {
        json j = Read(f);
        change(j);
        Write(f, j);
    }
    fs::path dir_;
};
}  // namespace

TEST_F(ContentCopy, OurContentPassesWithAOneLineSummary) {
    std::ostringstream out, err;
    EXPECT_EQ(Check(out, err), 0) << err.str();
    // The number of blocks is taken from the copy, so the catalogue can grow without touching this
    // test. The number of settings records is fixed at 5.
    EXPECT_EQ(out.str(), "content ok: 5 settings records, " +
                             std::to_string(Read("stages.json")["stageBlocks"].size()) +
                             " blocks of stages\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(ContentCopy, EachBreakageIsReportedWithFilePathAndReason) {
    // One way to break a file, with the full line that the check must print for it.
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    };
    // Indices in the paths count from 0, so erasing stage 8 removes a block's ninth and leaves 8.
    // Several values are wrong in one respect only: the sdkKey of 85 letters and a "-" has the
    // right length of 86 but a character that is not allowed, and the bannerUnitId has 16 digits
    // but in upper case.
    const std::vector<Case> cases = {
        {"stages.json", [](json& j) { j["stageBlocks"][1]["stages"][2]["theme"] = ""; },
         "stages.json: stageBlocks[1].stages[2].theme: empty theme"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"].erase(8); },
         "stages.json: stageBlocks[0].stages: a block holds exactly nine stages, not 8"},
        {"stages.json", [](json& j) { j["stageBlocks"][2]["stages"][0].erase("hookTemplate"); },
         "stages.json: stageBlocks[2].stages[0].hookTemplate: missing field"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][3]["theme"] = 7; },
         "stages.json: stageBlocks[0].stages[3].theme: must be a text, not a whole number"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][1]["theme"] = "1-2 3!"; },
         "stages.json: stageBlocks[0].stages[1].theme: theme \"1-2 3!\" has no letter with a "
         "letter template: no panel, the stage cannot be cleared"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][2]["theme"] = " \t "; },
         "stages.json: stageBlocks[0].stages[2].theme: theme \" \t \" has no letter with a "
         "letter template: no panel, the stage cannot be cleared"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][4]["starTemplate"] = 3; },
         "stages.json: stageBlocks[0].stages[4].starTemplate: must be a text, not a whole number"},
        {"stages.json",
         [](json& j) { j["stageBlocks"][0]["stages"][4]["hookTemplate"] = "hook_Peg"; },
         "stages.json: stageBlocks[0].stages[4].hookTemplate: \"hook_Peg\" is not a template id "
         "of the form hook_<name>"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][4]["hookTemplate"] = "hook_"; },
         "stages.json: stageBlocks[0].stages[4].hookTemplate: \"hook_\" is not a template id of "
         "the form hook_<name>"},
        {"settings.json", [](json& j) { j["ads"]["sdkKey"] = std::string(85, 'a') + "-"; },
         "settings.json: ads.sdkKey: must be 86 letters, digits or underscores"},
        {"settings.json", [](json& j) { j["ads"]["bannerUnitId"] = "0123456789ABCDEF"; },
         "settings.json: ads.bannerUnitId: must be 16 lowercase hexadecimal digits"},
        {"stages.json", [](json& j) { j["stageBlocks"][3]["stages"][5]["starTemplate"] = "peg"; },
         "stages.json: stageBlocks[3].stages[5].starTemplate: \"peg\" is not a template id of the "
         "form star_<name>"},
        {"stages.json", [](json& j) { j["stageBlocks"] = json::array(); },
         "stages.json: stageBlocks: the catalogue needs at least one block"},
        {"stages.json", [](json& j) { j.erase("currentStageData"); },
         "stages.json: currentStageData: missing field"},
        {"settings.json", [](json& j) { j["dataRecords"][0]["bingoLine"] = -5; },
         "settings.json: dataRecords[0].bingoLine: must not be negative (is -5)"},
        {"settings.json",
         [](json& j) { j["dataRecords"][0]["stageSelectRewardButton"] = json::array(); },
         "settings.json: dataRecords[0].stageSelectRewardButton: empty stageSelectRewardButton: "
         "every passage needs a reward amount"},
        {"settings.json",
         [](json& j) { j["dataRecords"][0]["stageSelectRewardButton"][1] = "300"; },
         "settings.json: dataRecords[0].stageSelectRewardButton[1]: must be a whole number, not a "
         "text"},
        {"settings.json", [](json& j) { j["dataRecords"][0].erase("completeLevel"); },
         "settings.json: dataRecords[0].completeLevel: missing field"},
        {"settings.json", [](json& j) { j["dataRecords"] = json::array(); },
         "settings.json: dataRecords: no record of type \"CoinValueSetting\""},
        {"settings.json", [](json& j) { j["dataRecords"][0]["type"] = "CoinValueSettings"; },
         "settings.json: dataRecords[0].type: unknown record type \"CoinValueSettings\""},
        {"settings.json",
         [](json& j) { j["ads"]["rewardedUnitId"] = j["ads"]["interstitialUnitId"]; },
         "settings.json: ads.rewardedUnitId: repeats interstitialUnitId"},
        {"settings.json", [](json& j) { j["ads"]["fillRate"] = 1.5; },
         "settings.json: ads.fillRate: must be between 0 and 1 (is 1.5)"},
        {"settings.json", [](json& j) { j["privacyPolicyUrl"] = "javascript:alert(1)"; },
         "settings.json: privacyPolicyUrl: must be an http(s) address the browser may open (not "
         "an http(s) address)"},
        {"settings.json",
         [](json& j) { j["privacyPolicyUrl"] = "https://good.example@evil.example/"; },
         "settings.json: privacyPolicyUrl: must be an http(s) address the browser may open (a "
         "user part is not allowed)"},
        {"settings.json", [](json& j) { j.erase("remoteConfig"); },
         "settings.json: remoteConfig: missing field"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The untouched file is kept and written back at the end of the round, so each case breaks
        // a whole copy and not what the previous one left. Only EXPECTs follow, so a failed
        // comparison does not skip the restoring.
        json original = Read(c.file);
        Edit(c.file, c.change);
        std::ostringstream out, err;
        EXPECT_EQ(Check(out, err), 1);
        // Looks for the line among all that was printed, as one change may cause further errors.
        // The added "\n" makes the message end where expected.
        EXPECT_NE(err.str().find(std::string(c.expected) + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        Write(c.file, original);
    }
}

// Two errors in one file and one in the other, all found in a single check: neither the first
// error nor the first bad file ends it.
TEST_F(ContentCopy, EveryErrorOfABrokenCopyIsListed) {
    Edit("stages.json", [](json& j) {
        j["stageBlocks"][0]["stages"][0]["theme"] = "";
        j["stageBlocks"][5]["stages"][8].erase("hookTemplate");
    });
    Edit("settings.json", [](json& j) { j["dataRecords"][0]["skinSelectDialog"] = -1; });
    wh::ContentErrors errors = Errors();
    EXPECT_EQ(errors.Count(), 3u);
}

// The stray comma is on the third line of the text. The column is left out of the comparison. The
// count of 1 shows that a file that cannot be parsed gives one error, without a list of missing
// fields after it.
TEST_F(ContentCopy, BadJsonNamesTheLineAndColumn) {
    std::ofstream(dir_ / "stages.json", std::ios::trunc)
        << "{\n  \"stageBlocks\": [\n    {\"stages\": [,]}\n";
    wh::ContentErrors errors = Errors();
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.List()[0].Text().find("stages.json: (root): not valid JSON at line 3, column"),
              std::string::npos)
        << errors.List()[0].Text();
}

// Checks one unknown id twice: first without template folders, where its form is enough, then with
// folders that hold every other id in use.
TEST_F(ContentCopy, TemplateIdsAreCheckedOnceTheTemplatesExist) {
    Edit("stages.json",
         [](json& j) { j["stageBlocks"][1]["stages"][4]["hookTemplate"] = "hook_nosuch"; });
    EXPECT_TRUE(Errors().Empty()) << "no hooks folder yet: any well-formed id is kept";

    // A template is a file named by its id; a folder named like one is no template.
    fs::create_directories(dir_ / "hooks");
    fs::create_directories(dir_ / "stars");
    // Collects the ids from the catalogue itself, so the test keeps working when stages use other
    // templates.
    json stages = Read("stages.json");
    std::set<std::string> hooks, stars;
    // A star is optional, so it is taken only when the key is there. The key must then hold a
    // text, as get would throw on a null.
    auto uses = [&](const json& s) {
        hooks.insert(s["hookTemplate"].get<std::string>());
        if (s.contains("starTemplate")) stars.insert(s["starTemplate"].get<std::string>());
    };
    for (auto& b : stages["stageBlocks"])
        for (auto& s : b["stages"]) uses(s);
    // The current stage's record names templates too. Left out, its ids might be missing from the
    // folders and add errors to the one expected.
    uses(stages["currentStageData"]);
    hooks.erase("hook_nosuch");
    // The unknown id gets a folder with the very name its file would have, so a check that only
    // asked whether the path exists would accept it.
    fs::create_directories(dir_ / "hooks" / "hook_nosuch.json");
    // The files hold just "{}", which is enough here, because the check of ids depends on their
    // names.
    for (auto& h : hooks) std::ofstream(dir_ / "hooks" / (h + ".json")) << "{}";
    for (auto& s : stars) std::ofstream(dir_ / "stars" / (s + ".json")) << "{}";

    wh::ContentErrors errors = Errors();
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.List()[0].Text(),
              "stages.json: stageBlocks[1].stages[4].hookTemplate: unknown template id "
              "\"hook_nosuch\" (not in content/hooks)");
}

// Covers both ways of saying "no star" and, beside them, a stage that keeps its star, so a loader
// that blanked every star would fail.
TEST_F(ContentCopy, AnEmptyOrNullStarTemplateMeansNoStar) {
    Edit("stages.json", [](json& j) {
        j["stageBlocks"][0]["stages"][4]["starTemplate"] = "";
        j["stageBlocks"][1]["stages"][1]["starTemplate"] = nullptr;
        j["stageBlocks"][1]["stages"][4]["starTemplate"] = "star_deep";
    });
    wh::ContentErrors errors;
    // Calls the loader directly. Nothing has been loaded since SetUp emptied the cache, so it
    // reads the edited file.
    auto list = StageListData::Load(dir_.string(), errors);
    EXPECT_TRUE(errors.Empty()) << errors.List()[0].Text();
    // Stage numbers run on through the blocks, nine to each: block 0 stage 4 is 4, block 1 stage 1
    // is 9 + 1 = 10, and block 1 stage 4 is 9 + 4 = 13.
    EXPECT_EQ(list->GetStageData(4)->starTemplate, "");
    EXPECT_EQ(list->GetStageData(10)->starTemplate, "");
    EXPECT_EQ(list->GetStageData(13)->starTemplate, "star_deep");
}

// A theme holds any text; the characters without a letter template get no panel, which is a
// warning (spaces excepted), and a theme with no panel at all is an error.
TEST_F(ContentCopy, ThemeCharactersWithoutALetterTemplateAreWarningsAndNoLetterIsAnError) {
    // Stands in for a font with only A to Z. Capitals are enough, because a theme is upper-cased
    // before the rule sees its letters.
    auto asciiOnly = [](char32_t c) { return c >= U'A' && c <= U'Z'; };
    // A null rule means the default one. Warning and error are never null: the loop reads their
    // first character to see whether one is expected.
    struct Case {
        const char* name;
        std::string theme;
        const char* language;
        StageListData::LetterRule rule;
        const char* warning;  // "" for none
        const char* error;    // "" for none
    };
    const Case cases[] = {
        {"SpacesAreWordBreaks", "ICE CREAM", "", nullptr, "", ""},
        {"AccentedLetters", "Café", "", nullptr, "", ""},
        {"GreekAndCyrillic", "ΣΟΦΙΑ ёлка", "", nullptr, "", ""},
        {"Punctuation", "ICE-CREAM!", "", nullptr,
         "theme \"ICE-CREAM!\": \"-\", \"!\" get no panel (no letter template)", ""},
        {"DigitsOnceEach", "R2D2", "", nullptr,
         "theme \"R2D2\": \"2\" gets no panel (no letter template)", ""},
        {"ALetterTheFontLacks", "CAFÉ", "", asciiOnly,
         "theme \"CAFÉ\": \"É\" gets no panel (no letter template)", ""},
        {"NoLetterAtAll", "123", "", nullptr, "",
         "theme \"123\" has no letter with a letter template: no panel, the stage cannot be "
         "cleared"},
        {"TheDeviceLanguageUpperCases", "kiwi", "tr_TR.UTF-8", asciiOnly,
         "theme \"kiwi\": \"İ\" gets no panel (no letter template)", ""},
        {"ElsewhereTheDotGoes", "kiwi", "en_GB.UTF-8", asciiOnly, "", ""},
        {"LongThemesAreShortenedInMessages", std::string(20, 'A') + std::string(30, '?'), "",
         nullptr,
         "theme \"AAAAAAAAAAAAAAAAAAAA????????????????????…\" (50 characters): \"?\" gets no panel",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wh::SetDeviceLanguage(std::string(c.language));
        // The rule and the language are set afresh in every round, so no case inherits them from
        // the one before. They have to be in place before Errors runs the check.
        StageListData::SetLetterRule(c.rule);
        Edit("stages.json", [&](json& j) { j["stageBlocks"][2]["stages"][3]["theme"] = c.theme; });
        wh::ContentErrors errors = Errors();
        const std::string at = "stages.json: stageBlocks[2].stages[3].theme: ";
        if (*c.error) {
            ASSERT_EQ(errors.Count(), 1u);
            EXPECT_EQ(errors.List()[0].Text(), at + c.error);
        } else {
            // gtest evaluates the streamed text only when the expectation fails, so List()[0] is
            // not touched while the list is empty.
            EXPECT_TRUE(errors.Empty()) << errors.List()[0].Text();
        }
        if (*c.warning) {
            ASSERT_EQ(errors.Warnings().size(), 1u);
            // Only the start of the message is compared, because the expected text of the long
            // theme stops before the closing remark.
            EXPECT_EQ(errors.Warnings()[0].Text().rfind(at + "warning: " + c.warning, 0), 0u)
                << errors.Warnings()[0].Text();
        } else {
            EXPECT_TRUE(errors.Warnings().empty()) << errors.Warnings()[0].Text();
        }
    }
}

// With the shipped font_characters.txt beside the catalogue, a theme character the browser's
// font does not keep is an error, whether or not it gets a panel; spaces need no glyph.
TEST_F(ContentCopy, ThemeCharactersOutsideTheFontCharactersAreErrors) {
    // With this file in the folder the check also asks whether each character is kept. "CAFÉ"
    // passes elsewhere in these tests under the default rule but is an error here.
    fs::copy_file(fs::path(WORDHOOK_SOURCE_DIR) / "content" / "font_characters.txt",
                  dir_ / "font_characters.txt");
    struct Case {
        const char* name;
        std::string theme;
        std::vector<std::string> errors;
    };
    const std::string at = "stages.json: stageBlocks[2].stages[3].theme: ";
    const std::string keeps =
        " is not in font_characters.txt, the characters the browser's font keeps";
    // Expected errors come in the order in which the characters first appear: Ç, then Œ, with the
    // second Ç not repeated. In "café" the message quotes the theme as written but names the
    // upper-case É, the form that was looked up.
    const Case cases[] = {
        {"Kept", "ICE CREAM", {}},
        {"AnAccentedLetter", "CAFÉ", {at + "theme \"CAFÉ\": \"É\"" + keeps}},
        {"EachOnce",
         "ÇAÇA ŒUF",
         {at + "theme \"ÇAÇA ŒUF\": \"Ç\"" + keeps, at + "theme \"ÇAÇA ŒUF\": \"Œ\"" + keeps}},
        {"UpperCasedFirst", "café", {at + "theme \"café\": \"É\"" + keeps}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit("stages.json", [&](json& j) { j["stageBlocks"][2]["stages"][3]["theme"] = c.theme; });
        wh::ContentErrors errors = Errors();
        // The counts must agree before the loop below indexes the list of errors.
        ASSERT_EQ(errors.Count(), c.errors.size());
        for (size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_EQ(errors.List()[i].Text(), c.errors[i]);
    }
}

// A warning goes to the error stream, yet the check still returns 0 and prints its summary to the
// other one.
TEST_F(ContentCopy, WarningsArePrintedAndTheCheckStillPasses) {
    Edit("stages.json", [](json& j) { j["stageBlocks"][0]["stages"][0]["theme"] = "C-AT"; });
    std::ostringstream out, err;
    EXPECT_EQ(Check(out, err), 0);
    EXPECT_EQ(err.str(),
              "stages.json: stageBlocks[0].stages[0].theme: warning: theme \"C-AT\": \"-\" gets "
              "no panel (no letter template)\n");
    EXPECT_EQ(out.str().rfind("content ok: ", 0), 0u);
}

// Files and folders where the other is expected.
TEST_F(ContentCopy, AFolderForAFileAndAFileForTheFolderAreNamed) {
    // Each case prepares the disk and names the folder to check, since two of them point the check
    // somewhere other than the copy.
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;
        std::string checked;  // the folder given to the check
        std::string expected;
    };
    const fs::path file = dir_.parent_path() / "content.json";
    // The first case leaves the copy without its stages.json. That does not disturb the others, as
    // they check different paths, so nothing is restored between rounds.
    const Case cases[] = {
        {"StagesIsAFolder",
         [](const fs::path& d) {
             fs::remove(d / "stages.json");
             fs::create_directories(d / "stages.json");
         },
         dir_.string(),
         "stages.json: (root): is a folder, not a file: " + (dir_ / "stages.json").string()},
        {"ContentIsAFile", [&](const fs::path&) { std::ofstream(file) << "{}"; }, file.string(),
         file.string() + ": (root): the content folder is a file, not a folder"},
        {"ContentIsMissing", [](const fs::path&) {}, (dir_ / "nosuch").string(),
         (dir_ / "nosuch").string() + ": (root): the content folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(dir_);
        // Reloads and checks by hand, because Errors would check only the copy's own folder.
        wh::ContentCache::Reload();
        wh::ContentErrors errors = wh::CheckContent(c.checked);
        // When the folder itself is wrong there is one error for it, and none for each file that
        // could not be found inside.
        ASSERT_EQ(errors.Count(), 1u);
        EXPECT_EQ(errors.List()[0].Text(), c.expected);
    }
}

// The start-up path: the content check, then every loader, reads each content file once.
TEST(StartUp, ReadsEachContentFileOnce) {
    // Content cached by earlier tests would hide a first read, so the cache is emptied before the
    // runtime starts.
    wh::ContentCache::Reload();
    wh::RuntimeConfig cfg;
    // This is the shipped folder itself and not a copy, so the test must not write to it.
    cfg.contentDir = WORDHOOK_SOURCE_DIR "/content";
    cfg.dataDir = std::getenv("XDG_DATA_HOME");
    wh::Runtime rt(cfg);
    ASSERT_EQ(GameModules::Register(rt, Options{}), 0);
    rt.Start();
    for (int i = 0; i < 200; ++i) rt.Frame();  // the logo scene and the first scene after it
    // Asks for the catalogue and the settings again after start-up. The counts below then show
    // that such later requests cause no second read.
    ASSERT_TRUE(rt.LoadResource<StageListData>("StageListData"));
    ASSERT_TRUE(SettingManager::Instance());
    // The last four names are folders, each loaded as a whole. Their single files are counted in
    // the walk below.
    for (const char* name : {"settings.json", "stages.json", "skins", "hooks", "stars", "sounds"})
        EXPECT_EQ(wh::ContentCache::Loads(cfg.contentDir, name), 1) << name;
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(cfg.contentDir)) {
        if (e.path().extension() != ".json" || e.path().filename() == "remote_config.json")
            continue;  // the remote configuration is a service's answer, fetched when asked
        if (e.path().parent_path().filename() == "solutions")
            continue;  // read by `content check --solutions`, never by the game
        // Exactly one read is wanted, so a file that nobody reads fails as well. A JSON file added
        // to the content must be read at start-up or be excluded above.
        EXPECT_EQ(wh::JsonFileReads(e.path().string()), 1) << e.path();
        ++files;
    }
    // A lower bound, so that a wrong folder or a filter that skips too much cannot make the loop
    // pass with hardly any files.
    EXPECT_GE(files, 15);
    EXPECT_EQ(rt.LoadResource<StageListData>("StageListData"),
              rt.LoadResource<StageListData>("StageListData"))
        << "one catalogue for the whole run";
}
