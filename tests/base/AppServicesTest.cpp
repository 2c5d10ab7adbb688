/*
 * Checks how settings records are found by type, how long the settings object and singleton
 * components live, and what a scene reload keeps, each against a real Runtime. The record structs
 * form a small inheritance chain, so one list can be searched for a base type and for a derived
 * one. The fixture registers two scenes but leaves starting the runtime to the test, which may
 * first have to write settings.json and register its resource. After asking SceneManager for a
 * scene, a test runs a frame before it looks at the result.
 */
#include "base/SceneManager.h"
#include "base/SettingManager.h"
#include "base/SingletonComponent.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace wordhook;

namespace {
struct BaseRecord : DataRecord {
    int tag = 0;
};
struct DerivedRecord : BaseRecord {};
struct OtherRecord : DataRecord {};

std::shared_ptr<const DataRecord> Base(int tag) {
    auto r = std::make_shared<BaseRecord>();
    r->tag = tag;
    return r;
}
std::shared_ptr<const DataRecord> Derived(int tag) {
    auto r = std::make_shared<DerivedRecord>();
    r->tag = tag;
    return r;
}

class Runs : public ::testing::Test {
  protected:
    void SetUp() override {
        // XDG_DATA_HOME must be set before the test runs: getenv returns null otherwise, and a
        // path cannot be built from that.
        content_ = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
        fs::create_directories(content_);
        wh::RuntimeConfig cfg;
        cfg.contentDir = content_.string();
        rt_ = std::make_unique<wh::Runtime>(cfg);
        rt_->RegisterScene("Logo", 0, [this](wh::Scene&) { ++logoBuilds_; });
        rt_->RegisterScene("GameScene", 1, [](wh::Scene&) { wh::Object::Create("board"); });
    }
    fs::path content_;
    std::unique_ptr<wh::Runtime> rt_;
    int logoBuilds_ = 0;
};
}  // namespace

TEST(SettingManagerGet, FindsTheFirstRecordThatIsTheTypeOrDerivesFromIt) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<const DataRecord>> records;
        int baseTag;     // tag Get<BaseRecord> finds, -1 for none
        int derivedTag;  // tag Get<DerivedRecord> finds, -1 for none
    };
    // Derived(4) before Base(5) gives 4 to both lookups, since the first match wins. Base(6)
    // before Derived(7) splits them: the base lookup stops at 6, the derived one passes over it
    // and finds 7.
    const std::vector<Case> cases = {
        {"no records", {}, -1, -1},
        {"only another type", {std::make_shared<OtherRecord>()}, -1, -1},
        {"two of one type: the first", {Base(1), Base(2)}, 1, -1},
        {"a derived record answers for its base",
         {std::make_shared<OtherRecord>(), Derived(3)},
         3,
         3},
        {"array order decides between base and derived", {Derived(4), Base(5)}, 4, 4},
        {"a base record never answers for a derived type", {Base(6), Derived(7)}, 6, 7},
    };
    wh::Runtime rt;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = wh::Object::Create("s")->AddComponent<SettingManager>();
        m->dataRecords = c.records;
        auto b = m->Get<BaseRecord>();
        auto d = m->Get<DerivedRecord>();
        // A null result is turned into -1, so no record in the table may carry that tag.
        EXPECT_EQ(b ? b->tag : -1, c.baseTag);
        EXPECT_EQ(d ? d->tag : -1, c.derivedTag);
    }
}

TEST_F(Runs, SettingManagerLoadsItsResourceOnceAndKeepsItAcrossScenes) {
    // Ties the "type" string of a JSON record to the function that builds it. This has to happen
    // before the first Instance() call, which reads the file.
    SettingManager::RegisterRecordType(
        "BaseRecord",
        [](const wh::JsonNode& n) -> std::shared_ptr<const DataRecord> {
            auto r = std::make_shared<BaseRecord>();
            // A missing tag becomes -1 instead of the struct's default 0.
            r->tag = int(n.Int("tag").value_or(-1));
            return r;
        },
        false);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(content_ / "settings.json")
        << R"({"dataRecords":[{"type":"BaseRecord","tag":9}]})";
    SettingManager::RegisterResource(*rt_);
    rt_->Start();
    SettingManager* first = SettingManager::Instance();
    SettingManager* second = SettingManager::Instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(SettingManager::ResourceLoads(), 1);
    ASSERT_TRUE(first->Get<BaseRecord>());
    EXPECT_EQ(first->Get<BaseRecord>()->tag, 9);

    SceneManager::LoadScene("GameScene");
    rt_->Frame();
    EXPECT_EQ(rt_->ActiveScene().Name(), "GameScene");
    EXPECT_EQ(SettingManager::Instance(), first) << "kept across the scene change";
    EXPECT_EQ(SettingManager::ResourceLoads(), 1);

    // No frame runs between Destroy and the next Instance() call, so the destroyed object must
    // stop being the instance at once. The pointer `first` is not used after this.
    wh::Object::Destroy(first->GetObject());
    EXPECT_NE(SettingManager::Instance(), nullptr) << "a destroyed instance is loaded again";
    EXPECT_EQ(SettingManager::ResourceLoads(), 2);
}

namespace {
// Each class passes itself as the template argument and so gets an instantiation, and an instance,
// of its own.
struct Overlay : SingletonComponent<Overlay> {};
struct OtherOverlay : SingletonComponent<OtherOverlay> {};
}  // namespace

TEST_F(Runs, SingletonComponentTheLatestWinsAndAnyDestructionEmptiesIt) {
    rt_->Start();
    EXPECT_EQ(Overlay::Instance(), nullptr);
    auto* earlier = wh::Object::Create("a")->AddComponent<Overlay>();
    EXPECT_EQ(Overlay::Instance(), earlier);
    auto* later = wh::Object::Create("b")->AddComponent<Overlay>();
    auto* other = wh::Object::Create("c")->AddComponent<OtherOverlay>();
    EXPECT_EQ(Overlay::Instance(), later);
    EXPECT_EQ(OtherOverlay::Instance(), other) << "one instance per class";

    // Destruction clears Instance without regard to which object held it: `later` is still live,
    // yet it is no longer reachable that way.
    wh::Object::Destroy(earlier->GetObject());
    rt_->Frame();
    EXPECT_TRUE(later->Live());
    EXPECT_EQ(Overlay::Instance(), nullptr) << "destroying the earlier one empties Instance";
    EXPECT_EQ(OtherOverlay::Instance(), other);
}

namespace {
int g_stageId = -1;  // stands for a static value handed across scene loads
}

TEST_F(Runs, ReloadSceneRebuildsTheActiveSceneAndKeepsStaticValues) {
    rt_->Start();
    SceneManager::LoadScene("GameScene");
    rt_->Frame();
    wh::Object* board = rt_->FindObject("board");
    ASSERT_NE(board, nullptr);
    // A handle can still be asked whether its object lives after the reload has removed it; the
    // raw `board` pointer cannot.
    auto old = board->GetHandle();
    g_stageId = 13;

    SceneManager::ReloadScene();
    rt_->Frame();
    EXPECT_EQ(rt_->ActiveScene().Name(), "GameScene");
    EXPECT_EQ(rt_->ActiveScene().BuildIndex(), 1);
    EXPECT_FALSE(old.Live()) << "the old scene's objects are gone";
    EXPECT_NE(rt_->FindObject("board"), nullptr) << "and the scene was built afresh";
    EXPECT_EQ(g_stageId, 13);
    // The one build comes from Start, as Logo has build index 0. A reload that went back to the
    // first scene would make it 2.
    EXPECT_EQ(logoBuilds_, 1);
}
