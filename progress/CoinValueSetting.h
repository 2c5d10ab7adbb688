#pragma once
// Every coin amount of the game, authored in settings.json and found through the
// settings registry each time an amount is needed.
#include "base/DataRecord.h"

#include <vector>

namespace wordhook {

struct CoinValueSetting : DataRecord {
    int bingoLine = 0;                         ///< coins per bingo line of a first clear
    int completeLevel = 0;                     ///< bonus when a clear completes its block
    int stageSelectFreeButton = 0;             ///< free coins at an open block passage
    std::vector<int> stageSelectRewardButton;  ///< reward coins by passage (k pays k − 1)
    int skinSelectDialog = 0;                  ///< the skin shop's rewarded offer

    /// Reward coins of passage k: element k − 1, the index clamped to the array; 0 when empty.
    int RewardCoinsOfPassage(int passage) const;
};

}  // namespace wordhook
