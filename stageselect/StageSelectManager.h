#pragma once
// The stage-select scene's controller: builds one block panel per block of the stage
// catalogue under the scrolling list, centres the block of the stage played last, and starts
// a stage when one of its buttons is pressed.
#include "base/SceneHandoff.h"
#include "base/SingletonComponent.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace wh {
class Object;
class RectTransform;
class ScrollRect;
}  // namespace wh

namespace wordhook {

class SkinData;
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
    wh::Handle<StageBlockObject> stageBlockTemplate;  ///< copied once per block
    wh::Handle<wh::RectTransform> stageBlockParent;   ///< the scrolling content
    wh::Handle<wh::ScrollRect> scrollRect;

    // State.
    const SkinData* skinData = nullptr;
    std::vector<wh::Handle<StageBlockObject>> stageBlocks;  ///< index = block index

    /// A stage button's press: no clear to celebrate any more, the stage is handed to the play
    /// scene, and "GameScene" loads.
    void OnClickStageButton(int blockId, int buttonId);

    void Start() override;
    void OnDestroy() override;

  private:
    void BuildBlocks();
    void ScrollToBlock(int block);
};

}  // namespace wordhook
