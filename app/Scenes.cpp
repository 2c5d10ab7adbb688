#include "app/Scenes.h"

#include "analytics/AnalyticsManager.h"

namespace wordhook {

void RegisterScenes(wh::Runtime& rt) {
    // The start-up scene is the first of the list and is never loaded by name.
    // Until the start-up scene is built, the plain logo scene sets analytics up.
    rt.RegisterScene("Logo", 0, [](wh::Scene&) { AnalyticsManager::Initialize(); });
    rt.RegisterScene("GameScene", 1, [](wh::Scene&) {});
    rt.RegisterScene("StageSelectScene", 2, [](wh::Scene&) {});
    rt.RegisterScene("SkinSelectScene", 3, [](wh::Scene&) {});
}

}  // namespace wordhook
