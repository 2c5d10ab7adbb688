/*
 * Forwards both registration calls to the skin content functions; Register reports success
 * unconditionally.
 */
#include "skins/SkinsModule.h"

#include "skins/SkinContent.h"

namespace wordhook::SkinsModule {

void RegisterContent() {
    RegisterSkinContent();
}

int Register(wh::Runtime& rt) {
    RegisterSkinTemplates(rt);
    return 0;
}

}  // namespace wordhook::SkinsModule
