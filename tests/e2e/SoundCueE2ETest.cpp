// What the player hears, through the real game binary and the null backend's record: each
// cause of a sound plays it the times it should (once, or once per coin or numeral) and no
// other cause does; with Sound off nothing but the music plays; with Music off the tune goes
// quiet; the switches in the settings menu are kept in the store and outlive a restart.
#include "tests/support/DriverScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

struct Script : whtest::ScriptOf<Script> {
    /// A letter of stage 1 let go beside the structure: it falls past the dead line.
    Script& Fall() { return Drag(0, {}, {3.5, 0}).Wait(2); }
    /// Into stage `stage` and out through "Skip": a clear recorded, on to the stage select.
    Script& Skip(int stage) { return Play(stage).Tap("OnPressSkip").Frames(2); }
    Script& Swipe(std::pair<int, int> from, std::pair<int, int> to) {
        return Add({{"cmd", "swipe"},
                    {"from", {from.first, from.second}},
                    {"to", {to.first, to.second}},
                    {"seconds", 0.3}});
    }
};

// The effects (music left out) started from the first state on, by name: each state's new
// starts are the last of its "played" ring, which holds 32.
std::map<std::string, int> Heard(const std::vector<json>& states, size_t from) {
    std::map<std::string, int> out;
    for (size_t i = from + 1; i < states.size(); ++i) {
        const json& before = states[i - 1]["audio"];
        const json& after = states[i]["audio"];
        int fresh = after["plays"].get<int>() - before["plays"].get<int>();
        const json& ring = after["played"];
        EXPECT_LE(fresh, int(ring.size())) << "more starts between two states than the ring holds";
        for (size_t k = ring.size() - size_t(std::min<int>(fresh, int(ring.size())));
             k < ring.size(); ++k)
            if (!ring[k].value("music", false)) ++out[ring[k]["sound"].get<std::string>()];
    }
    return out;
}

int Count(const std::map<std::string, int>& heard, const std::string& name) {
    auto it = heard.find(name);
    return it == heard.end() ? 0 : it->second;
}

class SoundCueE2E : public ::testing::Test {
  public:
    std::string data =
        whtest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetInt(const std::string& key, int v) {
        Set(whtest::PrefKind::Int, key, std::to_string(v));
    }
    void SetText(const std::string& key, const std::string& v) {
        Set(whtest::PrefKind::Text, key, v);
    }
    void Set(whtest::PrefKind kind, const std::string& key, const std::string& v) {
        ASSERT_TRUE(whtest::SetPref(data, kind, key, v)) << key;
    }
};

struct Cue {
    const char* name;
    const char* sound;
    int times;                             ///< how often the act plays it
    void (*prefs)(SoundCueE2E&);           ///< the record before the run
    void (*before)(Script&);               ///< up to the act
    void (*act)(Script&);                  ///< the cause (states may be taken inside it)
    std::vector<const char*> silent = {};  ///< sounds the act must not play
};

void FreshRecord(SoundCueE2E&) {}

