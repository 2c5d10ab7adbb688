#include "app/Scenes.h"

#include "analytics/AnalyticsManager.h"
#include "app/LogoPlaceholder.h"
#include "progress/PlayerRecord.h"

namespace wordhook {

void RegisterScenes(wh::Runtime& rt) {
    // The start-up scene is the first of the list and is never loaded by name.
    // Until the start-up sequence exists, the logo scene sets analytics up, loads the player
    // record and shows a placeholder picture.
    rt.RegisterScene("Logo", 0, [](wh::Scene& s) {
        AnalyticsManager::Initialize();
        PlayerRecord::Initialize();
        BuildLogoPlaceholder(s);
    });
    rt.RegisterScene("GameScene", 1, [](wh::Scene&) {});
    rt.RegisterScene("StageSelectScene", 2, [](wh::Scene&) {});
    rt.RegisterScene("SkinSelectScene", 3, [](wh::Scene&) {});
}

}  // namespace wordhook
