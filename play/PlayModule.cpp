#include "play/PlayModule.h"

#include "base/SceneManager.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Runtime.h"
#include "play/FontSetData.h"
#include "play/GameScene.h"
#include "play/ShapeTemplate.h"
#include "play/StageTemplates.h"
#include "progress/StageListData.h"

namespace wordhook::PlayModule {

void RegisterContent() {
    wh::AddContentValidator("hooks", [](const std::string& dir, wh::ContentErrors& errors) {
        std::vector<std::string> lines, hooks, stars;
        CheckHookAndStarContent(dir, lines, &hooks, &stars);
        // Lines read "file: field: reason"; files are named from the content folder, as elsewhere.
        for (auto l : lines) {
            if (l.rfind(dir + "/", 0) == 0) l.erase(0, dir.size() + 1);
            size_t a = l.find(": ");
            size_t b = a == std::string::npos ? a : l.find(": ", a + 2);
            if (b == std::string::npos)
                errors.Add("hooks", "(root)", l);
            else
                errors.Add(l.substr(0, a), l.substr(a + 2, b - a - 2), l.substr(b + 2));
        }
        return std::to_string(hooks.size()) + " hooks, " + std::to_string(stars.size()) + " stars";
    });
}

int Register(wh::Runtime& rt) {
    rt.RegisterScene(GAME_SCENE, GAME_SCENE_INDEX, BuildGameScene);
    if (!RegisterStageTemplates(rt, rt.Config().contentDir)) return 1;
    // Letters for every character the themes use, not only A–Z.
    std::string themes;
    if (auto stages = rt.LoadResource<StageListData>("StageListData")) {
        for (int id = 0; id < stages->StageCount(); ++id)
            if (const StageData* s = stages->GetStageData(id)) themes += s->theme;
        themes += stages->currentStageData.theme;
    }
    RegisterLetterTemplates(rt, themes);
    return 0;
}

}  // namespace wordhook::PlayModule
