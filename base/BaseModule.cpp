/*
 * Forwards the base layer's two joining steps to SettingManager; its registration step returns 0
 * every time.
 */
#include "base/BaseModule.h"

#include "base/SettingManager.h"

namespace wordhook::BaseModule {

void RegisterContent() {
    SettingManager::AddContentValidator();
}

int Register(wh::Runtime& rt) {
    SettingManager::RegisterResource(rt);
    return 0;
}

}  // namespace wordhook::BaseModule
