// The stage select through the real game binary: a player with a cleared stage starts on it
// (the start-up scene routes there), sees the catalogue's blocks as panels of stage buttons,
// and a press on an open button enters the play scene on that stage.
#include "tests/support/Process.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using nlohmann::json;
using whtest::PrefKind;
using whtest::SetPref;
using whtest::Shipped;

namespace {

// The state's ui section by path below the stage select's canvas, layout containers left out.
std::map<std::string, json> UiByPath(const json& state) {
    // Each entry is copied, so the map does not depend on `state` afterwards; of two entries with
    // the same path the later one stays.
    std::map<std::string, json> out;
    for (const json& e : state["ui"]) out[e["path"].get<std::string>()] = e;
    return out;
}

// Returns the first entry, in path order, whose path ends with `suffix`, or null if there is none.
// The sizes are compared first because `path.size() - suffix.size()` would wrap round for a path
// shorter than the suffix. The match knows nothing of path separators, so callers name the parents
// too, to tell block 0's button from block 1's. The pointer leads into `ui`, which must stay alive
// and unchanged while it is used.
const json* Find(const std::map<std::string, json>& ui, const std::string& suffix) {
    for (auto& [path, e] : ui)
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &e;
    return nullptr;
}

// Per button of the block, its look.
std::vector<std::string> Looks(const json& st, size_t block) {
    // The block must exist in the state, since indexing a const json checks neither key nor index.
    // Looks come in cell order, so in a block of nine element 4 is the centre and elements 0 to 2
    // are the top row.
    std::vector<std::string> out;
    for (const json& b : st["stageSelect"]["blocks"][block]["buttons"]) out.push_back(b["look"]);
    return out;
}

// Element i is the i-th line printed, so tests check the number of lines before they index the
// result. A line that is not JSON throws and fails the test.
std::vector<json> States(const whtest::ProcessResult& r) {
    std::vector<json> out;
    for (const std::string& line : r.lines) out.push_back(json::parse(line));
    return out;
}

// Past the start-up scene's first frame into stage `stage`, left at once through `button`
// ("OnPressSkip" clears the stage, "exitButton" does not), two frames into the stage select.
std::string PlayAndLeave(int stage, const std::string& button) {
    // One JSON command to a line. These print nothing when they succeed, so callers count only the
    // lines of the commands they append. The two frames after `play` come before the tap because
    // the button belongs to the play scene.
    return "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"play\",\"stage\":" + std::to_string(stage) +
           "}\n{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"tap\",\"target\":\"" + button +
           "\"}\n{\"cmd\":\"frames\",\"n\":2}\n";
}

// A player who has cleared stage 0 and seen both lessons: none dims the screen in these tests.
class StageSelectE2E : public ::testing::Test {
  protected:
    // The prefs are written before any process starts. A test that needs other progress sets
    // CLEAR_STAGE_LIST again in its body, which replaces this list. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        data_ = whtest::TempDir("stage-select");
        ASSERT_TRUE(SetPref(data_, PrefKind::Text, "CLEAR_STAGE_LIST", R"({"value":[0]})"));
        ASSERT_TRUE(whtest::SeedLessonsSeen(data_));
    }
    // Each call is a new process over the same data folder, so prefs set between two calls are
    // seen by the second.
    whtest::ProcessResult Run(const std::string& script) {
        return whtest::RunScript(data_, script);
    }
    std::string data_;
};

