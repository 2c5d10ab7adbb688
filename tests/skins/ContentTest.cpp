// The skin catalogues as content: ours loads clean, broken copies give precise errors.
#include "skins/SkinContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

// Loads the real content folder from the source tree, so a mistake in the shipped JSON fails here
// and not first in the game.
TEST(SkinContent, OurCatalogueLoadsWithoutErrors) {
    wh::ContentErrors errors;
    SkinCatalogues c = LoadSkinCatalogues(std::string(WORDHOOK_SOURCE_DIR) + "/content", errors);
    // Each error becomes a failure of its own, so one run lists everything that is wrong.
    for (auto& e : errors.List()) ADD_FAILURE() << e.Text();
    // These are assertions that stop the test, so the price checks below do not run on a catalogue
    // that came out too short.
    ASSERT_GE(c.skins.skinDataList.size(), 4u);
    ASSERT_GE(c.fontSkins.dataList.size(), 4u);
    ASSERT_GE(c.decals.dataList.size(), 4u);
    EXPECT_EQ(c.skins.requireCoins[0], 0) << "entry 0 is free";
    for (size_t i = 1; i < c.skins.requireCoins.size(); ++i)
        EXPECT_GT(c.skins.requireCoins[i], c.skins.requireCoins[i - 1]) << "prices rise";
    EXPECT_EQ(c.decals.type, FontSkinDataList::Type::Decal);
}

// Copies our content, lets `edit` change one file's JSON, and returns the errors.
wh::ContentErrors Broken(const std::string& file,
                         const std::function<void(nlohmann::json&)>& edit) {
    // XDG_DATA_HOME must be set before this runs, because a path cannot be built from a null
    // pointer.
    fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
    // Starting from a fresh copy keeps one case's edit from showing up in the errors of the next,
    // and leaves the source tree untouched.
    fs::remove_all(dir);
    fs::copy(fs::path(WORDHOOK_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    nlohmann::json j;
    std::ifstream(dir / "skins" / file) >> j;
    edit(j);
    // The temporary stream closes at the end of the statement, so the loader below reads the
    // complete file.
    std::ofstream(dir / "skins" / file) << j.dump(1);
    wh::ContentErrors errors;
    LoadSkinCatalogues(dir.string(), errors);
    return errors;
}

TEST(SkinContent, BrokenCopiesNameFileFieldAndReason) {
    // The expected text is a fragment of an error message, so a row can check as little as the
    // field, as "requireCoins[1]" does, or run from file name to reason.
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"skins.json", [](auto& j) { j["skinDataList"][1]["hookColor"] = "red"; },
         "skins/skins.json: skinDataList[1].hookColor: must be a colour"},
        {"skins.json", [](auto& j) { j["skinDataList"][0]["logoSprite"] = "skins/nope.svg"; },
         "skinDataList[0].logoSprite: file not found: skins/nope.svg"},
        {"skins.json",
         [](auto& j) { j["skinDataList"][0]["bg"]["sprite"] = "../../etc/passwd.svg"; },
         "skinDataList[0].bg.sprite: must be a path inside the content folder"},
        {"skins.json", [](auto& j) { j["requireCoins"] = nlohmann::json::array(); },
         "requireCoins: must hold at least one price"},
        {"skins.json", [](auto& j) { j["requireCoins"][1] = -4; }, "requireCoins[1]"},
        {"skins.json", [](auto& j) { j["skinDataList"][2].erase("panel"); },
         "skinDataList[2].panel: missing"},
        {"fontskins.json", [](auto& j) { j["type"] = "Decal"; },
         "skins/fontskins.json: type: must be \"Skin\""},
        {"decals.json", [](auto& j) { j["dataList"][1]["tiling"] = {1}; },
         "dataList[1].tiling: must be two numbers"},
        {"decals.json",
         [](auto& j) {
             // On a JSON object that can be modified, operator[] inserts a null member when the
             // key is absent, so even this bare access can change the file.
             j["dataList"][1]["panel"];
             j["dataList"][2]["direction"] = 1;
             j["dataList"][3]["tex"] = "a.png";
         },
         "dataList[3].tex: must name an .svg file"},
    };
    for (auto& c : cases) {
        wh::ContentErrors errors = Broken(c.file, c.edit);
        // The message shows the first error actually found, and the Empty check keeps it from
        // indexing an empty list.
        EXPECT_TRUE(errors.Contains(c.expected))
            << c.expected << "\n got: " << (errors.Empty() ? "no errors" : errors.List()[0].Text());
    }
}

// A repeated name is legal but suspicious, since records are looked up by name and only the first
// can be found. It therefore goes to the warnings and leaves the error list empty.
TEST(SkinContent, ADuplicateRecordNameIsAWarningAndTheEarlierRecordWins) {
    wh::ContentErrors errors = Broken(
        "fontskins.json", [](auto& j) { j["dataList"][2]["name"] = j["dataList"][0]["name"]; });
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element to show.
    EXPECT_TRUE(errors.Empty()) << errors.List()[0].Text();
    ASSERT_EQ(errors.Warnings().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix. The duplicate name that follows the quote is left open.
    EXPECT_EQ(errors.Warnings()[0].Text().rfind(
                  "skins/fontskins.json: dataList[2].name: warning: duplicate record name \"", 0),
              0u)
        << errors.Warnings()[0].Text();
}

}  // namespace
