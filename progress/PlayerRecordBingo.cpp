// The clear evaluation of PlayerRecord: bingo lines, the block completion bonus and the
// unlock of the next block.
#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "progress/CoinValueSetting.h"
#include "progress/PlayerRecord.h"

#include <algorithm>
#include <cstdint>

namespace wordhook {

// Passage 1 takes the first amount, and numbers outside the table are clamped: with three amounts,
// passage 0 gets the first and passage 5 the third. Subtracting in 64 bits keeps the lowest int
// from overflowing.
int CoinValueSetting::RewardCoinsOfPassage(int passage) const {
    if (stageSelectRewardButton.empty()) return 0;
    int64_t i =
        std::clamp<int64_t>(int64_t(passage) - 1, 0, int64_t(stageSelectRewardButton.size()) - 1);
    return stageSelectRewardButton[size_t(i)];
}

// CheckBingo and IsBingo only append to bingoIds, so the cells of an earlier evaluation stay in
// the list until this runs.
void PlayerRecord::ResetBingoFlag() {
    currentBingoNum = 0;
    currentUnlockFlag = false;
    bingoIds.clear();
}

bool PlayerRecord::IsBingo(const std::array<bool, 9>& flags, int i0, int i1, int i2) {
    if (!(flags[size_t(i0)] && flags[size_t(i1)] && flags[size_t(i2)])) return false;
    bingoIds.insert(bingoIds.end(), {i0, i1, i2});
    return true;
}

// The stage must already be in the cleared list, or its own lines do not count. Stage 13 is cell 4
// of the block starting at 9, so its row 3-4-5, its column 1-4-7 and both diagonals are tested.
int PlayerRecord::CheckBingo(int stageId, bool& complete) {
    complete = false;
    if (stageId < 0) return 0;
    // 64-bit sums: the last block below INT_MAX would otherwise run past the int range.
    int64_t blockStart = int64_t(stageId / 9) * 9;
    std::array<bool, 9> flags{};
    bool all = true;
    for (int i = 0; i < 9; ++i) {
        int64_t id = blockStart + i;
        // The last block starts at 2147483646, so only its cells 0 and 1 are int ids; the test
        // stops the cast from wrapping for the others.
        flags[size_t(i)] = id <= INT32_MAX && IsClearedStage(int(id));
        all = all && flags[size_t(i)];
    }
    if (all) {
        // A full block lists its cells first, so the distinct walk gives 0 to 8 in order. The
        // returned line count does not include this bonus.
        for (int i = 0; i < 9; ++i) bingoIds.push_back(i);
        complete = true;
    }
    int c = stageId % 9;
    int r = (c / 3) * 3;
    int k = c - r;
    int count = int(IsBingo(flags, r, r + 1, r + 2));
    count += int(IsBingo(flags, k, k + 3, k + 6));
    if (c == 0 || c == 4 || c == 8) count += int(IsBingo(flags, 0, 4, 8));
    if (c == 2 || c == 4 || c == 6) count += int(IsBingo(flags, 2, 4, 6));
    return count;
}

bool PlayerRecord::CheckUnlock(int stageId, bool isBingo) {
    if (!isBingo) return false;
    // With UnlockedBlock at 2, a bingo in stage 18 (block 2) raises it to 3; a second bingo there
    // then fails this test, so a block unlocks its successor once.
    if (stageId / 9 < UnlockedBlock()) return false;
    SetUnlockedBlock(SaturatingAdd(UnlockedBlock(), 1));
    return true;
}

// Steps 1–3 of the evaluation; returns the reward, which the caller adds and saves.
int PlayerRecord::EvaluateClear(int stageId) {
    bool complete = false;
    currentBingoNum = CheckBingo(stageId, complete);
    currentUnlockFlag = CheckUnlock(stageId, currentBingoNum > 0);
    auto* settings = SettingManager::Instance();
    auto coins = settings ? settings->Get<CoinValueSetting>() : nullptr;
    // The bingo count and the unlock are already settled here, so missing settings cost only the
    // coins.
    if (!coins) {
        wh::Log::Error(
            "player record: no CoinValueSetting in the settings; the clear pays nothing");
        return 0;
    }
    int64_t reward =
        int64_t(coins->bingoLine) * currentBingoNum + (complete ? coins->completeLevel : 0);
    return SaturatingAdd(0, reward);
}

// ------------------------------------------------------------------ CurrentBingoIds

int PlayerRecord::BingoIdRange::Iterator::operator*() const {
    return bingoIds[i_];
}

bool PlayerRecord::BingoIdRange::Iterator::AtEnd() const {
    return end_ || i_ >= bingoIds.size();
}

// Moves past values that appeared earlier in the list.
void PlayerRecord::BingoIdRange::Iterator::SkipSeen() {
    // The list 3, 4, 5, 1, 4, 7 is walked as 3, 4, 5, 1, 7.
    while (i_ < bingoIds.size() &&
           std::find(bingoIds.begin(), bingoIds.begin() + std::ptrdiff_t(i_), bingoIds[i_]) !=
               bingoIds.begin() + std::ptrdiff_t(i_))
        ++i_;
}

PlayerRecord::BingoIdRange::Iterator& PlayerRecord::BingoIdRange::Iterator::operator++() {
    ++i_;
    SkipSeen();
    return *this;
}

bool PlayerRecord::BingoIdRange::Iterator::operator==(const Iterator& o) const {
    // The end iterator also has index 0, so comparing indexes alone would make a fresh begin()
    // equal to end() and hide every cell.
    if (AtEnd() || o.AtEnd()) return AtEnd() == o.AtEnd();
    return i_ == o.i_;
}

PlayerRecord::BingoIdRange::Iterator PlayerRecord::BingoIdRange::begin() const {
    Iterator it(0, false);
    it.SkipSeen();
    return it;
}

PlayerRecord::BingoIdRange::Iterator PlayerRecord::BingoIdRange::end() const {
    return Iterator(0, true);
}

}  // namespace wordhook
