// Every player action reaches the store in one commit. Each case runs its action through the
// scene code that the game runs, on a store whose disk goes away at one step of its saves,
// for every step in turn; the file, reopened and the record reloaded, then holds exactly the
// store as it was before the action or exactly as it is after it, never a part of it.
#include "tests/support/SceneFixture.h"
#include "tests/support/ShippedContent.h"

#include "analytics/AnalyticsManager.h"
#include "base/SceneHandoff.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"
#include "play/HookObject.h"
#include "play/ResultActions.h"
#include "play/StarObject.h"
#include "progress/PlayerRecord.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"
#include "skinselect/SkinSelectManager.h"
#include "skinselect/SkinSelectScene.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageSelectManager.h"
#include "stageselect/StageSelectScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace wordhook::test {
namespace {

using Dump = std::map<std::string, wh::PrefValue>;
using Entries = std::vector<std::pair<std::string, wh::PrefValue>>;

// Int and Text fix which alternative a value holds. Run relies on it: whatever is not an int64_t
// is read as a std::string, and std::get would throw on a third kind.
wh::PrefValue Int(int64_t v) {
    return v;
}
wh::PrefValue Text(const char* v) {
    return std::string(v);
}

// Puts a whole store on one line of JSON for the failure messages, visiting each value so that
// numbers stay numbers and texts are quoted.
std::string Shown(const Dump& d) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, value] : d) std::visit([&j, &key](const auto& v) { j[key] = v; }, value);
    return j.dump();
}

using whtest::Shipped;

// The balances must cover the shipped prices, or the purchases would not go through. The case
// ClearWithItsStarAndBingoCoins spells out its new star total as 21, so it has to change together
// with STARS.
constexpr int COINS = 500, STARS = 20;

// Every case's record: COINS coins, STARS stars, block 1 open (its passage's coins waiting), the
// first two stages of block 0 cleared, both lessons seen.
const Entries COMMON = {{"SAVE_VERSION", Int(PlayerRecord::SAVE_VERSION)},
                        {"COIN", Int(COINS)},
                        {"STAR", Int(STARS)},
                        {"UNLOCKED_BLOCK", Int(1)},
                        {"CLEAR_STAGE_LIST", Text(R"({"value":[0,1]})")},
                        {"STAGE_SELECT_TUTORIAL", Int(2)},
                        {"STAGE_SELECT_TUTORIAL_NEWSKIN", Int(1)}};

class ActionCommit;

// One action with its starting record and its expected result. The changes are absolute values,
// while the two gains are added to COINS and STARS. The gains are functions, so the shipped
// amounts are read while the test runs and not while the list of cases is built.
struct ActionCase {
    const char* name;
    Entries seed;       // over COMMON
    const char* scene;  // loaded before the action; null: the empty scene
    void (*act)(ActionCommit&);
    Entries changes;  // what the action stores
    /// The coins the action adds (a price taken: negative), from the shipped amounts; null:
    /// the balance stays.
    int (*coinGain)() = nullptr;
    /// Likewise the stars the action adds.
    int (*starGain)() = nullptr;
};