// Block 0 is open, so both its cleared button 0 and its uncleared button 4 take presses; block 1
// has a panel too, but its buttons are off and show "?" for their theme.
TEST_F(StageSelectE2E, ABlockPanelPerCatalogueBlockWithTheClearedStageMarkedAndTheNextLocked) {
    auto r = Run("{\"cmd\":\"wait\",\"seconds\":3}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    json st = json::parse(r.lines[0]);
    ASSERT_EQ(st["scene"]["name"], "StageSelectScene") << "a player with a clear starts here";
    auto ui = UiByPath(st);
    const json* title = Find(ui, "stageBlocks_0/stageText");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], "LEVEL1");
    const json* open = Find(ui, "stageBlocks_0/stageButtonGrid/stageButtons_4");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)["interactable"], true);
    const json* cleared = Find(ui, "stageBlocks_0/stageButtonGrid/stageButtons_0");
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ((*cleared)["interactable"], true) << "a cleared stage can be played again";
    const json* locked = Find(ui, "stageBlocks_1/stageButtonGrid/stageButtons_0");
    ASSERT_NE(locked, nullptr) << "every block has a panel, locked or not";
    EXPECT_EQ((*locked)["interactable"], false);
    const json* lockedWord = Find(ui, "stageBlocks_1/stageButtonGrid/stageButtons_0/themeText");
    ASSERT_NE(lockedWord, nullptr);
    EXPECT_EQ((*lockedWord)["text"], "?");
}

