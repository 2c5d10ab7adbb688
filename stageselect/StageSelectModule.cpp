/*
 * Hands the runtime the stage-select scene's builder and templates, then registers the scene's
 * driver.
 */
#include "stageselect/StageSelectModule.h"

#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "stageselect/StageSelectDriver.h"
#include "stageselect/StageSelectScene.h"

namespace wordhook::StageSelectModule {

void RegisterContent() {}

int Register(wh::Runtime& rt) {
    rt.RegisterScene(STAGE_SELECT_SCENE, STAGE_SELECT_SCENE_INDEX, BuildStageSelectScene);
    // With these registered, BuildStageSelectScene finds "stageBlockTemplate" present and skips
    // registering them itself.
    RegisterStageSelectTemplates(rt);
    StageSelectDriver::Register();
    return 0;
}

}  // namespace wordhook::StageSelectModule
