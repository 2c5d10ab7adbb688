#pragma once
// A play field's surroundings without the play scene: a runtime over the shipped content with
// a physics world and an empty scene, the stage structures and the font's letter templates
// registered, and the stage catalogue. A fixture adds its own templates in RegisterMore.
#include "engine/core/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "play/FontSetData.h"
#include "play/StageTemplates.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wordhook::test {

class FieldFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        wh::RuntimeConfig cfg;
        cfg.contentDir = Content();
        rt = std::make_unique<wh::Runtime>(cfg);
        rt->RegisterScene("Empty", 0, [](wh::Scene&) {});
        world = std::make_unique<wh::PhysicsWorld>();
        ASSERT_TRUE(RegisterStageTemplates(*rt, Content()));
        letters = &RegisterLetterTemplates(*rt, {}, "");
        RegisterMore(*rt);
        wh::ContentErrors errors;
        catalogue = StageListData::Load(Content(), errors);
        ASSERT_TRUE(catalogue);
        rt->Start();
    }
    void TearDown() override {
        world.reset();
        rt.reset();
    }
    /// Templates of the fixture's own, registered before the runtime starts.
    virtual void RegisterMore(wh::Runtime&) {}
    static std::string Content() { return std::string(WORDHOOK_SOURCE_DIR) + "/content"; }

    std::unique_ptr<wh::Runtime> rt;
    std::unique_ptr<wh::PhysicsWorld> world;
    const FontSetData* letters = nullptr;
    std::shared_ptr<StageListData> catalogue;
};

}  // namespace wordhook::test
