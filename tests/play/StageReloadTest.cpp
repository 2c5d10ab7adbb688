// A stage loaded a thousand times: every table indexed or keyed by colliders stays the size
// the first loads gave it. Collider ids are never reused, so a table sized by them would grow
// with every load; tables go by collider slot, which the next stage's colliders take over.
#include "tests/support/ContentFixture.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "play/AlphabetObject.h"
#include "play/FontSetData.h"
#include "play/GameManager.h"
#include "play/HookObject.h"
#include "play/StageTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace wordhook;

namespace {

constexpr const char* WORD = "HOOK";
constexpr int LOADS = 1000;

// The stage: its controller, the fixture's hook bar and the word's letters dropped onto it,
// made when the stage starts (copies made while a scene is being built wait for their hooks).
struct StageBuilder : wh::Component {
    void Start() override {
        auto* gm = GetObject()->AddComponent<GameManager>();
        wh::Runtime::Get().Instantiate("hook_bar");
        gm->CollectHooks();
        const FontSetData& set = LetterTemplates();
        std::string word = WORD;
        for (size_t i = 0; i < word.size(); ++i) {
            wh::Object* o =
                wh::Runtime::Get().Instantiate(set.Find(std::string(1, word[i]))->templateName);
            auto* a = o->GetComponent<AlphabetObject>();
            a->body->SetPosition({-1.8f + 1.2f * float(i), 4.2f});
            a->Initialize();
            a->Release();
            gm->alphabetObjects.push_back(a->HandleAs<AlphabetObject>());
        }
    }
};

void BuildStage(wh::Scene&) {
    wh::Object::Create("GameManager")->AddComponent<StageBuilder>();
}

// What the tables hold after a stage has played a little: they only ever grow, so their
// sizes after the last load are their largest.
struct Tables {
    size_t stamps = 0, cache = 0, pairs = 0, pairSlots = 0, colliders = 0, bodies = 0;
    uint32_t slotLimit = 0;
    int worldBodies = 0;
};

class StageReload : public ::testing::Test {
  protected:
    void SetUp() override {
        rt = std::make_unique<wh::Runtime>();
        rt->RegisterScene("Stage", 0, BuildStage);
        world = std::make_unique<wh::PhysicsWorld>();
        ASSERT_TRUE(RegisterStageTemplates(*rt, whtest::FIXTURE_CONTENT));
        RegisterLetterTemplates(*rt, {}, "");
        rt->Start();
    }
    void TearDown() override {
        world.reset();
        rt.reset();
    }
    // Lets the letters fall onto the bar and checks which hang, as a played stage does.
    Tables PlayAndMeasure() {
        for (int i = 0; i < 20; ++i) rt->Frame();
        GameManager* gm = GameManager::Instance();
        GameManager::RequireCheck();
        gm->RunRequestedCheck();
        Tables t;
        for (auto& h : gm->hookObjects)
            t.stamps = std::max(t.stamps, h->checkedColliders.StampTableSize());
        t.cache = gm->ColliderCacheSize();
        t.pairs = world->TouchingPairs();
        t.pairSlots = world->TouchingPairCapacity();
        t.colliders = world->TrackedColliders();
        t.bodies = world->TrackedBodies();
        t.slotLimit = wh::Collider2D::SlotLimit();
        t.worldBodies = world->BodyCount();
        return t;
    }
    std::unique_ptr<wh::Runtime> rt;
    std::unique_ptr<wh::PhysicsWorld> world;
};

TEST_F(StageReload, TablesByColliderStayBoundedOverAThousandLoads) {
    PlayAndMeasure();
    rt->ReloadScene();
    rt->Frame();  // the first stage goes, the second is built
    const Tables first = PlayAndMeasure();
    ASSERT_GT(first.cache, 0u) << "the check looked pieces up";
    ASSERT_GT(first.stamps, 0u) << "the check stamped colliders";
    ASSERT_GT(first.colliders, 4u);
    uint64_t firstId = 0;
    {
        std::vector<wh::Collider2D*> all;
        rt->FindAll(all);
        for (auto* c : all) firstId = std::max(firstId, c->Id());
    }
    Tables last;
    for (int load = 2; load <= LOADS; ++load) {
        rt->ReloadScene();
        rt->Frame();
        last = PlayAndMeasure();
        ASSERT_EQ(last.colliders, first.colliders) << "load " << load;
    }
    std::vector<wh::Collider2D*> all;
    rt->FindAll(all);
    uint64_t lastId = 0;
    for (auto* c : all) lastId = std::max(lastId, c->Id());
    EXPECT_GE(lastId, firstId + uint64_t(LOADS - 2) * first.colliders) << "ids kept growing";

    EXPECT_EQ(last.slotLimit, first.slotLimit);
    EXPECT_EQ(last.stamps, first.stamps);
    EXPECT_EQ(last.cache, first.cache);
    EXPECT_EQ(last.pairSlots, first.pairSlots);
    EXPECT_EQ(last.bodies, first.bodies);
    EXPECT_EQ(last.worldBodies, first.worldBodies);
    EXPECT_LE(last.pairs, first.pairSlots);
}

}  // namespace
