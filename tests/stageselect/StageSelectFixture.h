#pragma once
// The stage-select scene over the shipped content, in a runtime of its own with a fresh
// record per test; every static it touches is put back afterwards.
#include "tests/support/SceneFixture.h"

#include "base/SceneHandoff.h"
#include "stageselect/StageSelectScene.h"

namespace wordhook::test {

class StageSelectFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneHandoff::StageID = -1;
        SceneHandoff::ClearedStageID = -1;
        StartRuntime("stage-select", [](wh::Runtime& r) {
            r.RegisterScene("Empty", 0, [](wh::Scene&) {});
            r.RegisterScene(GAME_SCENE, GAME_SCENE_INDEX, [](wh::Scene&) {});
            r.RegisterScene(SKIN_SELECT_SCENE, SKIN_SELECT_SCENE_INDEX, [](wh::Scene&) {});
            r.RegisterScene(STAGE_SELECT_SCENE, STAGE_SELECT_SCENE_INDEX, BuildStageSelectScene);
        });
    }
    void TearDown() override {
        StopRuntime();
        SceneHandoff::StageID = -1;
        SceneHandoff::ClearedStageID = -1;
        PlayerRecord::SetCurrentUnlockFlag(false);
    }
    /// An empty record in a new store, both lessons already seen (none stops the clock
    /// unless a test stores other keys).
    void FreshRecord() override {
        SceneFixture::FreshRecord();
        wh::Prefs::Store().SetInt("STAGE_SELECT_TUTORIAL", 2);
        wh::Prefs::Store().SetInt("STAGE_SELECT_TUTORIAL_NEWSKIN", 1);
    }
    /// Loads the scene and runs its set-up.
    void Open() {
        LoadAndStart(STAGE_SELECT_SCENE);
        ASSERT_EQ(rt->ActiveScene().Name(), STAGE_SELECT_SCENE);
    }
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) rt->Frame();
    }
};

}  // namespace wordhook::test
