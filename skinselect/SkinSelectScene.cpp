#include "skinselect/SkinSelectScene.h"

namespace wordhook {

// The skin-select scene is still empty: its controller and screens come next.
void BuildSkinSelectScene(wh::Scene&) {}

}  // namespace wordhook
