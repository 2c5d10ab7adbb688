// The small scene behaviours: the spinning object, the debug-only object and the developer's
// hook-structure switch with its remembered choice.
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiFactory.h"
#include "ui/AutoRotate.h"
#include "ui/DEBUG_HookType.h"
#include "ui/DebugOnlyObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace wordhook;

namespace {

class SmallBehaviours : public ::testing::Test {
  protected:
    void SetUp() override {
        // XDG_DATA_HOME must be set, because a path can't be built from the null pointer that
        // getenv returns otherwise. Clearing the folder first removes what a run that never
        // reached TearDown left behind.
        dir_ = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "small-behaviours";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        wh::Prefs::Open((dir_ / "prefs.sqlite3").string());
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        rt.Start();
    }
    void TearDown() override {
        // The store is closed before its folder is deleted, so no open database file is pulled
        // away from under it.
        wh::Prefs::Close();
        std::filesystem::remove_all(dir_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame();
    }
    // Three structures under one root, a dropdown and the switch, as a scene would author them.
    DEBUG_HookType* Switch(const std::string& stored) {
        // The stored name must be in place before the switch is set up, since that is when it is
        // read. An empty argument writes nothing.
        if (!stored.empty()) wh::Prefs::Store().SetString(DEBUG_HookType::PREFS_KEY, stored);
        wh::Object* root = wh::Object::Create("structures");
        for (const char* name : {"hook_peg", "hook_bar", "hook_arc"})
            structures.push_back(wh::Object::Create(name, root));
        wh::Object* canvas = wh::UiFactory::CreateCanvas("Canvas");
        wh::Object* box = wh::UiFactory::Create({.name = "dropdown", .parent = canvas});
        dropdown = box->AddComponent<wh::Dropdown>();
        dropdown->SetOptions({"left over", "from before"});
        // Listens from before the switch exists, so a notice sent while the switch sets itself up
        // would be counted too.
        dropdown->onValueChanged.AddListener([this](int) { ++notices; });
        // The build bracket holds back the creation hook until the fields below are filled in, as
        // with authored scene data.
        rt.BeginBuild();
        auto* sw = box->AddComponent<DEBUG_HookType>();
        sw->dropdown = dropdown->HandleAs<wh::Dropdown>();
        for (wh::Object* o : structures) sw->hookObjects.push_back(o->GetHandle());
        sw->onUserChoice = [this](int v) { userChoices.push_back(v); };
        rt.EndBuild();
        return sw;
    }
    std::vector<std::string> Active() const {
        std::vector<std::string> out;
        for (wh::Object* o : structures)
            if (o->ActiveSelf()) out.push_back(o->Name());
        return out;
    }
    std::string Stored() const {
        // The fallback text differs from every structure name, so a key that was never written
        // can't pass for a choice.
        return wh::Prefs::Store().GetString(DEBUG_HookType::PREFS_KEY, "(none)");
    }

    std::filesystem::path dir_;
    wh::Runtime rt;
    std::vector<wh::Object*> structures;
    wh::Dropdown* dropdown = nullptr;
    int notices = 0;
    std::vector<int> userChoices;
};

}  // namespace

TEST_F(SmallBehaviours, AutoRotateTurnsAQuarterPerSecondOfGameTimeAndStopsWhenPaused) {
    wh::Object* o = wh::Object::Create("spinner");
    auto* spin = o->AddComponent<AutoRotate>();
    spin->axis = {0, 0, 1};
    spin->angle = 90;
    // Sixty frames make one second, so 90 degrees a second gives 90. The paused second adds
    // nothing and isn't made up afterwards: 30 more frames add 45, which gives 135.
    Frames(60);
    EXPECT_NEAR(o->LocalRotation().ZDegrees(), 90, 0.05);
    rt.SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(o->LocalRotation().ZDegrees(), 90, 0.05) << "stands still while paused";
    rt.SetTimeScale(1);
    Frames(30);
    EXPECT_NEAR(o->LocalRotation().ZDegrees(), 135, 0.05);
}

TEST_F(SmallBehaviours, AutoRotateTurnsAboutTheObjectsOwnAxis) {
    struct Case {
        const char* name;
        wh::Vec3 axis;
        wh::Quat start;
    };
    // With a start of no turn, the order of the two rotations makes no difference. The tilted and
    // sideways cases are the ones that tell a turn about the object's own axis from one about the
    // parent's.
    const Case cases[] = {
        {"unit axis, upright", {0, 0, 1}, {}},
        {"long axis counts as its direction", {0, 0, 5}, {}},
        {"tilted object: the axis turns with it", {0, 0, 1}, wh::Quat::FromEuler({90, 0, 0})},
        {"sideways axis", {0, 1, 0}, wh::Quat::FromZ(30)},
    };
    for (const Case& c : cases) {
        wh::Object* o = wh::Object::Create(c.name);
        o->SetLocalRotation(c.start);
        auto* spin = o->AddComponent<AutoRotate>();
        spin->axis = c.axis;
        spin->angle = 45;
        Frames(60);
        // Local space: the start rotation first, then the turn on the object's own side.
        wh::Quat want = c.start * AutoRotate::AxisTurn(c.axis, 45);
        wh::Quat got = o->LocalRotation();
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1 for a match; hence the absolute value below.
        float dot = want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w;
        EXPECT_NEAR(std::abs(dot), 1, 1e-4) << c.name;
        wh::Object::Destroy(o);
    }
    // A zero axis has no direction to normalise, so it has to give the identity and not a division
    // by zero.
    EXPECT_EQ(AutoRotate::AxisTurn({0, 0, 0}, 90), wh::Quat{}) << "no axis, no turn";
}

TEST_F(SmallBehaviours, ADebugOnlyObjectSwitchesItselfOffWithEverythingUnderIt) {
    wh::Object* panel = wh::Object::Create("debugPanel");
    wh::Object* child = wh::Object::Create("button", panel);
    panel->AddComponent<DebugOnlyObject>();
    // No frame has run yet, so the object must switch itself off while the component is being
    // added. The child keeps its own flag and is inactive through its parent.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    rt.BeginBuild();  // authored: created inside a scene's build
    wh::Object* built = wh::Object::Create("built");
    built->AddComponent<DebugOnlyObject>();
    rt.EndBuild();
    EXPECT_FALSE(built->ActiveSelf());
}

TEST_F(SmallBehaviours, AnUnknownStoredNameStartsOnTheFirstStructureAndStoresItsName) {
    DEBUG_HookType* sw = Switch("hook_gone");
    Frames(1);
    // The fallback also overwrites the stale name, so the next start finds one that exists.
    EXPECT_EQ(sw->Choice(), 0);
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_peg"});
    EXPECT_EQ(Stored(), "hook_peg");
    EXPECT_EQ(dropdown->Value(), 0);
}

TEST_F(SmallBehaviours, TheStoredChoiceIsSelectedWithoutAChangeNotice) {
    DEBUG_HookType* sw = Switch("hook_arc");
    Frames(1);
    EXPECT_EQ(dropdown->Options(), (std::vector<std::string>{"hook_peg", "hook_bar", "hook_arc"}))
        << "the old options replaced by the structures' names";
    EXPECT_EQ(sw->labels, dropdown->Options());
    // The stored value is a name, not an index: hook_arc is found at position 2 of the structures.
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_arc"});
    EXPECT_EQ(notices, 0) << "the start-up choice is no change";
    EXPECT_TRUE(userChoices.empty());
}

TEST_F(SmallBehaviours, NothingStoredStartsOnTheFirstStructure) {
    Switch("");
    Frames(1);
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_peg"});
    EXPECT_EQ(Stored(), "hook_peg");
}

TEST_F(SmallBehaviours, AUserChoiceIsAppliedStoredAndReported) {
    DEBUG_HookType* sw = Switch("hook_peg");
    Frames(1);
    // No frame follows, so switching, storing and reporting all have to happen inside this call.
    dropdown->SetValue(1);
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_bar"}) << "exactly one active";
    EXPECT_EQ(Stored(), "hook_bar");
    EXPECT_EQ(userChoices, std::vector<int>{1});
    // Three structures give the indices 0 to 2. A 7 must leave both the active object and the
    // stored name alone.
    sw->ApplyChoice(7);  // out of range: ignored
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_bar"});
    EXPECT_EQ(Stored(), "hook_bar");
}

TEST_F(SmallBehaviours, SetUpRunsOnceWhoeverAsksFirst) {
    DEBUG_HookType* sw = Switch("hook_bar");
    sw->SetUp();  // a scene that needs the choice before its own start
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_bar"});
    dropdown->SetValue(2);
    // If the start set things up again, a second listener would make the reports below {2, 0, 0},
    // not {2, 0}.
    Frames(1);  // the switch's own start must not undo the choice or listen twice
    EXPECT_EQ(Active(), std::vector<std::string>{"hook_arc"});
    dropdown->SetValue(0);
    EXPECT_EQ(userChoices, (std::vector<int>{2, 0})) << "each choice reported once";
    EXPECT_EQ(dropdown->Options().size(), 3u);
}
