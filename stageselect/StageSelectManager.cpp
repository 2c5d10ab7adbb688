#include "stageselect/StageSelectManager.h"

#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"
#include "stageselect/StageBlockObject.h"

#include <algorithm>

namespace wordhook {

void StageSelectManager::Start() {
    skinData = Skins().skins.GetCurrentSkinData();
    if (skinData) skinData->Initialize();
    BuildBlocks();
    wh::UiSystem::ForceLayout();  // positions are known from here on
    int target = SceneHandoff::StageID < 0 ? PlayerRecord::UnlockedBlock()
                                           : SceneHandoff::StageID / StageBlockObject::BUTTON_COUNT;
    ScrollToBlock(std::clamp(target, 0, std::max(0, int(stageBlocks.size()) - 1)));
    PlayerRecord::ResetBingoFlag();
}

void StageSelectManager::BuildBlocks() {
    if (!stageList || !stageBlockTemplate || !stageBlockParent || !skinData) {
        wh::Log::Error("the stage select has no catalogue, panel template, list or skin");
        return;
    }
    wh::Runtime& rt = wh::Runtime::Get();
    wh::Object* parent = stageBlockParent->GetObject();
    for (size_t i = 0; i < stageList->stageBlocks.size(); ++i) {
        wh::Object* copy = rt.Instantiate(*stageBlockTemplate->GetObject(), parent);
        auto* block = copy ? copy->GetComponent<StageBlockObject>() : nullptr;
        if (!block) continue;
        copy->SetName(wh::ListName("stageBlocks", i));
        block->Initialize(this, int(i), stageList->stageBlocks[i], *skinData);
        stageBlocks.push_back(block->HandleAs<StageBlockObject>());
    }
    // The list is as tall as its panels.
    if (auto* grid = parent->GetComponent<wh::GridLayout>()) {
        wh::Vec2 size = stageBlockParent->SizeDelta();
        stageBlockParent->SetSizeDelta({size.x, grid->PreferredSize().y + grid->Padding().y});
    }
}

void StageSelectManager::ScrollToBlock(int block) {
    if (!scrollRect || block >= int(stageBlocks.size()) || !stageBlocks[block]) return;
    auto* panel = wh::RectTransform::Of(stageBlocks[block]->GetObject());
    scrollRect->SetVerticalNormalizedPosition(
        scrollRect->NormalizedPositionFor(panel, wh::ScrollRect::Align::Center));
}

void StageSelectManager::OnClickStageButton(int blockId, int buttonId) {
    ClearedStageID = -1;
    SceneHandoff::StageID = blockId * StageBlockObject::BUTTON_COUNT + buttonId;
    SceneManager::LoadScene(GAME_SCENE);
}

void StageSelectManager::OnDestroy() {
    // Gains this scene did not get to show are not shown again by a later counter.
    PlayerRecord::PrevAddCoin = 0;
    PlayerRecord::PrevAddStar = 0;
    SingletonComponent::OnDestroy();
}

}  // namespace wordhook
