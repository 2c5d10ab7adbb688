#include "stageselect/StageSelectScene.h"

namespace wordhook {

// The stage-select scene is still empty: its controller and screens come next.
void BuildStageSelectScene(wh::Scene&) {}

}  // namespace wordhook
