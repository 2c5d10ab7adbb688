#include "base/SettingManager.h"
#include "engine/core/ContentCheck.h"
#include "progress/ProgressModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace wordhook;

namespace {
class ContentCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingManager::AddContentValidator();
        ProgressModule::RegisterContent();
        dir_ = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
        fs::create_directories(dir_);
        for (const char* f : {"settings.json", "stages.json"})
            fs::copy_file(fs::path(WORDHOOK_SOURCE_DIR) / "content" / f, dir_ / f);
    }
    json Read(const char* f) {
        std::ifstream in(dir_ / f);
        return json::parse(in);
    }
    void Write(const char* f, const json& j) {
        std::ofstream(dir_ / f, std::ios::trunc) << j.dump(2);
    }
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
    EXPECT_EQ(wh::RunContentCheck(dir_.string(), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "content ok: 5 settings records, 6 blocks of stages\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(ContentCopy, EachBreakageIsReportedWithFilePathAndReason) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"stages.json", [](json& j) { j["stageBlocks"][1]["stages"][2]["theme"] = ""; },
         "stages.json: stageBlocks[1].stages[2].theme: empty theme"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"].erase(8); },
         "stages.json: stageBlocks[0].stages: a block holds exactly nine stages, not 8"},
        {"stages.json", [](json& j) { j["stageBlocks"][2]["stages"][0].erase("hookTemplate"); },
         "stages.json: stageBlocks[2].stages[0].hookTemplate: missing field"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][3]["theme"] = 7; },
         "stages.json: stageBlocks[0].stages[3].theme: must be a text, not a whole number"},
        {"stages.json", [](json& j) { j["stageBlocks"][0]["stages"][1]["theme"] = "ICE CREAM"; },
         "stages.json: stageBlocks[0].stages[1].theme: theme \"ICE CREAM\" must be letters A–Z "
         "only"},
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
         "settings.json: privacyPolicyUrl: must be an http(s) address"},
        {"settings.json", [](json& j) { j.erase("remoteConfig"); },
         "settings.json: remoteConfig: missing field"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected);
        json original = Read(c.file);
        Edit(c.file, c.change);
        std::ostringstream out, err;
        EXPECT_EQ(wh::RunContentCheck(dir_.string(), out, err), 1);
        EXPECT_NE(err.str().find(std::string(c.expected) + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        Write(c.file, original);
    }
}

TEST_F(ContentCopy, EveryErrorOfABrokenCopyIsListed) {
    Edit("stages.json", [](json& j) {
        j["stageBlocks"][0]["stages"][0]["theme"] = "";
        j["stageBlocks"][5]["stages"][8].erase("hookTemplate");
    });
    Edit("settings.json", [](json& j) { j["dataRecords"][0]["skinSelectDialog"] = -1; });
    wh::ContentErrors errors = wh::CheckContent(dir_.string());
    EXPECT_EQ(errors.Count(), 3u);
}

TEST_F(ContentCopy, BadJsonNamesTheLineAndColumn) {
    std::ofstream(dir_ / "stages.json", std::ios::trunc)
        << "{\n  \"stageBlocks\": [\n    {\"stages\": [,]}\n";
    wh::ContentErrors errors = wh::CheckContent(dir_.string());
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.List()[0].Text().find("stages.json: (root): not valid JSON at line 3, column"),
              std::string::npos)
        << errors.List()[0].Text();
}

TEST_F(ContentCopy, TemplateIdsAreCheckedOnceTheTemplatesExist) {
    Edit("stages.json",
         [](json& j) { j["stageBlocks"][1]["stages"][4]["hookTemplate"] = "hook_nosuch"; });
    EXPECT_TRUE(wh::CheckContent(dir_.string()).Empty())
        << "no hooks folder yet: any well-formed id is kept";

    // Every id the catalogue names gets a template, in both file-name forms.
    fs::create_directories(dir_ / "hooks");
    fs::create_directories(dir_ / "stars");
    json stages = Read("stages.json");
    std::set<std::string> hooks, stars;
    for (auto& b : stages["stageBlocks"])
        for (auto& s : b["stages"]) {
            hooks.insert(s["hookTemplate"].get<std::string>());
            if (s.contains("starTemplate")) stars.insert(s["starTemplate"].get<std::string>());
        }
    hooks.erase("hook_nosuch");
    bool plain = true;
    for (auto& h : hooks) {
        std::ofstream(dir_ / "hooks" / ((plain ? h.substr(5) : h) + ".json")) << "{}";
        plain = !plain;
    }
    std::ofstream(dir_ / "stars.json")
        << json{{"stars", json::array({json{{"id", "star_unused"}}})}}.dump();
    for (auto& s : stars) std::ofstream(dir_ / "stars" / (s + ".json")) << "{}";

    wh::ContentErrors errors = wh::CheckContent(dir_.string());
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.List()[0].Text(),
              "stages.json: stageBlocks[1].stages[4].hookTemplate: unknown template id "
              "\"hook_nosuch\" (not in "
              "content/hooks)");
}
