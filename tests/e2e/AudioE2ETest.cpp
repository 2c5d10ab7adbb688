// The sound of the real game, headless: the null backend (never a device) with silent sounds,
// the music from start-up in the record with its frame, volume and pitch, and the player's
// switches from the preference store applied at start-up.
#include "tests/support/DriverScript.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

struct Script : whtest::ScriptOf<Script> {};

// A state before the first frame and one after three.
const std::string SCRIPT = Script{}.State().Frames(3).State().text;

TEST(AudioE2E, AHeadlessRunPlaysTheMusicOnTheNullBackendFromStartUp) {
    std::string data = whtest::TempDir("data");
    whtest::Outcome r = whtest::Drive(data, SCRIPT);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto& st = r.states;
    ASSERT_EQ(st.size(), 2u);
    json before = st[0]["audio"], after = st[1]["audio"];
    EXPECT_EQ(before["backend"], "null");
    EXPECT_EQ(before["music"], "music");
    EXPECT_EQ(before["musicSounding"], false) << "the mixer takes it at the first frame's mix";
    EXPECT_EQ(after["musicSounding"], true);
    EXPECT_EQ(after["soundOn"], true);
    EXPECT_EQ(after["musicOn"], true);
    EXPECT_EQ(after["masterVolume"], 1.0);
    EXPECT_EQ(after["voices"], 0) << "no scene plays an effect yet";
    EXPECT_EQ(after["plays"], 1);
    EXPECT_EQ(after["played"],
              json::parse(R"([{"sound":"music","frame":0,"volume":1,"pitch":1,"music":true}])"))
        << "asked for at start-up, before the first frame";
}

TEST(AudioE2E, TheStoredSwitchesAreAppliedAtStartUp) {
    struct Case {
        const char* sound;
        const char* music;
        bool soundOn, musicOn;
    };
    for (const Case& c :
         {Case{"0", "1", false, true}, Case{"1", "0", true, false}, Case{"0", "0", false, false}}) {
        SCOPED_TRACE(std::string("SOUND_ON ") + c.sound + ", MUSIC_ON " + c.music);
        std::string data = whtest::TempDir(std::string("data") + c.sound + c.music);
        ASSERT_TRUE(whtest::SetPref(data, whtest::PrefKind::Int, "SOUND_ON", c.sound));
        ASSERT_TRUE(whtest::SetPref(data, whtest::PrefKind::Int, "MUSIC_ON", c.music));
        whtest::Outcome r = whtest::Drive(data, SCRIPT);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.states.size(), 2u);
        json audio = r.states[1]["audio"];
        EXPECT_EQ(audio["soundOn"], c.soundOn);
        EXPECT_EQ(audio["musicOn"], c.musicOn);
        EXPECT_EQ(audio["music"], "music") << "asked for either way";
        EXPECT_EQ(audio["musicSounding"], c.musicOn);
        EXPECT_EQ(audio["plays"], c.musicOn ? 1 : 0);
    }
}

}  // namespace
