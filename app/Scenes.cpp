#include "app/Scenes.h"

#include "analytics/AnalyticsManager.h"
#include "progress/PlayerRecord.h"

namespace wordhook {

void RegisterScenes(wh::Runtime& rt) {
    // The start-up scene is the first of the list and is never loaded by name.
    // Until the start-up sequence exists, the logo scene sets analytics up and loads the
    // player record.
    rt.RegisterScene("Logo", 0, [](wh::Scene&) {
        AnalyticsManager::Initialize();
        PlayerRecord::Initialize();
    });
    rt.RegisterScene("GameScene", 1, [](wh::Scene&) {});
    rt.RegisterScene("StageSelectScene", 2, [](wh::Scene&) {});
    rt.RegisterScene("SkinSelectScene", 3, [](wh::Scene&) {});
}

}  // namespace wordhook
