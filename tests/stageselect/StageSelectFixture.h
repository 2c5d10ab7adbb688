#pragma once
// The stage-select scene over the shipped content, in a runtime of its own with a fresh
// record per test; every static it touches is put back afterwards.
#include "base/BaseModule.h"
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"
#include "stageselect/StageSelectScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace wordhook::test {

class StageSelectFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneHandoff::StageID = -1;
        SceneHandoff::ClearedStageID = -1;
        wh::UiEventSystem::Reset();
        wh::TweenEngine::Get().KillAll();
        dir_ = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "stage-select";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FreshRecord();
        wh::RuntimeConfig cfg;
        cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
        rt = std::make_unique<wh::Runtime>(cfg);
        rt->RegisterScene("Empty", 0, [](wh::Scene&) {});
        rt->RegisterScene(GAME_SCENE, GAME_SCENE_INDEX, [](wh::Scene&) {});
        rt->RegisterScene(SKIN_SELECT_SCENE, SKIN_SELECT_SCENE_INDEX, [](wh::Scene&) {});
        rt->RegisterScene(STAGE_SELECT_SCENE, STAGE_SELECT_SCENE_INDEX, BuildStageSelectScene);
        wh::TweenEngine::Get().Install(*rt);
        wh::UiSystem::Install(*rt);
        BaseModule::RegisterContent();
        ProgressModule::RegisterContent();
        BaseModule::Register(*rt);
        ProgressModule::Register(*rt);
        RegisterSkinTemplates(*rt);
        rt->Start();
    }
    void TearDown() override {
        wh::TweenEngine::Get().KillAll();
        wh::UiEventSystem::Reset();
        rt.reset();
        PlayerRecord::Unload();
        wh::Prefs::Close();
        std::filesystem::remove_all(dir_);
        SceneHandoff::StageID = -1;
        SceneHandoff::ClearedStageID = -1;
        PlayerRecord::SetCurrentUnlockFlag(false);
    }
    /// An empty record in a new store, both lessons already seen (none stops the clock
    /// unless a test stores other keys).
    void FreshRecord() {
        PlayerRecord::Unload();
        if (wh::Prefs::IsOpen()) wh::Prefs::Close();
        std::filesystem::remove(dir_ / "prefs.sqlite3");
        wh::Prefs::Open((dir_ / "prefs.sqlite3").string());
        PlayerRecord::Initialize();
        wh::Prefs::Store().SetInt("STAGE_SELECT_TUTORIAL", 2);
        wh::Prefs::Store().SetInt("STAGE_SELECT_TUTORIAL_NEWSKIN", 1);
    }
    /// Loads the scene and runs its set-up (the load ends one frame, Start runs in the next).
    void Open() {
        SceneManager::LoadScene(STAGE_SELECT_SCENE);
        rt->Frame();
        rt->Frame();
        ASSERT_EQ(rt->ActiveScene().Name(), STAGE_SELECT_SCENE);
    }
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) rt->Frame();
    }
    std::filesystem::path dir_;
    std::unique_ptr<wh::Runtime> rt;
};

}  // namespace wordhook::test
