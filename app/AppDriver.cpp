/*
 * Lets driver scripts look at the scene handoff and the current skins, and jump into a stage.
 * Register hooks the functions up; the sections only read shared state, while the play command
 * checks its stage, writes it to GameManager and then asks for the scene.
 */
#include "app/AppDriver.h"

#include "app/InitializeManager.h"
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "play/GameManager.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"

#include <fmt/format.h>

namespace wordhook::AppDriver {
namespace {
using json = nlohmann::json;

json Handoff() {
    return {{"StageID", SceneHandoff::StageID}, {"ClearedStageID", SceneHandoff::ClearedStageID}};
}

json SkinSection() {
    const SkinCatalogues& c = Skins();
    const SkinData* skin = c.skins.GetCurrentSkinData();
    const FontSkinData* font = c.fontSkins.GetCurrentData();
    const FontSkinData* decal = c.decals.GetCurrentData();
    // A catalogue with no current entry shows as null, so the three keys are always present.
    return {{"skin", skin ? json(skin->name) : json(nullptr)},
            {"fontSkin", font ? json(font->name) : json(nullptr)},
            {"decal", decal ? json(decal->name) : json(nullptr)}};
}

void PlayCommand(const json& cmd) {
    int64_t stage = wh::Driver::Integer(cmd, "stage");
    if (!InitializeManager::HasStarted())
        throw wh::DriverError("play needs the start-up scene's set-up: step a frame first");
    auto& rt = wh::Runtime::Get();
    auto stages = rt.LoadResource<StageListData>("StageListData");
    // Without a catalogue the count is 0, so only -1 gets through.
    int count = stages ? stages->StageCount() : 0;
    // Checked while still 64 bits wide, before the narrowing to int. With 18 stages, 17 passes and
    // 18 is refused.
    if (stage != -1 && (stage < 0 || stage >= count))
        throw wh::DriverError(
            fmt::format("no stage {}: the catalogue has stages 0 to {} (or -1)", stage, count - 1));
    // Set before the load is requested, so the new scene finds its stage.
    GameManager::StageID = int(stage);
    SceneManager::LoadScene(GAME_SCENE);
}
}  // namespace

void Register() {
    wh::Driver::AddStateSection("handoff", Handoff);
    wh::Driver::AddStateSection("skin", SkinSection);
    wh::Driver::AddCommand("play", PlayCommand);
}

}  // namespace wordhook::AppDriver
