#pragma once
// The stage-select scene's controller.
#include "base/SceneHandoff.h"

namespace wordhook {

class StageSelectManager {
  public:
    /// The stage whose first clear is to be celebrated, or −1; the play scene writes it on a
    /// first clear or skip. Kept in the scene hand-off, so the play scene needs no include of
    /// this folder.
    static inline int& ClearedStageID = SceneHandoff::ClearedStageID;
};

}  // namespace wordhook
