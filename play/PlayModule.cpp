#include "play/PlayModule.h"

#include "base/SceneManager.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "play/FontSetData.h"
#include "play/GameScene.h"
#include "play/PlayDriver.h"
#include "play/ShapeTemplate.h"
#include "play/StageTemplates.h"
#include "progress/StageListData.h"

namespace wordhook::PlayModule {

void RegisterContent() {
    // A theme's characters get panels only where the letter font has them.
    StageListData::SetLetterRule(HasLetterGlyph);
    wh::AddContentValidator("hooks", [](const std::string& dir, wh::ContentErrors& errors) {
        auto hooks = CachedShapeTemplates(dir, ShapeTemplate::Kind::Hook, &errors);
        auto stars = CachedShapeTemplates(dir, ShapeTemplate::Kind::Star, &errors);
        return std::to_string(hooks->size()) + " hooks, " + std::to_string(stars->size()) +
               " stars";
    });
}

int Register(wh::Runtime& rt) {
    rt.RegisterScene(GAME_SCENE, GAME_SCENE_INDEX, BuildGameScene);
    if (!RegisterStageTemplates(rt, rt.Config().contentDir)) return 1;
    // Letters for every letter the themes use, not only A–Z, as the play scene shows them.
    std::vector<std::string> themes;
    if (auto stages = rt.LoadResource<StageListData>("StageListData")) {
        for (int id = 0; id < stages->StageCount(); ++id)
            if (const StageData* s = stages->GetStageData(id)) themes.push_back(s->theme);
        themes.push_back(stages->currentStageData.theme);
    }
    RegisterLetterTemplates(rt, themes, wh::DeviceLanguage());
    PlayDriver::Register();
    return 0;
}

}  // namespace wordhook::PlayModule
