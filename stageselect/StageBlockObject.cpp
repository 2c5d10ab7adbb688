/*
 * Fills one panel of nine stage buttons and passes calls between them and the manager. Initialize
 * reads the player's record once, so a later change shows through the animations or another
 * Initialize. Presses travel up with the block index added; bingo and unlock animations travel
 * down, staggered per button.
 */
#include "stageselect/StageBlockObject.h"

#include "engine/ui/Text.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"
#include "skins/SkinData.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace wordhook {

void StageBlockObject::Initialize(StageSelectManager* owner, int blockId, const StageBlock& block,
                                  const SkinData& skinData) {
    manager = owner;
    id = blockId;
    // Blocks up to and including UnlockedBlock are playable: with 2, blocks 0 to 2 open and block
    // 3 is locked.
    bool locked = PlayerRecord::UnlockedBlock() < id;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (!stageButtons[i]) continue;
        const StageData* stage = block.GetStageData(i);
        // The record counts stages across all blocks: block 2, cell 4 is stage 22.
        int s = id * BUTTON_COUNT + i;
        stageButtons[i]->Initialize(this, i, stage ? stage->theme : std::string(),
                                    PlayerRecord::IsClearedStage(s), locked,
                                    PlayerRecord::IsStarEarnedStage(s), skinData);
    }
    if (stageText) stageText->SetText("LEVEL" + std::to_string(id + 1));
    skinData.stageSelectBlock.Apply(bgImage.Get(), frameImage.Get(), stageText.Get());
}

void StageBlockObject::OnClickStageButton(int buttonId) {
    if (manager) manager->OnClickStageButton(id, buttonId);
}

double StageBlockObject::BingoDelay(int cell, int center) {
    // Stage 22 becomes cell 4, the middle; cell 0 is then one row and one column away and waits
    // 0.05 s.
    int c = center % BUTTON_COUNT;
    int columns = std::abs(cell % 3 - c % 3);
    int rows = std::abs(cell / 3 - c / 3);
    return std::max(columns, rows) * BINGO_STEP_SECONDS;
}

void StageBlockObject::PlayBingoAnimation(const std::vector<int>& buttonIds, int center) {
    for (int a : buttonIds) {
        if (a < 0 || a >= BUTTON_COUNT || !stageButtons[size_t(a)]) continue;
        bool star = PlayerRecord::IsStarEarnedStage(a + id * BUTTON_COUNT);
        stageButtons[size_t(a)]->PlayBingoAnimation(BingoDelay(a, center), star);
    }
}

void StageBlockObject::PlayUnlockAnimation(double interval) {
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (stageButtons[size_t(i)])
            // The block's opening is heard once, with its first button.
            stageButtons[size_t(i)]->PlayOpenAnimation(interval + i * OPEN_STEP_SECONDS, i == 0);
}

}  // namespace wordhook