const std::vector<Cue>& Cues() {
    static const std::vector<Cue> cues = {
        {"a letter taken from the tray",
         "letter_pick",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1); },
         [](Script& s) {
             s.Drag(0, {}, {2, 0}, true).Frames(1);
         },
         {"letter_release", "letter_return", "button"}},
        {"a letter dropped back over the tray",
         "letter_return",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1); },
         [](Script& s) {
             s.Drag(0, {{0, 1}}, {0, -4.7}).Frames(2);
         },
         {"letter_release"}},
        {"a letter let go in the field",
         "letter_release",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1); },
         [](Script& s) {
             s.Drag(0, {}, {3.5, 0}).Frames(1);
         },
         {"letter_return"}},
        {"the counter rising as a letter hangs", "tick", 1, FreshRecord,
         [](Script& s) { s.Play(1); },
         [](Script& s) {
             s.Drag(1, {{-3.2, 4.6}}, {0, 4.6}).Wait(1);
         }},
        {"the countdown's 3, 2 and 1", "countdown", 3, FreshRecord,
         [](Script& s) { s.Play(1).HangSun(); }, [](Script& s) { s.Wait(3.5); }},
        {"the clear",
         "clear",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1).HangSun(); },
         [](Script& s) { s.Wait(3.5).State().Wait(1); },
         {"fail", "star"}},
        {"a letter falling past the dead line",
         "fail",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1); },
         [](Script& s) { s.Fall().State().Wait(1); },
         {"clear"}},
        {"a button pressed", "button", 1, FreshRecord, [](Script& s) { s.Play(1).Fall(); },
         [](Script& s) { s.Tap("OnPressRetry").Frames(1); }},
        {"the menu opening",
         "menu_open",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1); },
         [](Script& s) { s.Tap("OpenMenu").Wait(0.3); },
         {"button", "menu_close"}},
        {"the menu closing",
         "menu_close",
         1,
         FreshRecord,
         [](Script& s) { s.Play(1).Tap("OpenMenu").Wait(0.3); },
         [](Script& s) { s.Tap("Close").Wait(0.3); },
         {"button", "menu_open"}},
        // Below the panels: a swipe there turns the page (on a panel it would take its letter).
        {"the tray turning a page", "page_turn", 1, FreshRecord, [](Script& s) { s.Play(18); },
         [](Script& s) {
             s.Swipe({1000, 1860}, {100, 1860}).Wait(0.5);
         }},
        {"a skin bought", "purchase", 1, [](SoundCueE2E& t) { t.SetInt("COIN", 150); },
         [](Script& s) { s.Shop().Tap("skinSelectButtons_1"); },
         [](Script& s) { s.Tap("unlockDialog/OnPressUnlockSkin").Wait(1); }},
        {"the counter counting the coins down", "count", 1,
         [](SoundCueE2E& t) { t.SetInt("COIN", 150); },
         [](Script& s) { s.Shop().Tap("skinSelectButtons_1"); },
         [](Script& s) { s.Tap("unlockDialog/OnPressUnlockSkin").Wait(1); }},
        // Stage 2 completes block 0's first row: its coins fly, the next block opens.
        {"a passage's lock falling", "lock_fall", 1,
         [](SoundCueE2E& t) { t.SetText("CLEAR_STAGE_LIST", R"({"value":[0,1]})"); },
         [](Script& s) { s.Skip(2); },
         [](Script& s) { s.Wait(1.5).State().Wait(1.5).State().Wait(2); }},
        {"the next block opening", "block_open", 1,
         [](SoundCueE2E& t) { t.SetText("CLEAR_STAGE_LIST", R"({"value":[0,1]})"); },
         [](Script& s) { s.Skip(2); },
         [](Script& s) { s.Wait(1.5).State().Wait(1.5).State().Wait(2); }},
        {"the row's coins reaching the counter, one each", "coin", 20,
         [](SoundCueE2E& t) { t.SetText("CLEAR_STAGE_LIST", R"({"value":[0,1]})"); },
         [](Script& s) { s.Skip(2); },
         [](Script& s) { s.Wait(0.5).State().Wait(0.5).State().Wait(0.5).State().Wait(1); }},
    };
    return cues;
}

TEST_F(SoundCueE2E, EachCausePlaysItsSoundAsOftenAsItShould) {
    for (const Cue& c : Cues()) {
        SCOPED_TRACE(c.name);
        data = whtest::TempDir(std::string("cue-") + c.sound);
        ASSERT_TRUE(whtest::SeedLessonsSeen(data));
        c.prefs(*this);
        Script s;
        c.before(s);
        s.State();
        c.act(s);
        s.State();
        whtest::Outcome r = whtest::Drive(data, s.text);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
        std::map<std::string, int> heard = Heard(r.states, 0);
        EXPECT_EQ(Count(heard, c.sound), c.times) << json(heard).dump();
        for (const char* other : c.silent) EXPECT_EQ(Count(heard, other), 0) << other;
    }
}

