#include "play/GameScene.h"

namespace wordhook {

// The play scene is still empty: its controller, field and screens come next.
void BuildGameScene(wh::Scene&) {}

}  // namespace wordhook
