#pragma once
// The stage-select scene's controller: builds one block panel per block of the stage
// catalogue under the scrolling list, centres the block of the stage played last, and starts
// a stage when one of its buttons is pressed. The header counts the coins and stars gained
// since they were last shown; a first clear's star flies from its button to the header.
#include "base/SceneHandoff.h"
#include "base/SingletonComponent.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace wh {
class Object;
class RectTransform;
class ScrollRect;
}  // namespace wh

namespace wordhook {

class CoinCounter;
class CoinParticle;
class SkinData;
class StageBlockLockObject;
class StageBlockObject;
struct StageListData;

class StageSelectManager : public SingletonComponent<StageSelectManager> {
  public:
    /// The stage whose first clear is to be celebrated, or −1; the play scene writes it on a
    /// first clear or skip. Kept in the scene hand-off, so the play scene needs no include of
    /// this folder.
    static inline int& ClearedStageID = SceneHandoff::ClearedStageID;

    // Authored.
    std::shared_ptr<const StageListData> stageList;
    wh::Handle<StageBlockObject> stageBlockTemplate;          ///< copied once per block
    wh::Handle<StageBlockLockObject> stageBlockLockTemplate;  ///< copied between two blocks
    wh::Handle<wh::RectTransform> stageBlockParent;           ///< the scrolling content
    wh::Handle<wh::ScrollRect> scrollRect;
    wh::Handle<CoinCounter> coinCounter;
    wh::Handle<CoinParticle> coinParticle;
    wh::Handle<wh::Object> coinParticleTarget;  ///< where flying coins end (the coin icon)
    wh::Handle<wh::Object> starParticleTarget;  ///< where flying stars end (the star icon)
    int coinParticleMax = 20;                   ///< most sprites in one flight
    float listTop = 0;                          ///< room above the first panel, pixels
    float listGap = 0;                          ///< between a panel and a passage, pixels

    // State.
    const SkinData* skinData = nullptr;
    std::vector<wh::Handle<StageBlockObject>> stageBlocks;          ///< index = block index
    std::vector<wh::Handle<StageBlockLockObject>> stageBlockLocks;  ///< index = passage − 1

    /// A stage button's press: no clear to celebrate any more, the stage is handed to the play
    /// scene, and "GameScene" loads.
    void OnClickStageButton(int blockId, int buttonId);

    /// Coins fly from `root` to the header (at most coinParticleMax of them) and the header
    /// counts the whole unshown gain 1 s later.
    void OnAddCoin(wh::Object* root);
    /// After 0.5 s stars fly from `root` to the header; it counts them 1 s later.
    void OnAddStar(wh::Object* root);
    /// Seconds from the start of a bingo's blink to its coins setting off.
    static constexpr double BINGO_COIN_DELAY = 0.5;
    /// Seconds from the set-up to the first button of a newly unlocked block opening.
    static constexpr double UNLOCK_OPEN_DELAY = 3.0;

    /// The world point under a UI element (through its canvas) or a world object's position.
    static wh::Vec3 WorldPointOf(const wh::Object* o);

    void Start() override;
    void OnDestroy() override;

  private:
    void BuildBlocks();
    void BuildPassage(int passage);
    void StackList();
    // Drops the lock of the passage into the newly opened block and brings its coins in.
    void PlayPassageUnlock();
    void ScrollToBlock(int block);
    void StartClearedStarFlight(int block);
    void StartBingoSequence(int block);
    void OpenUnlockedBlock(int block);
    wh::Task BingoSequence(wh::Handle<StageBlockObject> panel, std::vector<int> cells);
    wh::Task CoinFlight(wh::Vec3 from);
    wh::Task StarFlight(wh::Vec3 from);
};

}  // namespace wordhook