// gtest finds this by argument-dependent lookup and prints the case's name; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionCommit : public SceneFixture, public ::testing::WithParamInterface<ActionCase> {
  public:
    /// Stage 2 cleared with a letter hanging on the structure over the stage's star.
    void ClearWithTheStar() {
        // Sets up by hand just what the clear needs: a manager, one hook, one letter and one star,
        // with no scene loaded. The pieces must be in the manager's lists before the check is
        // asked for.
        auto* gm = wh::Object::Create("GameManager")->AddComponent<GameManager>();
        wh::Object* hook = wh::Object::Create("hook");
        hook->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({2, 0.3f})}});
        gm->hookObjects.push_back(hook->AddComponent<HookObject>()->HandleAs<HookObject>());
        gm->hookObjects.back()->SetComponents();
        wh::Object* letter = wh::Object::Create("letter");
        letter->SetLocalPosition({0, 0.6f, 0});  // resting on the bar
        letter->AddComponent<wh::Rigidbody2D>();
        letter->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
        auto* piece = letter->AddComponent<AlphabetObject>();
        piece->id = "A";
        piece->Initialize();
        piece->Release();
        gm->alphabetObjects.push_back(piece->HandleAs<AlphabetObject>());
        wh::Object* starAt = wh::Object::Create("star");
        // The star's centre is 0.2 above the letter's, and their boxes are 0.5 and 1 in size, so
        // the two overlap.
        starAt->SetLocalPosition({0, 0.8f, 0});
        auto* star = starAt->AddComponent<StarObject>();
        star->starCollider =
            starAt->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({0.5f, 0.5f})}})
                ->HandleAs<wh::Collider2D>();
        gm->starObject = star->HandleAs<StarObject>();
        GameManager::RequireCheck();
        // A failed ASSERT leaves only this function. Run then carries on with a store that the
        // action never touched, and the comparison in the test fails as well.
        ASSERT_TRUE(gm->RunRequestedCheck());
        ASSERT_TRUE(star->CheckOverlap()) << "the letter hangs over the star";
        // Stage 2 is the third of block 0's first row. With 0 and 1 already in the cleared list,
        // this clear completes the row and brings the bingo coins in the same action.
        SceneHandoff::StageID = 2;
        gm->OnClear();
    }

    /// The case's action with the disk gone from save step `failFrom` on; the store as the
    /// next run finds it. `before` gets the file as it was just before the action, `steps`
    /// the steps the action's saves took.
    Dump Run(const ActionCase& c, size_t failFrom, Dump& before, size_t& steps) {
        // These statics outlive a runtime, and Run is called many times in one process, so they
        // are reset both here and at the end.
        SceneHandoff::StageID = SceneHandoff::ClearedStageID = -1;
        AnalyticsManager::Reset();
        // The game scene is registered empty, so an action can name it without building a stage.
        // Only the two selection scenes get their real builders, as those cases press buttons on
        // their managers.
        StartRuntime("actions", [this](wh::Runtime& r) {
            r.RegisterScene("Empty", 0, [](wh::Scene&) {});
            r.RegisterScene(GAME_SCENE, GAME_SCENE_INDEX, [](wh::Scene&) {});
            r.RegisterScene(STAGE_SELECT_SCENE, STAGE_SELECT_SCENE_INDEX, BuildStageSelectScene);
            r.RegisterScene(SKIN_SELECT_SCENE, SKIN_SELECT_SCENE_INDEX, BuildSkinSelectScene);
            world = std::make_unique<wh::PhysicsWorld>();
        });
        auto& store = wh::Prefs::Store();
        // The seed is written after COMMON, so a key in both takes the case's value:
        // UNLOCKED_BLOCK is 1 in COMMON but 0 for the cases that open block 1 themselves.
        for (const Entries* entries : {&COMMON, &c.seed})
            for (auto& [key, value] : *entries) {
                if (auto* i = std::get_if<int64_t>(&value))
                    store.SetInt(key, *i);
                else
                    store.SetString(key, std::get<std::string>(value));
            }
        EXPECT_TRUE(store.Save());
        PlayerRecord::Unload();  // read as a run finds it, then stored whole as a run stores it
        PlayerRecord::Save();
        if (c.scene) LoadAndStart(c.scene);
        // Loading the record and starting the scene may store values of their own. They are saved
        // here, so that the difference measured later comes from the action alone.
        EXPECT_TRUE(store.Save());
        // Read through a second, read-only store, so this is what the file holds and not what the
        // running store has in memory.
        before = wh::PreferenceStore(store.Path(), wh::StoreMode::ReadOnly).Entries();

        // Armed only now, after the setup has been saved, so the setup cannot fail. SIZE_MAX lies
        // beyond any step and means a run without failure.
        store.FailStepsFromForTests(failFrom);
        c.act(*this);
        // Taken straight after the action, before the teardown below can cause further saves.
        steps = store.SaveStepsForTests();

        // Copied while the store is still open, because Prefs::Open below replaces the store that
        // this reference stands for.
        std::string path = store.Path();
        // Tweens are stopped while the objects they may be moving still exist; the physics world
        // and the runtime go after them.
        wh::TweenEngine::Get().KillAll();
        world.reset();
        rt.reset();
        // Drops the record held in memory. Initialize then has to build it from the reopened file,
        // and the result shows what was really kept.
        PlayerRecord::Unload();
        wh::Prefs::Open(path);  // closing the old store: its last flush fails as well
        PlayerRecord::Initialize();
        Dump found = wh::Prefs::Store().Entries();
        // The entries have been copied into found by now, so the runtime can be stopped.
        StopRuntime();
        AnalyticsManager::TakeLoggedEvents();
        AnalyticsManager::Reset();
        SceneHandoff::StageID = SceneHandoff::ClearedStageID = -1;
        PlayerRecord::PrevAddCoin = PlayerRecord::PrevAddStar = 0;
        return found;
    }

    // Created in the StartRuntime callback but owned here, because it has to last through the
    // action. Run destroys it before the runtime.
    std::unique_ptr<wh::PhysicsWorld> world;
};

