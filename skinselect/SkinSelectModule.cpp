/*
 * Hands the runtime a scene builder and the template builders as callbacks; Register has one path
 * and returns 0 at the end of it.
 */
#include "skinselect/SkinSelectModule.h"

#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "skinselect/SkinSelectDriver.h"
#include "skinselect/SkinSelectScene.h"

namespace wordhook::SkinSelectModule {

void RegisterContent() {}

int Register(wh::Runtime& rt) {
    rt.RegisterScene(SKIN_SELECT_SCENE, SKIN_SELECT_SCENE_INDEX, BuildSkinSelectScene);
    RegisterSkinSelectTemplates(rt);
    SkinSelectDriver::Register();
    return 0;
}

}  // namespace wordhook::SkinSelectModule
