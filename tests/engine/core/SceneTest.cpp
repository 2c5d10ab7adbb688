// Scene loading and reloading, objects kept alive across loads, statics keeping values.
#include "tests/support/CountingComponent.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace wh;
using whtest::CountingComponent;
using whtest::Journal;

namespace {

int g_stageId = -1;  // stands for a static field that travels across scene changes
int g_builds = 0;

void RegisterTwoScenes(Runtime& rt) {
    rt.RegisterScene("Logo", 0, [](Scene&) {
        ++g_builds;
        Object::Create("logo")->AddComponent<CountingComponent>("logo")->quietUpdates = true;
    });
    rt.RegisterScene("GameScene", 1, [](Scene&) {
        ++g_builds;
        Object::Create("game")->AddComponent<CountingComponent>("game")->quietUpdates = true;
    });
}

TEST(Scene, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Start();
    rt.Frame();
    Journal().clear();
    EXPECT_TRUE(rt.LoadScene("GameScene"));
    EXPECT_EQ(rt.ActiveScene().Name(), "Logo") << "nothing changes before the frame ends";
    rt.Frame();
    EXPECT_EQ(rt.ActiveScene().Name(), "GameScene");
    EXPECT_EQ(rt.ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"logo:disable", "logo:destroy", "game:awake",
                                                   "game:enable"}));
    rt.Frame();
    EXPECT_EQ(Journal().back(), "game:start");
}

TEST(Scene, UnknownNameIsAnErrorAndChangesNothing) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Start();
    LogCapture log;
    EXPECT_FALSE(rt.LoadScene("Nowhere"));
    rt.Frame();
    EXPECT_EQ(rt.ActiveScene().Name(), "Logo");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST(Scene, ReloadRebuildsKeepsSurvivorsAndStatics) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Start();
    Object* keeper = Object::Create("overlay");
    auto* kc = keeper->AddComponent<CountingComponent>("overlay");
    kc->quietUpdates = true;
    Object::DontDestroyOnLoad(keeper);
    rt.LoadScene("GameScene");
    rt.Frame();
    g_stageId = 4;
    Object* firstGame = rt.FindObject("game");
    Handle<Object> firstHandle = firstGame->GetHandle();
    int builds = g_builds;
    rt.ReloadScene();
    rt.Frame();
    EXPECT_EQ(rt.ActiveScene().Name(), "GameScene");
    EXPECT_EQ(g_builds, builds + 1);
    EXPECT_FALSE(firstHandle.Live());
    EXPECT_NE(rt.FindObject("game"), nullptr);
    EXPECT_EQ(g_stageId, 4);
    EXPECT_EQ(rt.FindObject("overlay"), keeper);
    EXPECT_TRUE(kc->Live());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "overlay:disable"), 0);
}

TEST(Scene, BeforeFirstSceneHooksRunOnceBeforeIndexZero) {
    Runtime rt;
    RegisterTwoScenes(rt);
    std::vector<std::string> order;
    rt.AddBeforeFirstSceneHook([&] {
        order.push_back("hook");
        EXPECT_EQ(rt.ActiveScene().BuildIndex(), -1);
    });
    Journal().clear();
    rt.Start();
    order.push_back(Journal().front());
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "logo:awake"}));
}

TEST(Scene, ShutdownRunsQuitHooksThenTearsDownEverything) {
    Journal().clear();
    {
        Runtime rt;
        RegisterTwoScenes(rt);
        rt.Start();
        Object::DontDestroyOnLoad(Object::Create("kept"));
        rt.FindObject("kept")->AddComponent<CountingComponent>("kept");
        rt.AddQuitHook([] { Journal().push_back("flush"); });
        rt.Shutdown();
    }
    auto at = [](const char* s) {
        return std::find(Journal().begin(), Journal().end(), s) - Journal().begin();
    };
    EXPECT_LT(at("flush"), at("logo:destroy"));
    EXPECT_LT(at("logo:destroy"), at("kept:destroy"));
}

// Between frames the driver finishes a scene change: a load still pending is done and the new
// scene's Start hooks run, without a frame; the next frame does not start them again.
TEST(Scene, FinishSceneLoadSetsUpANewSceneBetweenFrames) {
    struct Case {
        const char* name;
        bool frameBefore;  // the load ran at the end of a frame (a tap) or is still pending (play)
    };
    for (const Case& c : {Case{"loaded by the last frame", true}, Case{"still pending", false}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        RegisterTwoScenes(rt);
        rt.Start();
        rt.Frame();
        rt.LoadScene("GameScene");
        if (c.frameBefore) rt.Frame();
        int64_t frame = rt.FrameCount();
        Journal().clear();
        rt.FinishSceneLoad();
        EXPECT_EQ(rt.ActiveScene().Name(), "GameScene");
        EXPECT_EQ(rt.FrameCount(), frame) << "no frame is stepped";
        ASSERT_FALSE(Journal().empty());
        EXPECT_EQ(Journal().back(), "game:start");
        Journal().clear();
        rt.FinishSceneLoad();
        rt.Frame();
        EXPECT_EQ(Journal(), std::vector<std::string>{}) << "nothing starts twice";
        EXPECT_EQ(rt.FindObject("game")->GetComponent<CountingComponent>()->updates, 1);
    }
}

// Without a scene change it leaves the frame order alone: a component added between frames
// starts at the next frame's first step, as it always did.
TEST(Scene, FinishSceneLoadWithoutASceneChangeStartsNothing) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Start();
    rt.Frame();
    Object::Create("late")->AddComponent<CountingComponent>("late")->quietUpdates = true;
    Journal().clear();
    rt.FinishSceneLoad();
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    EXPECT_EQ(rt.ActiveScene().Name(), "Logo");
    rt.Frame();
    EXPECT_EQ(Journal(), std::vector<std::string>{"late:start"});
}

}  // namespace
