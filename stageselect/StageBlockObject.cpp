#include "stageselect/StageBlockObject.h"

#include "engine/ui/Text.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"
#include "skins/SkinData.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"

#include <string>

namespace wordhook {

void StageBlockObject::Initialize(StageSelectManager* owner, int blockId, const StageBlock& block,
                                  const SkinData& skinData) {
    manager = owner;
    id = blockId;
    bool locked = PlayerRecord::UnlockedBlock() < id;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (!stageButtons[i]) continue;
        const StageData* stage = block.GetStageData(i);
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

}  // namespace wordhook