// Each countdown numeral climbs a step; impacts are louder and higher the faster they are.
TEST_F(SoundCueE2E, TheCountdownClimbsAndALandingKnocks) {
    ASSERT_TRUE(whtest::SeedLessonsSeen(data));
    Script s;
    s.Play(1).State().HangSun().Wait(3.5).State();
    whtest::Outcome r = whtest::Drive(data, s.text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    std::vector<double> pitches;
    for (const json& p : r.states[1]["audio"]["played"])
        if (p["sound"] == "countdown") pitches.push_back(p["pitch"].get<double>());
    ASSERT_EQ(pitches.size(), 3u);
    EXPECT_LT(pitches[0], pitches[1]);
    EXPECT_LT(pitches[1], pitches[2]);
    EXPECT_GE(Count(Heard(r.states, 0), "impact"), 1) << "three letters landed on the bar";
}

// Stage 2 completes block 0's first row: its 20 coins arrive in turn, each a step higher.
TEST_F(SoundCueE2E, AFlightsCoinsClimbAsTheyArrive) {
    ASSERT_TRUE(whtest::SeedLessonsSeen(data));
    SetText("CLEAR_STAGE_LIST", R"({"value":[0,1]})");
    Script s;
    s.Skip(2).State().Wait(1.8).State();
    whtest::Outcome r = whtest::Drive(data, s.text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    std::vector<json> coins;
    for (const json& p : r.states[1]["audio"]["played"])
        if (p["sound"] == "coin") coins.push_back(p);
    ASSERT_EQ(coins.size(), 20u);
    for (size_t i = 1; i < coins.size(); ++i) {
        EXPECT_GE(coins[i]["pitch"].get<double>(), coins[i - 1]["pitch"].get<double>()) << i;
        EXPECT_GE(coins[i]["frame"].get<int>(), coins[i - 1]["frame"].get<int>()) << i;
    }
    EXPECT_NEAR(coins.back()["pitch"].get<double>(), 2 * coins.front()["pitch"].get<double>(), 1e-3)
        << "an octave from the first to the last";
    EXPECT_GT(coins.back()["frame"].get<int>(), coins.front()["frame"].get<int>() + 6)
        << "they arrive in turn, not in one frame";
}

// A phone buzzes briefly as each letter comes to hang and once more at the clear; with Sound
// off it keeps still.
TEST_F(SoundCueE2E, EachHangAndTheClearBuzzBehindTheSoundSwitch) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        data = whtest::TempDir(on ? "buzz-on" : "buzz-off");
        ASSERT_TRUE(whtest::SeedLessonsSeen(data));
        if (!on) SetInt("SOUND_ON", 0);
        Script s;
        s.Play(1).State().HangSun().Wait(1).State().Wait(4).State();
        whtest::Outcome r = whtest::Drive(data, s.text);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.states.size(), 3u);
        EXPECT_EQ(r.states[0]["audio"]["buzzes"], 0);
        EXPECT_EQ(r.states[1]["audio"]["buzzes"], on ? 3 : 0) << "one a letter";
        ASSERT_TRUE(r.states[2]["play"]["isCleared"]);
        EXPECT_EQ(r.states[2]["audio"]["buzzes"], on ? 4 : 0) << "and the clear";
    }
}

TEST_F(SoundCueE2E, WithSoundOffNothingButTheMusicPlays) {
    ASSERT_TRUE(whtest::SeedLessonsSeen(data));
    SetInt("SOUND_ON", 0);
    Script s;
    s.Play(1).State().HangSun().Wait(5).Tap("OnPressNext").Wait(1).Tap("OpenMenu").Wait(1).State();
    whtest::Outcome r = whtest::Drive(data, s.text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 2u);
    ASSERT_EQ(r.states[1]["scene"]["name"], "StageSelectScene") << "the stage was played through";
    EXPECT_EQ(Heard(r.states, 0), (std::map<std::string, int>{}));
    EXPECT_TRUE(r.states[1]["audio"]["musicSounding"]) << "music is the other switch";
}

// The switches in the menu: Sound off refuses effects at once, Music off stops the tune; the
// store keeps both and a new run starts with them.
TEST_F(SoundCueE2E, TheMenusSwitchesActAtOnceAndOutliveARestart) {
    ASSERT_TRUE(whtest::SeedLessonsSeen(data));
    Script s;
    s.Play(1).Tap("OpenMenu").Wait(0.3).State();
    s.Tap("OnPressSound").Tap("OnPressMusic").Wait(1).State();
    s.Tap("Close").Wait(0.3).Drag(0, {}, {2, 0}, true).Frames(1).State();
    whtest::Outcome r = whtest::Drive(data, s.text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    ASSERT_EQ(r.states.size(), 3u);
    const json& off = r.states[1]["audio"];
    EXPECT_FALSE(off["soundOn"]);
    EXPECT_FALSE(off["musicOn"]);
    EXPECT_FALSE(off["musicSounding"]);
    EXPECT_EQ(Heard(r.states, 1), (std::map<std::string, int>{})) << "the close and the pick";

    Script again;
    again.Play(1).Frames(3).State().Tap("OpenMenu").Wait(0.3).Tap("OnPressSound").Frames(1).State();
    whtest::Outcome next = whtest::Drive(data, again.text);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    ASSERT_EQ(next.states.size(), 2u);
    const json& restarted = next.states[0]["audio"];
    EXPECT_FALSE(restarted["soundOn"]);
    EXPECT_FALSE(restarted["musicOn"]);
    EXPECT_FALSE(restarted["musicSounding"]);
    EXPECT_EQ(restarted["plays"], 0) << "not even the tune";
    EXPECT_TRUE(next.states[1]["audio"]["soundOn"]);
    EXPECT_EQ(Heard(next.states, 0), (std::map<std::string, int>{{"button", 1}}))
        << "switched on, the switch answers; the menu opened in silence";
}

}  // namespace
