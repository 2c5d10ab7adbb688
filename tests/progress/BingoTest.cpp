/*
 * Clears stages through PlayerRecord::AddClearStage and checks the lines, coins and unlock that
 * follow. Nine stages form a 3 by 3 block, so stage 13 is cell 4 of block 1, and bingo ids are
 * cells, not stages. A test seeds the stored cleared list first, then clears one stage and reads
 * the outcome from PlayerRecord's static state. That state stays until another clear or a reset,
 * so the order of calls matters.
 */
#include "RecordFixture.h"

#include "progress/CoinValueSetting.h"

#include <climits>

using namespace wordhook;
using wordhook::test::BINGO_LINE;
using wordhook::test::COMPLETE_LEVEL;
using wordhook::test::RecordFixture;

namespace {
// Builds the form in which the record stores its lists: {0, 1} becomes {"value":[0,1]}.
std::string ListText(const std::vector<int>& ids) {
    return nlohmann::json{{"value", ids}}.dump();
}
// Copies the range into a vector, so that its order can be compared as well as its contents.
std::vector<int> Walk() {
    std::vector<int> out;
    for (int id : PlayerRecord::CurrentBingoIds()) out.push_back(id);
    return out;
}
}  // namespace

TEST_F(RecordFixture, AFirstClearIsEvaluatedForLinesBlockAndUnlock) {
    struct Case {
        const char* name;
        std::vector<int> cleared;
        int unlockedBefore;
        int stage;
        int lines;
        std::vector<int> ids;  // distinct, in first-seen order
        int reward;
        bool unlock;
        int unlockedAfter;
    };
    // The centre cell lies on a row, a column and both diagonals, so clearing it last pays four
    // lines plus the block bonus.
    const int full = 4 * BINGO_LINE + COMPLETE_LEVEL;
    // In these rows a bingo raises the unlocked block by one when the stage's block is not below
    // it. Stage 29 is in block 3, yet 0 becomes 1, not 4; stage 2 is in block 0, so an unlocked
    // block of 2 stays. Only lines through the new cell count: with 0, 1, 2 and 3 cleared, stage 6
    // completes column 0, 3, 6 and the old row pays nothing.
    const std::vector<Case> cases = {
        {"an empty block", {}, 0, 0, 0, {}, 0, false, 0},
        {"the first row", {0, 1}, 0, 2, 1, {0, 1, 2}, BINGO_LINE, true, 1},
        {"a column through an edge cell, no diagonal",
         {0, 6},
         0,
         3,
         1,
         {0, 3, 6},
         BINGO_LINE,
         true,
         1},
        {"a diagonal through a corner", {4, 8}, 0, 0, 1, {0, 4, 8}, BINGO_LINE, true, 1},
        {"the centre completes four lines and the block",
         {9, 10, 11, 12, 14, 15, 16, 17},
         1,
         13,
         4,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         full,
         true,
         2},
        {"a bingo in an older block pays but unlocks nothing",
         {0, 1},
         2,
         2,
         1,
         {0, 1, 2},
         BINGO_LINE,
         false,
         2},
        {"a bingo in the last block still unlocks",
         {45, 46},
         5,
         47,
         1,
         {0, 1, 2},
         BINGO_LINE,
         true,
         6},
        {"a bingo above the unlocked block raises it by one",
         {27, 28},
         0,
         29,
         1,
         {0, 1, 2},
         BINGO_LINE,
         true,
         1},
        {"lines completed earlier never count again",
         {0, 1, 2, 3},
         0,
         6,
         1,
         {0, 3, 6},
         BINGO_LINE,
         true,
         1},
        {"no line through the cell", {0, 1, 5}, 0, 8, 0, {}, 0, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        wh::PreferenceStore& s = Fresh();
        s.SetString("CLEAR_STAGE_LIST", ListText(c.cleared));
        s.SetInt("UNLOCKED_BLOCK", c.unlockedBefore);
        // A starting balance other than zero tells adding the reward apart from overwriting the
        // balance.
        s.SetInt("COIN", 7);
        // A leftover value: a clear without a line has to replace 99 with 0.
        PlayerRecord::PrevAddCoin = 99;
        ASSERT_TRUE(PlayerRecord::AddClearStage(c.stage));
        EXPECT_EQ(PlayerRecord::CurrentBingoNum(), c.lines);
        EXPECT_EQ(Walk(), c.ids);
        EXPECT_EQ(PlayerRecord::PrevAddCoin, c.reward) << "set also when the reward is 0";
        EXPECT_EQ(PlayerRecord::Coin(), 7 + c.reward);
        EXPECT_EQ(PlayerRecord::CurrentUnlockFlag(), c.unlock);
        EXPECT_EQ(PlayerRecord::UnlockedBlock(), c.unlockedAfter);
        // One flush holds the stage, the unlock and the coins together.
        EXPECT_EQ(s.GetInt("COIN"), 7 + c.reward);
        EXPECT_EQ(s.GetInt("UNLOCKED_BLOCK"), c.unlockedAfter);
        // Nothing is left pending, so AddClearStage has saved by itself.
        EXPECT_FALSE(s.Dirty());
    }
}

TEST_F(RecordFixture, BingoIdsKeepRepeatsWhileCurrentBingoIdsWalksThemOnce) {
    Store().SetString("CLEAR_STAGE_LIST", ListText({0, 1, 2, 3, 5, 6, 7, 8}));
    PlayerRecord::AddClearStage(4);
    // The nine cells of the full block come first, then three for each of the four lines, 21 in
    // all. The centre therefore appears five times.
    EXPECT_EQ(PlayerRecord::BingoIds().size(), 9u + 4 * 3);
    EXPECT_EQ(Walk(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    auto ids = PlayerRecord::CurrentBingoIds();  // worked out when walked, not when asked for
    // The range obtained above reads the shared ids, so the reset empties it too. Copy the ids if
    // they must outlast a reset.
    PlayerRecord::ResetBingoFlag();
    EXPECT_EQ(ids.begin(), ids.end());
    EXPECT_EQ(PlayerRecord::CurrentBingoNum(), 0);
    EXPECT_FALSE(PlayerRecord::CurrentUnlockFlag());
}

TEST_F(RecordFixture, ClearingAStageAgainResetsTheOutcomeAndPaysNothing) {
    Store().SetString("CLEAR_STAGE_LIST", ListText({0, 1}));
    ASSERT_TRUE(PlayerRecord::AddClearStage(2));
    int coin = PlayerRecord::Coin();
    // The repeat returns false but still clears the line count, ids and unlock flag of the first
    // clear.
    EXPECT_FALSE(PlayerRecord::AddClearStage(2));
    EXPECT_EQ(PlayerRecord::CurrentBingoNum(), 0);
    EXPECT_FALSE(PlayerRecord::CurrentUnlockFlag());
    EXPECT_TRUE(Walk().empty());
    EXPECT_EQ(PlayerRecord::Coin(), coin);
    EXPECT_EQ(PlayerRecord::PrevAddCoin, BINGO_LINE) << "the last reward stays unshown";
}

TEST_F(RecordFixture, CheckBingoAndCheckUnlockOnTheirOwn) {
    // Starts as true so that the check below proves CheckBingo wrote to it.
    bool complete = true;
    // In C++ -1 % 9 is -1, which is no valid cell, so negative stages have to be turned away
    // before any indexing.
    EXPECT_EQ(PlayerRecord::CheckBingo(-1, complete), 0);
    EXPECT_FALSE(complete);
    EXPECT_EQ(PlayerRecord::CheckBingo(INT_MIN, complete), 0);
    EXPECT_FALSE(PlayerRecord::CheckUnlock(5, false));
    EXPECT_EQ(PlayerRecord::UnlockedBlock(), 0);
    EXPECT_TRUE(PlayerRecord::CheckUnlock(5, true));
    EXPECT_EQ(Store().GetInt("UNLOCKED_BLOCK"), 1) << "outside a clear the setter saves";
    // Stage 5 is in block 0, and the call above raised the unlocked block to 1, so the same stage
    // unlocks nothing more.
    EXPECT_FALSE(PlayerRecord::CheckUnlock(5, true));

    std::array<bool, 9> flags{true, true, true};
    EXPECT_TRUE(PlayerRecord::IsBingo(flags, 0, 1, 2));
    EXPECT_FALSE(PlayerRecord::IsBingo(flags, 0, 3, 6));
    // IsBingo also records the three cells of a line it finds; the failed check for 0, 3, 6 adds
    // none.
    EXPECT_EQ(PlayerRecord::BingoIds(), (std::vector<int>{0, 1, 2}));
}

TEST(CoinValueSetting, RewardCoinsOfAPassageUseAClampedIndex) {
    CoinValueSetting s;
    s.stageSelectRewardButton = {30, 40, 50};
    // Passages count from 1, so passage 2 reads index 1, which is 40. Values outside 1 to 3 take
    // the nearest end. INT_MIN is included because subtracting 1 from it as an int would overflow.
    const std::pair<int, int> cases[] = {{1, 30}, {2, 40},  {3, 50},       {4, 50},      {1000, 50},
                                         {0, 30}, {-3, 30}, {INT_MIN, 30}, {INT_MAX, 50}};
    for (auto [passage, coins] : cases)
        EXPECT_EQ(s.RewardCoinsOfPassage(passage), coins) << passage;
    // With an empty list there is no end to clamp to, so the result has to be 0 without any
    // element being read.
    s.stageSelectRewardButton.clear();
    EXPECT_EQ(s.RewardCoinsOfPassage(1), 0);
}

TEST_F(RecordFixture, TheCoinAmountsComeFromTheSettingsRegistry) {
    auto coins = SettingManager::Instance()->Get<CoinValueSetting>();
    // Stops the test here when the registry has no such setting, since the lines below dereference
    // the result. The rewards expected by the other tests hold only while these amounts match the
    // fixture's constants.
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->bingoLine, BINGO_LINE);
    EXPECT_EQ(coins->completeLevel, COMPLETE_LEVEL);
    EXPECT_EQ(coins->stageSelectRewardButton, (std::vector<int>{30, 40, 50}));
}
