#pragma once
// The two values that cross from one scene to the other. Their storage lives here, below
// every scene folder, so the play and stage-select scenes never include each other; each
// controller offers its value under its own name (`GameManager::StageID`,
// `StageSelectManager::ClearedStageID`).
namespace wordhook {

struct SceneHandoff {
    /// The stage to play: block × 9 + cell; −1 when none is chosen.
    static inline int StageID = -1;
    /// The stage whose first clear the stage select celebrates, or −1.
    static inline int ClearedStageID = -1;
};

}  // namespace wordhook