// Passages are numbered by the block they lead to, starting at 1, while the list starts at 0:
// Passage(1) is the first lock. Passing 0 would wrap to a huge index.
StageBlockLockObject* Passage(int k) {
    return StageSelectManager::Instance()->stageBlockLocks[size_t(k - 1)].Get();
}

// A first run without failure gives the steps and the finished store. The action is then repeated
// once for each step: with three steps, the disk goes away from step 0, from 1 and from 2, each
// time on a fresh run.
TEST_P(ActionCommit, TheStoreHoldsTheWholeActionOrNoneOfIt) {
    const ActionCase& c = GetParam();
    Dump before;
    size_t steps = 0;
    Dump after = Run(c, SIZE_MAX, before, steps);
    // What the action should leave is the store before it with the listed changes and gains laid
    // on top. Any other key that changes makes the comparison fail too.
    Dump expected = before;
    for (auto& [key, value] : c.changes) expected[key] = value;
    if (c.coinGain) expected["COIN"] = Int(COINS + c.coinGain());
    if (c.starGain) expected["STAR"] = Int(STARS + c.starGain());
    ASSERT_NE(expected, before) << "the case changes nothing";
    ASSERT_TRUE(after == expected) << "without a failure the action lands whole:\n  found    "
                                   << Shown(after) << "\n  expected " << Shown(expected);
    // With no steps the loop below would not run at all, and the test would pass without having
    // tried a failure.
    ASSERT_GT(steps, 0u);

    for (size_t n = 0; n < steps; ++n) {
        Dump start;
        size_t ignored = 0;
        Dump found = Run(c, n, start, ignored);
        // Every repeat must start from the same store as the first run, or comparing its result
        // with before and after would mean nothing.
        ASSERT_TRUE(start == before) << Shown(start);
        // Either outcome is accepted at every step, since the test does not fix which step makes
        // the save count. As an EXPECT it lets the remaining steps run and report too.
        EXPECT_TRUE(found == before || found == after)
            << "the disk gone from step " << n << " of " << steps << " kept part of the action:"
            << "\n  found  " << Shown(found) << "\n  before " << Shown(before) << "\n  after  "
            << Shown(after);
    }
}

// Ports that do nothing. The interstitial never calls the function it is given, so the skip case
// passes only if Skip stores its changes without waiting for the ad to end.
ResultActions::Ports NoPorts() {
    ResultActions::Ports p;
    p.logStageEvent = [](AnalyticsManager::StageEvent, int) {};
    p.showInterstitial = [](AdTag, std::function<void()>) {};
    p.loadScene = [](const std::string&) {};
    p.reloadScene = [] {};
    return p;
}

