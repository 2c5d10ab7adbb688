/*
 * Puts a skin on screen, instantiating the background first so that its own skin components
 * already exist when FindAll gathers the targets for SetSkin.
 */
#include "skins/SkinData.h"

#include "engine/core/Runtime.h"
#include "skins/SkinEffectObject.h"

namespace wordhook {

wh::Object* SkinData::Initialize() const {
    auto& rt = wh::Runtime::Get();
    wh::Object* bg = rt.Instantiate(bgObject);
    std::vector<SkinEffectObject*> targets;
    rt.FindAll(targets);
    for (SkinEffectObject* t : targets) t->SetSkin(*this);
    return bg;
}

}  // namespace wordhook