// The tap's target leaves out the `stageButtonGrid` level that the ui paths carry, so targets are
// matched more loosely than `Find` matches. Stage ids run nine to a block: block 0, cell 4 is
// stage 4. A ClearedStageID of -1 means there is no clear to hand over.
TEST_F(StageSelectE2E, PressingAStageButtonEntersThePlaySceneOnThatStage) {
    auto r =
        Run("{\"cmd\":\"wait\",\"seconds\":3}\n"
            "{\"cmd\":\"tap\",\"target\":\"stageBlocks_0/stageButtons_4\"}\n"
            "{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    json st = json::parse(r.lines[0]);
    EXPECT_EQ(st["scene"]["name"], "GameScene");
    EXPECT_EQ(st["handoff"]["StageID"], 4);
    EXPECT_EQ(st["handoff"]["ClearedStageID"], -1);
}

// The swipe brings block 1 on screen first, because a tap on an off-screen button is answered with
// an error line. Here the tap lands and is ignored: an open button would have handed over stage 1
// * 9 + 4 = 13, while StageID stays -1.
TEST_F(StageSelectE2E, ALockedButtonCannotBeTapped) {
    auto r =
        Run("{\"cmd\":\"wait\",\"seconds\":3}\n"
            "{\"cmd\":\"swipe\",\"from\":[540,1500],\"to\":[540,700],\"seconds\":0.3}\n"
            "{\"cmd\":\"wait\",\"seconds\":1}\n"
            "{\"cmd\":\"tap\",\"target\":\"stageBlocks_1/stageButtons_4\"}\n"
            "{\"cmd\":\"state\"}\n");
    EXPECT_EQ(r.exitCode, 0) << "the tap reached the button: on screen, nothing on top\n" << r.out;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    json st = json::parse(r.lines.back());
    EXPECT_EQ(st["scene"]["name"], "StageSelectScene");
    EXPECT_EQ(st["handoff"]["StageID"], -1);
}

TEST_F(StageSelectE2E, TheHeaderShowsTheStoredCoinBalance) {
    // Set before the run, so the balance is already there when the header first reads it.
    ASSERT_TRUE(SetPref(data_, PrefKind::Int, "COIN", "500"));
    auto r = Run("{\"cmd\":\"wait\",\"seconds\":3}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    json st = json::parse(r.lines[0]);
    ASSERT_EQ(st["scene"]["name"], "StageSelectScene");
    auto ui = UiByPath(st);
    const json* coins = Find(ui, "coinCounter/coinText");
    ASSERT_NE(coins, nullptr) << r.lines[0];
    // An exact match, so a counter still climbing from 0 towards 500 would fail here.
    EXPECT_EQ((*coins)["text"], "500") << "a balance from an earlier run has nothing to count";
    const json* stars = Find(ui, "coinCounter/starText");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ((*stars)["text"], "0");
    EXPECT_NE(Find(ui, "coinCounter/coinImage"), nullptr);
    EXPECT_NE(Find(ui, "coinCounter/starImage"), nullptr);
}

// Stages 0 and 1 were cleared in an earlier run; skipping stage 2 clears it for the first
// time, completes the top row of block 0 and unlocks block 1.
TEST_F(StageSelectE2E, AFirstClearCompletingARowBlinksItOutwardsPaysAndOpensTheNextBlock) {
    // Stage 2 is left out on purpose: only a stage not yet in the list counts as a first clear.
    ASSERT_TRUE(SetPref(data_, PrefKind::Text, "CLEAR_STAGE_LIST", R"({"value":[0,1]})"));
    // The waits add up, so the five states are taken at about 0, 0.55, 0.6, 3.5 and 4.5 s after
    // arriving. Each sits between two steps of the sequence; changing one wait moves every later
    // sample.
    auto r = Run(PlayAndLeave(2, "OnPressSkip") +
                 "{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":0.55}\n{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":0.05}\n{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":2.9}\n{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":1}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.out;
    std::vector<json> st = States(r);
    ASSERT_EQ(st[0]["scene"]["name"], "StageSelectScene");
    ASSERT_EQ(st[0]["handoff"]["ClearedStageID"], 2);
    auto looks = [&](size_t i, size_t block) { return Looks(st[i], block); };
    // The first three cells are the top row, the one that stage 2 completes.
    auto row = [&](size_t i) {
        std::vector<std::string> all = looks(i, 0);
        return std::vector<std::string>(all.begin(), all.begin() + 3);
    };
    using Row = std::vector<std::string>;
    EXPECT_EQ(row(0), Row({"cleared", "cleared", "cleared"}));
    // At 0.55 s cells 2 and 1 have turned and cell 0 has not; by 0.6 s it has too. The blink
    // therefore takes 0.05 s for each cell of distance from the stage just cleared.
    EXPECT_EQ(row(1), Row({"cleared", "open", "open"})) << "the blink spreads from stage 2";
    EXPECT_EQ(row(2), Row({"open", "open", "open"}));
    EXPECT_EQ(row(4), Row({"cleared", "cleared", "cleared"})) << "the blink ends cleared";
    EXPECT_EQ(looks(0, 0)[3], "open") << "the rest of the block is still";
    // The sample at 3.5 s falls between the first button's opening and the last one's, so it
    // catches the block half open.
    std::vector<std::string> next = looks(3, 1);
    EXPECT_EQ(looks(0, 1)[0], "locked") << "the new block starts locked";
    EXPECT_EQ(next[0], "open") << "its first button opens at 3 s";
    EXPECT_EQ(next[8], "locked") << "its last at 3.8 s";
    EXPECT_EQ(looks(4, 1), std::vector<std::string>(9, "open"));
    // One bingo opens one block: block 2 stays locked after block 1 is fully open.
    EXPECT_EQ(looks(4, 2)[0], "locked");
    // Passage 0 lies between blocks 0 and 1. The reference leads into `st`, which is not changed
    // after this.
    const json& passage = st[3]["stageSelect"]["passages"][0];
    EXPECT_EQ(st[0]["stageSelect"]["passages"][0]["lock"], "falling") << "the lock reappears";
    EXPECT_EQ(st[0]["stageSelect"]["passages"][0]["coins"], "hidden");
    EXPECT_EQ(passage["lock"], "falling") << "3.5 s: on its way down";
    EXPECT_EQ(passage["coins"], "free") << "the coin buttons came in at 3 s";
    EXPECT_EQ(st[4]["stageSelect"]["passages"][0]["lock"], "open") << "gone after 4 s";
    // At 4.5 s the counter has caught up with the stored balance; the state's own text and the
    // label on screen are both compared with it.
    EXPECT_EQ(st[4]["stageSelect"]["coinText"], std::to_string(st[4]["record"]["coin"].get<int>()));
    auto ui = UiByPath(st[4]);
    const json* coins = Find(ui, "coinCounter/coinText");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ((*coins)["text"], std::to_string(st[4]["record"]["coin"].get<int>()))
        << "the row's coins were counted";
    // Without this the two comparisons above would also pass with no payment at all, as "0"
    // against 0.
    EXPECT_GT(st[4]["record"]["coin"].get<int>(), 0);
}

// Every stage of block 0 but the centre cleared before; skipping the centre completes its
// row, its column and both diagonals: the whole block blinks, the centre first.
TEST_F(StageSelectE2E, ABlockCompletedByItsCentreBlinksTheCentreFirstAndTheOtherEightTogether) {
    // Cell 4 is missing. It completes 3-4-5, 1-4-7, 0-4-8 and 2-4-6, which together cover all nine
    // cells.
    ASSERT_TRUE(
        SetPref(data_, PrefKind::Text, "CLEAR_STAGE_LIST", R"({"value":[0,1,2,3,5,6,7,8]})"));
    // States at about 0, 0.5 and 0.55 s: before the blink, at its first step and at its second.
    auto r = Run(PlayAndLeave(4, "OnPressSkip") +
                 "{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":0.5}\n{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":0.05}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    std::vector<json> st = States(r);
    ASSERT_EQ(st[0]["handoff"]["ClearedStageID"], 4);
    using Row = std::vector<std::string>;
    EXPECT_EQ(Looks(st[0], 0), Row(9, "cleared"));
    Row centreFirst(9, "cleared");
    centreFirst[4] = "open";
    EXPECT_EQ(Looks(st[1], 0), centreFirst) << "the centre blinks at once";
    // The corners turn together with the edge cells, so a diagonal step from the centre counts as
    // one, not two.
    EXPECT_EQ(Looks(st[2], 0), Row(9, "open")) << "all eight others 0.05 s later";
}

// Stages 0, 1 and 2 were cleared before: playing stage 2 again and leaving it is no first
// clear, so the list comes back without a blink, a flight or a fall.
TEST_F(StageSelectE2E, AReturnAfterReplayingAClearedStageRunsNoSequence) {
    ASSERT_TRUE(SetPref(data_, PrefKind::Text, "CLEAR_STAGE_LIST", R"({"value":[0,1,2]})"));
    // The stored row is a bingo already, so block 1 is stored as open to match; the lock is
    // expected to read "open" from the first state on.
    ASSERT_TRUE(SetPref(data_, PrefKind::Int, "UNLOCKED_BLOCK", "1"));
    // The samples at about 0, 0.6 and 3.1 s fall where a first clear would show the row blinking
    // and the lock falling, so a sequence started by mistake would be seen.
    auto r = Run(PlayAndLeave(2, "exitButton") +
                 "{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":0.6}\n{\"cmd\":\"state\"}\n"
                 "{\"cmd\":\"wait\",\"seconds\":2.5}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    for (const std::string& line : r.lines) {
        json st = json::parse(line);
        ASSERT_EQ(st["scene"]["name"], "StageSelectScene");
        EXPECT_EQ(st["handoff"]["ClearedStageID"], -1);
        std::vector<std::string> row = Looks(st, 0);
        EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 3),
                  std::vector<std::string>(3, "cleared"));
        // Zero in both counts means that no coin or star is on its way to the header.
        EXPECT_EQ(st["stageSelect"]["flights"], json({{"coins", 0}, {"stars", 0}}));
        EXPECT_EQ(st["stageSelect"]["passages"][0]["lock"], "open");
    }
}

// The list opens on block 0 (the stage played last); a swipe brings block 1 up, and its
// button starts its stage with no clear to celebrate.
TEST_F(StageSelectE2E, AButtonOfALowerBlockStartsItsStageAfterASwipeBringsItOnScreen) {
    // Block 1 must be open, or its button would ignore the second tap.
    ASSERT_TRUE(SetPref(data_, PrefKind::Int, "UNLOCKED_BLOCK", "1"));
    const std::string tap = "{\"cmd\":\"tap\",\"target\":\"stageBlocks_1/stageButtons_7\"}\n";
    // The same tap is sent twice, before and after the swipe. The first finds the button off
    // screen and prints an error line, which makes three lines: state, refused tap, state.
    auto r = Run(PlayAndLeave(1, "exitButton") + "{\"cmd\":\"state\"}\n" + tap +
                 "{\"cmd\":\"swipe\",\"from\":[540,1700],\"to\":[540,500],\"seconds\":0.3}\n"
                 "{\"cmd\":\"wait\",\"seconds\":0.5}\n" +
                 tap + "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    json before = json::parse(r.lines[0]);
    EXPECT_EQ(before["stageSelect"]["targetBlock"], 0);
    EXPECT_TRUE(json::parse(r.lines[1]).contains("error")) << "off-screen before the swipe";
    json after = json::parse(r.lines[2]);
    EXPECT_EQ(after["scene"]["name"], "GameScene");
    // Block 1, cell 7: 1 * 9 + 7 = 16.
    EXPECT_EQ(after["handoff"]["StageID"], 16);
    EXPECT_EQ(after["handoff"]["ClearedStageID"], -1);
}

// However many blocks the catalogue has: with all but the last open and two stages of the top
// row of the one before it cleared, skipping the third opens the last block; the list shows
// the played block, a swipe brings the last one up, and its centre button starts its stage.
TEST_F(StageSelectE2E, TheCataloguesLastBlockOpensFromABingoInTheOneBeforeItAndIsPlayable) {
    // A first run only counts the catalogue's blocks, so the test holds when blocks are added.
    auto first = Run("{\"cmd\":\"wait\",\"seconds\":3}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(first.lines.size(), 1u) << first.out;
    const int blocks = int(json::parse(first.lines[0])["stageSelect"]["blocks"].size());
    ASSERT_GE(blocks, 3);
    // With 3 blocks, `before` is 1 and `row` is 9: stages 9 and 10 are stored as cleared, skipping
    // 11 completes the row, and block 2 opens. At least 3 blocks are required so that the played
    // block is not block 0.
    const int before = blocks - 2, row = before * 9;
    ASSERT_TRUE(SetPref(data_, PrefKind::Int, "UNLOCKED_BLOCK", std::to_string(before)));
    ASSERT_TRUE(
        SetPref(data_, PrefKind::Text, "CLEAR_STAGE_LIST",
                "{\"value\":[0," + std::to_string(row) + "," + std::to_string(row + 1) + "]}"));
    const std::string tap = "{\"cmd\":\"tap\",\"target\":\"stageBlocks_" +
                            std::to_string(blocks - 1) + "/stageButtons_4\"}\n";
    // Five seconds outlast the whole sequence, which has the new block open by 4.5 s, so the swipe
    // and the tap act on a list at rest.
    auto r = Run(PlayAndLeave(row + 2, "OnPressSkip") + "{\"cmd\":\"wait\",\"seconds\":5}\n" +
                 "{\"cmd\":\"state\"}\n" +
                 "{\"cmd\":\"swipe\",\"from\":[540,1500],\"to\":[540,400],\"seconds\":0.3}\n"
                 "{\"cmd\":\"wait\",\"seconds\":1}\n{\"cmd\":\"state\"}\n" +
                 tap + "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    std::vector<json> st = States(r);
    const json& list = st[0]["stageSelect"];
    EXPECT_EQ(st[0]["record"]["unlockedBlock"], blocks - 1);
    EXPECT_EQ(list["targetBlock"], before) << "the list opens on the block played";
    EXPECT_EQ(Looks(st[0], size_t(blocks - 1)), std::vector<std::string>(9, "open"));
    ASSERT_EQ(list["passages"].size(), size_t(blocks - 1));
    // A passage's `index` is the block it leads to, one more than its place in the array.
    EXPECT_EQ(list["passages"][size_t(blocks - 2)]["index"], blocks - 1);
    EXPECT_EQ(list["passages"][size_t(blocks - 2)]["lock"], "open");
    // Scroll is 1 at the top and falls on the way down, so a smaller value means further down.
    EXPECT_LT(st[1]["stageSelect"]["scroll"].get<double>(), list["scroll"].get<double>())
        << "the swipe scrolls on down to the last block";
    EXPECT_EQ(st[2]["scene"]["name"], "GameScene");
    EXPECT_EQ(st[2]["handoff"]["StageID"], (blocks - 1) * 9 + 4);
    // The shown id counts both block and cell from 1: with 3 blocks, stage 22 is "3_5".
    EXPECT_EQ(st[2]["play"]["stageId"], std::to_string(blocks) + "_5");
}

// A json object iterates its keys in sorted order, so the expected lists below are alphabetical
// whatever order the game writes them in.
std::vector<std::string> Keys(const json& o) {
    std::vector<std::string> out;
    for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
    return out;
}

// Whole key lists are compared, not single keys: a field added to, renamed in or dropped from the
// state must be changed here as well.
TEST_F(StageSelectE2E, TheStateShowsTheListTheHeaderTheBadgeTheLessonAndTheFlights) {
    auto r = Run("{\"cmd\":\"wait\",\"seconds\":3}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    json st = json::parse(r.lines[0]);
    ASSERT_EQ(st["scene"]["name"], "StageSelectScene");
    const json& s = st["stageSelect"];
    using Names = std::vector<std::string>;
    EXPECT_EQ(Keys(s), Names({"blocks", "coinText", "flights", "lesson", "newSkinBadge", "passages",
                              "scroll", "starText", "targetBlock"}));
    ASSERT_GE(s["blocks"].size(), 2u);
    // A passage stands between each two neighbouring blocks.
    EXPECT_EQ(s["passages"].size(), s["blocks"].size() - 1) << "one passage fewer than blocks";
    const json& block = s["blocks"][0];
    EXPECT_EQ(Keys(block), Names({"buttons", "index", "title"}));
    EXPECT_EQ(block["index"], 0);
    EXPECT_EQ(block["title"], "LEVEL1");
    ASSERT_EQ(block["buttons"].size(), 9u);
    const json& cleared = block["buttons"][0];
    EXPECT_EQ(Keys(cleared), Names({"cell", "interactable", "look", "star", "text"}));
    EXPECT_EQ(cleared["cell"], 0);
    EXPECT_EQ(cleared["look"], "cleared");
    EXPECT_EQ(cleared["star"], false);
    EXPECT_EQ(cleared["interactable"], true);
    EXPECT_EQ(block["buttons"][1]["look"], "open");
    const json& locked = s["blocks"][1]["buttons"][4];
    EXPECT_EQ(locked["look"], "locked");
    EXPECT_EQ(locked["text"], "?");
    EXPECT_EQ(locked["interactable"], false);
    const json& passage = s["passages"][0];
    EXPECT_EQ(Keys(passage), Names({"coins", "freeText", "index", "lock", "rewardText"}));
    EXPECT_EQ(passage["index"], 1);
    EXPECT_EQ(passage["lock"], "locked");
    EXPECT_EQ(passage["coins"], "hidden");
    // The expected coins come from the shipped content rather than a literal, so rebalancing the
    // coins does not break the test.
    EXPECT_EQ(passage["freeText"], std::to_string(Shipped().coins->stageSelectFreeButton))
        << "the shipped free coins";
    EXPECT_EQ(passage["rewardText"], std::to_string(Shipped().coins->RewardCoinsOfPassage(1)))
        << "the first passage's reward coins";
    EXPECT_EQ(s["coinText"], "0");
    EXPECT_EQ(s["starText"], "0");
    EXPECT_EQ(s["newSkinBadge"], false);
    // JSON null: no lesson is running, since the fixture marks both as seen.
    EXPECT_EQ(s["lesson"], nullptr);
    EXPECT_EQ(s["targetBlock"], 0);
    EXPECT_EQ(s["scroll"], 1) << "block 0 centred is as high as the list goes";
    EXPECT_EQ(s["flights"], json({{"coins", 0}, {"stars", 0}}));
}

}  // namespace