// The stored names and list indices must match the shipped content: entry 1 of the skins is
// Midnight, of the font skins Wood, of the decals Dots. Reordering those lists changes the
// expected values. The function at the end names each test after its case, so a case name may hold
// only what gtest allows in a test name.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionCommit,
    ::testing::Values(ActionCase{"PassageFreeCoins",
                                 {},
                                 STAGE_SELECT_SCENE,
                                 [](ActionCommit&) { Passage(1)->OnPressFreeCoin(); },
                                 {{"ACQUIRED_FREE_COIN_LIST", Text(R"({"value":[1]})")}},
                                 [] { return Shipped().coins->stageSelectFreeButton; }},
                      ActionCase{"PassageRewardCoins",
                                 {{"ACQUIRED_FREE_COIN_LIST", Text(R"({"value":[1]})")}},
                                 STAGE_SELECT_SCENE,
                                 [](ActionCommit&) { Passage(1)->OnPressRewardCoin(); },
                                 {{"ACQUIRED_REWARD_COIN_LIST", Text(R"({"value":[1]})")}},
                                 [] { return Shipped().coins->RewardCoinsOfPassage(1); }},
                      ActionCase{"SkinPurchase",
                                 {},
                                 SKIN_SELECT_SCENE,
                                 [](ActionCommit&) {
                                     SkinSelectManager* m = SkinSelectManager::Instance();
                                     // The skin is put straight into the dialog's field, and the
                                     // unlock button then buys whatever that field holds. No
                                     // dialog has to be opened first.
                                     m->dialogSkinData = m->skinDataList->GetAllSkinData()[1].get();
                                     m->OnPressUnlockSkin();
                                 },
                                 {{"UNLOCKED_SKIN_LIST", Text(R"({"value":[1]})")},
                                  {"CURRENT_SKIN_NAME", Text("Midnight")}},
                                 [] { return -Shipped().NextSkinPrice(); }},
                      ActionCase{"FontSkinPurchase",
                                 {},
                                 SKIN_SELECT_SCENE,
                                 [](ActionCommit&) {
                                     SkinSelectManager* m = SkinSelectManager::Instance();
                                     // Entry 1 again, so the stored list is [1]. Font skins are
                                     // paid for in stars, which is why this case has a star gain
                                     // and no coin gain.
                                     m->dialogFontSkinData =
                                         m->fontSkinDataList->GetAllData()[1].get();
                                     m->OnPressUnlockFontSkin();
                                 },
                                 {{"UNLOCKED_FONT_SKIN_LIST", Text(R"({"value":[1]})")},
                                  {"CURRENT_FONT_SKIN_NAME", Text("Wood")}},
                                 nullptr,
                                 [] { return -Shipped().NextFontSkinStars(); }},
                      ActionCase{"DecalPurchase",
                                 {},
                                 SKIN_SELECT_SCENE,
                                 [](ActionCommit&) {
                                     SkinSelectManager* m = SkinSelectManager::Instance();
                                     m->dialogDecalData = m->decalDataList->GetAllData()[1].get();
                                     m->OnPressUnlockDecal();
                                 },
                                 {{"UNLOCKED_DECAL_LIST", Text(R"({"value":[1]})")},
                                  {"CURRENT_FONT_DECAL_NAME", Text("Dots")}},
                                 nullptr,
                                 [] { return -Shipped().NextDecalStars(); }},
                      // Stage 2 completes block 0's first row: a bingo's coins, and block 1 opens.
                      ActionCase{"SkipWithItsCount",
                                 {{"UNLOCKED_BLOCK", Int(0)}},
                                 nullptr,
                                 [](ActionCommit&) { ResultActions(NoPorts()).Skip(2); },
                                 {{"TOTAL_SKIP_COUNT", Int(1)},
                                  {"CLEAR_STAGE_LIST", Text(R"({"value":[0,1,2]})")},
                                  {"UNLOCKED_BLOCK", Int(1)}},
                                 [] { return Shipped().coins->bingoLine; }},
                      ActionCase{"ClearWithItsStarAndBingoCoins",
                                 {{"UNLOCKED_BLOCK", Int(0)}},
                                 nullptr,
                                 [](ActionCommit& t) { t.ClearWithTheStar(); },
                                 {{"CLEAR_STAGE_LIST", Text(R"({"value":[0,1,2]})")},
                                  {"UNLOCKED_BLOCK", Int(1)},
                                  {"STAR", Int(21)},
                                  {"STAR_EARNED_STAGE_LIST", Text(R"({"value":[2]})")}},
                                 [] { return Shipped().coins->bingoLine; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordhook::test
