#include "stageselect/StageSelectManager.h"

#include "counters/CoinCounter.h"
#include "counters/CoinParticle.h"

#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "ui/TweenUI.h"

#include <algorithm>

namespace wordhook {

void StageSelectManager::Start() {
    const SkinDataList& skins = skinDataList ? *skinDataList : Skins().skins;
    skinData = skins.GetCurrentSkinData();
    if (skinData) skinData->Initialize();
    int bingoNum = PlayerRecord::CurrentBingoNum();
    bool unlocked = PlayerRecord::CurrentUnlockFlag();
    BuildBlocks();
    wh::UiSystem::ForceLayout();  // positions are known from here on
    int target = SceneHandoff::StageID < 0 ? PlayerRecord::UnlockedBlock()
                                           : SceneHandoff::StageID / StageBlockObject::BUTTON_COUNT;
    targetBlock_ = std::clamp(target, 0, std::max(0, int(stageBlocks.size()) - 1));
    ScrollToBlock(targetBlock_);
    if (bingoNum > 0 && ClearedStageID >= 0) StartBingoSequence(targetBlock_);
    if (unlocked) {
        ScrollBlockToTop(targetBlock_);
        PlayUnlock();
    }
    if (PlayerRecord::PrevAddStar > 0 && ClearedStageID >= 0) StartClearedStarFlight(targetBlock_);
    bool badge = UpdateNewSkinBadge();
    StartTutorial(badge);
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
        if (block) {
            copy->SetName(wh::ListName("stageBlocks", i));
            block->Initialize(this, int(i), stageList->stageBlocks[i], *skinData);
        } else {
            wh::Log::Error("the stage select could not copy the panel of block {}", i);
        }
        // An empty place keeps every later panel and passage at its block's index.
        stageBlocks.push_back(block ? block->HandleAs<StageBlockObject>()
                                    : wh::Handle<StageBlockObject>{});
        if (i + 1 < stageList->stageBlocks.size()) BuildPassage(int(i) + 1);
    }
    StackList();
}

// Passage k, between panels k − 1 and k, shows whether block k is open.
void StageSelectManager::BuildPassage(int passage) {
    if (!stageBlockLockTemplate) {
        stageBlockLocks.emplace_back();
        return;
    }
    wh::Object* copy = wh::Runtime::Get().Instantiate(*stageBlockLockTemplate->GetObject(),
                                                      stageBlockParent->GetObject());
    auto* lock = copy ? copy->GetComponent<StageBlockLockObject>() : nullptr;
    if (!lock) {
        stageBlockLocks.emplace_back();  // passage k stays at index k − 1
        return;
    }
    copy->SetName(wh::ListName("stageBlockLocks", size_t(passage - 1)));
    lock->Initialize(passage, PlayerRecord::UnlockedBlock() < passage, *skinData);
    stageBlockLocks.push_back(lock->HandleAs<StageBlockLockObject>());
}

// Panels and passages one under the other, each as tall as it is; the list as tall as all.
void StageSelectManager::StackList() {
    wh::Object* parent = stageBlockParent->GetObject();
    float y = listTop;
    for (size_t k = 0; k < parent->ChildCount(); ++k) {
        wh::Object* child = parent->Child(k);
        auto* rect = wh::RectTransform::Of(child);
        if (!child->Live() || !child->ActiveSelf() || !rect) continue;
        wh::Vec2 size = rect->SizeDelta();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -y});
        y += size.y + listGap;
    }
    stageBlockParent->SetSizeDelta({stageBlockParent->SizeDelta().x, y - listGap + listTop});
}

void StageSelectManager::ScrollToBlock(int block) {
    if (!scrollRect || block >= int(stageBlocks.size()) || !stageBlocks[block]) return;
    auto* panel = wh::RectTransform::Of(stageBlocks[block]->GetObject());
    scrollRect->SetVerticalNormalizedPosition(
        scrollRect->NormalizedPositionFor(panel, wh::ScrollRect::Align::Center));
}

void StageSelectManager::StartClearedStarFlight(int block) {
    if (block >= int(stageBlocks.size()) || !stageBlocks[block]) return;
    const auto& buttons = stageBlocks[block]->GetStageButtons();
    const auto& button = buttons[size_t(ClearedStageID % StageBlockObject::BUTTON_COUNT)];
    if (button) OnAddStar(button->GetObject());
}

// The new lines blink from the cleared button outwards, and their coins fly from it.
void StageSelectManager::StartBingoSequence(int block) {
    if (block >= int(stageBlocks.size()) || !stageBlocks[block]) return;
    // The outcome is emptied at the end of the set-up, so its cells are taken now.
    std::vector<int> cells;
    for (int cell : PlayerRecord::CurrentBingoIds()) cells.push_back(cell);
    StartCoroutine(BingoSequence(stageBlocks[block], std::move(cells)));
}

wh::Task StageSelectManager::BingoSequence(wh::Handle<StageBlockObject> panel,
                                           std::vector<int> cells) {
    panel->PlayBingoAnimation(cells, ClearedStageID);
    int cleared = ClearedStageID % StageBlockObject::BUTTON_COUNT;
    co_await wh::WaitForSeconds(BINGO_COIN_DELAY);
    if (!panel) co_return;
    const auto& button = panel->GetStageButtons()[size_t(cleared)];
    if (button) OnAddCoin(button->GetObject());
}

