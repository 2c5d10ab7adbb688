#pragma once
// One game scene over the shipped content, in a runtime of its own with a fresh record per
// test. A scene's fixture derives from this, registers its scenes and puts back the statics of
// its own scene; the tweens, the UI routing, the record and the store are put back here.
#include "base/BaseModule.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace wordhook::test {

class SceneFixture : public ::testing::Test {
  protected:
    /// The store in `folder` under the test's data area, a fresh record, then a started
    /// runtime with the scenes `registerScenes` adds; call from SetUp.
    void StartRuntime(const std::string& folder,
                      const std::function<void(wh::Runtime&)>& registerScenes) {
        wh::UiEventSystem::Reset();
        wh::TweenEngine::Get().KillAll();
        dir_ = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / folder;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FreshRecord();
        wh::RuntimeConfig cfg;
        cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
        rt = std::make_unique<wh::Runtime>(cfg);
        registerScenes(*rt);
        wh::TweenEngine::Get().Install(*rt);
        wh::UiSystem::Install(*rt);
        BaseModule::RegisterContent();
        ProgressModule::RegisterContent();
        BaseModule::Register(*rt);
        ProgressModule::Register(*rt);
        RegisterSkinTemplates(*rt);
        rt->Start();
    }
    /// The runtime gone, the record unloaded, the store closed and removed; call from TearDown.
    void StopRuntime() {
        wh::TweenEngine::Get().KillAll();
        wh::UiEventSystem::Reset();
        rt.reset();
        PlayerRecord::Unload();
        wh::Prefs::Close();
        std::filesystem::remove_all(dir_);
    }
    /// An empty record in a new store.
    virtual void FreshRecord() {
        PlayerRecord::Unload();
        if (wh::Prefs::IsOpen()) wh::Prefs::Close();
        std::filesystem::remove(dir_ / "prefs.sqlite3");
        wh::Prefs::Open((dir_ / "prefs.sqlite3").string());
        PlayerRecord::Initialize();
    }
    /// Loads the scene and runs its set-up (the load ends one frame, Start runs in the next).
    void LoadAndStart(const char* scene) {
        SceneManager::LoadScene(scene);
        rt->Frame();
        rt->Frame();
    }
    std::filesystem::path dir_;
    std::unique_ptr<wh::Runtime> rt;
};

}  // namespace wordhook::test
