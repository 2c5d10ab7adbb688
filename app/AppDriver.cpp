/*
 * Adds three state sections and two commands to the engine's driver. The sections only read state,
 * and the skin and render ones give null for what is not there. The commands act on the running
 * game or write a picture, and refuse a request they cannot meet by throwing wh::DriverError with
 * a text that says why. Register has to run before the driver knows of them.
 */
#include "app/AppDriver.h"

#include "app/InitializeManager.h"
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/render/RenderSystem.h"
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
    int count = stages ? stages->StageCount() : 0;
    // The range is checked on the 64-bit value, before the cast to int could cut it down. With 90
    // stages 0 to 89 pass; without a catalogue the count is 0 and only -1 is accepted.
    if (stage != -1 && (stage < 0 || stage >= count))
        throw wh::DriverError(
            fmt::format("no stage {}: the catalogue has stages 0 to {} (or -1)", stage, count - 1));
    // Set before the scene is asked for, so that the stage is in place whenever the scene starts.
    GameManager::StageID = int(stage);
    SceneManager::LoadScene(GAME_SCENE);
}

void ScreenshotCommand(const json& cmd) {
    std::string path = wh::Driver::String(cmd, "path");
    // Exists is tested first, so that Get is not called without a render system.
    if (!wh::RenderSystem::Exists() || !wh::RenderSystem::Get().DrawsPixels())
        throw wh::DriverError("screenshot needs --render gl");
    auto& r = wh::RenderSystem::Get();
    if (!r.DrewLastFrame()) {  // nothing drawn yet (no frame stepped): draw the current state
        // The capture has to be asked for before the frame it concerns is rendered.
        r.CaptureNextFrame();
        r.RenderPhase();
    }
    std::string error;
    if (!r.SavePng(path, error)) throw wh::DriverError(error);
}

// What the renderer has done: headless runs without --render gl build no frame at all.
json RenderSection() {
    if (!wh::RenderSystem::Exists()) return nullptr;
    auto& r = wh::RenderSystem::Get();
    return {{"backend", r.Backend().Name()},
            {"builtFrames", r.BuiltFrames()},
            {"drawnFrames", r.Stats().frames},
            {"warmUps", r.Stats().warmUps}};
}
}  // namespace

void Register() {
    wh::Driver::AddStateSection("handoff", Handoff);
    wh::Driver::AddStateSection("skin", SkinSection);
    wh::Driver::AddStateSection("render", RenderSection);
    wh::Driver::AddCommand("play", PlayCommand);
    wh::Driver::AddCommand("screenshot", ScreenshotCommand);
}

}  // namespace wordhook::AppDriver
