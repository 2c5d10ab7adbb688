// The content check of the game's sounds: each sound the game plays must have its recipe, an
// effect must not loop and the music must; a recipe with errors is reported for those only.
#include "engine/core/ContentCheck.h"
#include "engine/core/ContentFiles.h"
#include "sound/SoundModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace wordhook;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Runs the content check over a copy of the shipped sounds with one thing changed in each case.
// The test copies the folder, lets the case edit it, drops cached content, registers the sound
// checks and compares the result with the one line expected. All cases use the same folder, so
// each must start by deleting it.
struct ContentCase {
    const char* name;
    std::function<void(const fs::path& sounds)> edit;
    const char* error;  ///< a whole line of the check, or "" for none
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    // The temporary input stream closes at the end of this statement, before the same file is
    // opened for writing and emptied.
    json j = json::parse(std::ifstream(file));
    edit(j);
    std::ofstream(file) << j.dump(2);
}

class SoundContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(SoundContent, NamesWhatIsWrong) {
    const ContentCase& c = GetParam();
    // XDG_DATA_HOME must be set, since a path cannot be made from a null pointer.
    fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(WORDHOOK_SOURCE_DIR "/content/sounds", dir / "sounds", fs::copy_options::recursive);
    c.edit(dir / "sounds");
    // The cache outlives a test, so it is reloaded after the edit and before the check reads the
    // files.
    wh::ContentCache::Reload();
    SoundModule::RegisterContent();
    wh::ContentErrors errors = wh::CheckContent(dir.string());
    if (!*c.error) {
        // The message is built only when the expectation fails, so the first error is not read
        // from an empty list.
        EXPECT_TRUE(errors.Empty()) << errors.List()[0].Text();
        return;
    }
    // This stops the test on any other count, so the first entry read below exists.
    ASSERT_EQ(errors.Count(), 1u) << "one line, not one per consequence";
    EXPECT_EQ(errors.List()[0].Text(), c.error);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundContent,
    ::testing::Values(
        ContentCase{"asShipped", [](const fs::path&) {}, ""},
        ContentCase{"anotherSoundBeside",
                    [](const fs::path& s) { fs::copy_file(s / "tick.json", s / "tock.json"); }, ""},
        ContentCase{"aMissingEffect", [](const fs::path& s) { fs::remove(s / "tick.json"); },
                    "sounds/tick.json: (root): missing: the game plays it when a counter's value "
                    "rises a step"},
        ContentCase{"aMissingTune", [](const fs::path& s) { fs::remove(s / "music.json"); },
                    "sounds/music.json: (root): missing: the game plays it under every scene"},
        ContentCase{
            "aLoopingEffect",
            [](const fs::path& s) { EditJson(s / "coin.json", [](json& j) { j["loop"] = true; }); },
            "sounds/coin.json: loop: must be false: an effect plays once (when a flying "
            "coin reaches its counter)"},
        ContentCase{"aTuneThatEnds",
                    [](const fs::path& s) {
                        // The tune is complete apart from its loop setting, which leaves a single
                        // line to report.
                        std::ofstream(s / "music.json") << R"({"tempo": 120, "beats": 4,
                            "instruments": {"k": [{"wave": "sine"}]},
                            "patterns": {"p": [["C4", 0, 1]]},
                            "tracks": [{"instrument": "k", "sequence": [{"pattern": "p", "beat": 0}]}]})";
                    },
                    "sounds/music.json: loop: must be true: the music plays round and round"},
        ContentCase{
            "aBrokenRecipeIsNotAlsoMissing",
            [](const fs::path& s) { EditJson(s / "button.json", [](json& j) { j["gain"] = 3; }); },
            "sounds/button.json: gain: must be a number from 0 to 1 (is 3)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