// After an unlock the cleared block's panel goes to the top, so the passage and the block
// it opens come into view below it. The header lies over the top of the view: the panel's
// top goes where the first panel's top sits with the list scrolled to its top.
void StageSelectManager::ScrollBlockToTop(int block) {
    if (!scrollRect || block >= int(stageBlocks.size()) || !stageBlocks[block] || !stageBlocks[0])
        return;
    auto* panel = wh::RectTransform::Of(stageBlocks[block]->GetObject());
    auto* first = wh::RectTransform::Of(stageBlocks[0]->GetObject());
    float top = scrollRect->NormalizedPositionFor(panel, wh::ScrollRect::Align::Top);
    float firstTop = scrollRect->NormalizedPositionFor(first, wh::ScrollRect::Align::Top);
    scrollRect->SetVerticalNormalizedPosition(std::clamp(top + 1 - firstTop, 0.0f, 1.0f));
}

// The passage into the block just unlocked drops its lock; the block's buttons open one by
// one. An unlock reported for the last block finds neither and only scrolled.
void StageSelectManager::PlayUnlock() {
    int unlocked = PlayerRecord::UnlockedBlock();
    int passage = unlocked - 1;
    if (passage >= 0 && passage < int(stageBlockLocks.size()) && stageBlockLocks[passage])
        stageBlockLocks[passage]->PlayUnlockAnimation();
    if (unlocked >= 0 && unlocked < int(stageBlocks.size()) && stageBlocks[unlocked])
        stageBlocks[unlocked]->PlayUnlockAnimation(UNLOCK_OPEN_DELAY);
}

wh::Vec3 StageSelectManager::WorldPointOf(const wh::Object* o) {
    if (!o) return {};
    auto* rect = wh::RectTransform::Of(o);
    auto* canvas = o->GetComponentInParent<wh::Canvas>();
    if (rect && canvas) return canvas->ScreenToWorld(rect->ScreenCenter());
    return o->WorldPosition();
}

void StageSelectManager::OnAddCoin(wh::Object* root) {
    StartCoroutine(CoinFlight(WorldPointOf(root)));
    UpdateNewSkinBadge();
}

void StageSelectManager::OnAddStar(wh::Object* root) {
    StartCoroutine(StarFlight(WorldPointOf(root)));
}

wh::Task StageSelectManager::CoinFlight(wh::Vec3 from) {
    // However large the gain, only a handful of coins fly; the counter counts all of it.
    int n = std::min(PlayerRecord::PrevAddCoin, coinParticleMax);
    if (coinParticle)
        coinParticle->PlayCoinParticle(n, from, WorldPointOf(coinParticleTarget.Get()));
    co_await wh::WaitForSeconds(1.0f);
    if (coinCounter) coinCounter->UpdateCoinTextWithAnimation();
}

wh::Task StageSelectManager::StarFlight(wh::Vec3 from) {
    co_await wh::WaitForSeconds(0.5f);
    int n = std::min(PlayerRecord::PrevAddStar, coinParticleMax);
    if (coinParticle)
        coinParticle->PlayStarParticle(n, from, WorldPointOf(starParticleTarget.Get()));
    co_await wh::WaitForSeconds(1.0f);
    if (coinCounter) coinCounter->UpdateStarTextWithAnimation();
}

void StageSelectManager::OnClickStageButton(int blockId, int buttonId) {
    ClearedStageID = -1;
    SceneHandoff::StageID = blockId * StageBlockObject::BUTTON_COUNT + buttonId;
    SceneManager::LoadScene(GAME_SCENE);
}

void StageSelectManager::OnPressSkinSelect() {
    SceneManager::LoadScene(SKIN_SELECT_SCENE);
}

bool StageSelectManager::UpdateNewSkinBadge() {
    const SkinCatalogues& shipped = Skins();
    const SkinDataList& skins = skinDataList ? *skinDataList : shipped.skins;
    const FontSkinDataList& fonts = fontSkinDataList ? *fontSkinDataList : shipped.fontSkins;
    const FontSkinDataList& decals = decalDataList ? *decalDataList : shipped.decals;
    bool badge = skins.HasNewItem() || fonts.HasNewItem() || decals.HasNewItem();
    if (newSkinObject) newSkinObject->SetActive(badge);
    if (newSkinTween) {
        if (badge)
            newSkinTween->Play();
        else
            newSkinTween->Pause();
    }
    return badge;
}

void StageSelectManager::OnDestroy() {
    // Gains this scene did not get to show are not shown again by a later counter.
    PlayerRecord::PrevAddCoin = 0;
    PlayerRecord::PrevAddStar = 0;
    // A scene left during a lesson (a stage pressed through a cut-out) must not leave the
    // next scene with its clock stopped.
    if (lesson_ != 0) wh::Runtime::Get().SetTimeScale(1);
    lesson_ = 0;
    SingletonComponent::OnDestroy();
}

}  // namespace wordhook
