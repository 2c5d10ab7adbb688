/*
 * Scripted touches and virtual turns are queued on the static Input, a frame is run, and the
 * resulting touch list, gesture notices and pointer notices are compared with exact expectations.
 * Events take effect when the frame is processed, so a test queues first, then steps, then reads.
 * The first fixture steps by calling ProcessFrame itself and records what its listeners hear; the
 * second attaches Input to a Runtime and lets Frame do the step. Input is shared by the whole
 * process, which is why both fixtures reset it before and after a test.
 */
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wh {
namespace {

constexpr double DT = 1.0 / 60.0;

class InputTest : public ::testing::Test {
  protected:
    // The listeners capture this fixture, which gtest destroys after its test, so they must not
    // stay registered beyond TearDown.
    void SetUp() override {
        Input::Reset();
        Input::AddGestureListener([this](const Gesture& g) {
            notices.push_back(g);
            names.push_back(GestureNoticeName(g.notice));
        });
        Input::AddPointerListener([this](const PointerNotice& e) { pointer.push_back(e); });
    }
    void TearDown() override { Input::Reset(); }

    // Returns whether the queue accepted the event. The key is the caller's own number for a
    // finger, not the fingerId that Input hands out, and IsDown has to be asked with the same
    // Script source.
    bool Touch(int64_t key, TouchPhase p, Vec2 pos) {
        return Input::QueueTouch(InputSource::Script, key, p, pos);
    }

    // Grows in step with names: entry i of one belongs to entry i of the other.
    std::vector<Gesture> notices;
    std::vector<std::string> names;
    std::vector<PointerNotice> pointer;
};

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    Touch(0, TouchPhase::Began, {100, 200});
    Input::ProcessFrame(DT);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // No event was queued for this frame, so the touch goes from Began to Stationary by itself.
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Touch(0, TouchPhase::Moved, {110, 230});
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the move since the last frame: 110 - 100 and 230 - 200.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 30));
    Touch(0, TouchPhase::Ended, {120, 240});
    Input::ProcessFrame(DT);
    ASSERT_EQ(Input::TouchCount(), 1);  // an ended touch is seen for the frame it ends in
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::PointerDown());
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 240));  // where it left, for the tray test
}

// Lifting the first of two fingers ends the transform but not the press; the release waits for the
// last finger. The expected names would hold an early "released" if the pointer were tied to the
// finger that began the press.
TEST_F(InputTest, PressAndReleaseWithTwoFingers) {
    Touch(0, TouchPhase::Began, {100, 200});
    Input::ProcessFrame(DT);
    Touch(1, TouchPhase::Began, {400, 200});
    Input::ProcessFrame(DT);
    Touch(0, TouchPhase::Ended, {100, 200});
    Input::ProcessFrame(DT);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));  // the ended first touch, this frame
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::PointerPosition(), Vec2(400, 200));  // now the remaining finger is first
    Touch(1, TouchPhase::Ended, {400, 200});
    Input::ProcessFrame(DT);
    EXPECT_EQ(names, (std::vector<std::string>{"pressed", "transform started",
                                               "transform completed", "released"}));
}

TEST_F(InputTest, FingerIdsAreSmallAndNotSharedWithinAFrame) {
    Touch(10, TouchPhase::Began, {0, 0});
    Touch(20, TouchPhase::Began, {1, 1});
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Touch(10, TouchPhase::Ended, {0, 0});
    Touch(30, TouchPhase::Began, {2, 2});
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);  // id 0 still belongs to the ended touch
    // This frame drops the ended touch, and that is what frees id 0 for the next finger.
    Input::ProcessFrame(DT);
    Touch(40, TouchPhase::Began, {3, 3});
    Input::ProcessFrame(DT);
    // The list keeps arrival order, not id order: keys 20, 30 and 40 sit at indexes 0 to 2 with
    // ids 1, 2 and 0.
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);  // free again
}

TEST_F(InputTest, QueueRejectsEventsThatDoNotFit) {
    struct Case {
        const char* name;
        TouchPhase phase;
        Vec2 pos;
    };
    // No frame runs before the cases below, so the second Began must be refused on the strength of
    // what is queued, not of what has been processed.
    ASSERT_TRUE(Touch(0, TouchPhase::Began, {1, 1}));
    for (const Case& c :
         {Case{"down twice", TouchPhase::Began, {1, 1}},
          Case{"stationary", TouchPhase::Stationary, {1, 1}},
          Case{"canceled", TouchPhase::Canceled, {1, 1}}, Case{"NaN", TouchPhase::Moved, {NAN, 1}},
          Case{"infinite", TouchPhase::Moved, {1, INFINITY}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Touch(0, c.phase, c.pos));
    }
    // Key 5 never began, so it can neither move nor end.
    EXPECT_FALSE(Touch(5, TouchPhase::Moved, {1, 1}));
    EXPECT_FALSE(Touch(5, TouchPhase::Ended, {1, 1}));
    Input::ProcessFrame(DT);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));
    EXPECT_EQ(names, (std::vector<std::string>{"pressed"}));
}

// Six events from two fingers arrive in one frame. Those of key 0 come out one by one as Down,
// Move and Up instead of being merged, and the moves of key 1 add nothing, not even after key 0
// has lifted.
TEST_F(InputTest, PointerStreamFollowsThePrimaryFingerOnly) {
    Touch(0, TouchPhase::Began, {100, 100});
    Touch(1, TouchPhase::Began, {500, 500});
    Touch(1, TouchPhase::Moved, {520, 500});
    Touch(0, TouchPhase::Moved, {110, 130});
    Touch(0, TouchPhase::Ended, {120, 130});
    Touch(1, TouchPhase::Moved, {540, 500});  // the other finger is no new pointer
    Input::ProcessFrame(DT);
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].phase, PointerPhase::Down);
    EXPECT_EQ(pointer[0].position, Vec2(100, 100));
    EXPECT_EQ(pointer[1].phase, PointerPhase::Move);
    // The delta is measured from the Down before it in the same frame: 110 - 100 and 130 - 100.
    EXPECT_EQ(pointer[1].delta, Vec2(10, 30));
    EXPECT_EQ(pointer[2].phase, PointerPhase::Up);
    EXPECT_FALSE(pointer[2].cancelled);
    EXPECT_EQ(pointer[2].position, Vec2(120, 130));
}

TEST_F(InputTest, CancelAllEndsEverythingInOrder) {
    Touch(0, TouchPhase::Began, {100, 100});
    Touch(1, TouchPhase::Began, {300, 100});
    Input::QueueTurnBegin();
    Input::ProcessFrame(DT);
    Input::CancelAll();
    // The queue's view changes at once, before another frame runs; the notices and the Canceled
    // phases are checked after the next ProcessFrame.
    EXPECT_FALSE(Input::IsDown(InputSource::Script, 0));
    EXPECT_FALSE(Input::TurnQueued());
    Touch(0, TouchPhase::Ended, {100, 100});  // already gone: rejected
    Input::ProcessFrame(DT);
    // The transform has to complete before the release. It also starts just once, although two
    // fingers and a queued turn begin both ask for it.
    EXPECT_EQ(names, (std::vector<std::string>{"pressed", "transform started",
                                               "transform completed", "released"}));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(pointer.empty());
    EXPECT_TRUE(pointer.back().cancelled);
}

TEST_F(InputTest, VirtualTurnStepsInOneFrameGiveOneNoticeWithTheirSum) {
    Touch(0, TouchPhase::Began, {540, 960});
    // No QueueTurnBegin is needed: a turn queued while a finger is down starts the transform. The
    // two steps of 15 must arrive as a single 30.
    Input::QueueTurn(15);
    Input::QueueTurn(15);
    Input::ProcessFrame(DT);
    // The ending frame must bring no further Transformed notice, hence the count of 1, and it ends
    // the transform while the finger is still down.
    Input::QueueTurnEnd();
    Input::ProcessFrame(DT);
    int changed = 0;
    for (auto& g : notices)
        if (g.notice == GestureNotice::Transformed) {
            ++changed;
            EXPECT_FLOAT_EQ(g.deltaRotation, 30);
        }
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(Input::TransformActive());
}

TEST_F(InputTest, NoticesAreLoggedAsDebugLines) {
    LogCapture log;
    Touch(0, TouchPhase::Began, {540, 960});
    Input::QueueTurn(-12.5f);
    Input::ProcessFrame(DT);
    EXPECT_TRUE(log.Contains("gesture: pressed at (540, 960)"));
    EXPECT_TRUE(log.Contains("gesture: transform started"));
    EXPECT_TRUE(log.Contains("gesture: transformed by -12.50 deg"));
    Input::SetLogNotices(false);
    // Forgets the lines captured so far, so the count below covers just the frame that ends the
    // turn.
    log.Clear();
    Input::QueueTurnEnd();
    Input::ProcessFrame(DT);
    EXPECT_EQ(log.Count(LogLevel::Info, "gesture"), 0);
}

TEST_F(InputTest, ListenersMayRemoveThemselvesAndQueueMoreInput) {
    // The listener captures id by reference because its value is known only once
    // AddGestureListener returns, which is before the first notice is sent.
    int calls = 0, id = 0;
    id = Input::AddGestureListener([&](const Gesture&) {
        ++calls;
        Input::RemoveGestureListener(id);
        // Queued while notices are being sent, this end is still taken up by the same
        // ProcessFrame. The release that follows no longer reaches this listener, so calls stays 1
        // while the fixture's listener records both names.
        Input::QueueTouch(InputSource::Script, 9, TouchPhase::Ended, {5, 5});
    });
    Touch(9, TouchPhase::Began, {5, 5});
    Input::ProcessFrame(DT);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"pressed", "released"}));  // handled this frame
}

// A component that hears notices through the handler interface, as a scene controller would.
class Controller : public Component, public GestureHandler {
  public:
    // Passes itself twice, as the component whose active state and lifetime govern the calls and
    // as the handler that receives them.
    void Awake() override { Input::AddGestureHandler(*this, *this); }
    void OnPressed(const Gesture&) override { *log += "P"; }
    void OnReleased(const Gesture&) override { *log += "R"; }
    void OnTransformStarted(const Gesture&) override { *log += "S"; }
    // Rounds to whole degrees, so a turn of 10 is written as "T10" whatever the float's last
    // digits are.
    void OnTransformed(const Gesture& g) override {
        *log += "T" + std::to_string(int(std::lround(g.deltaRotation)));
    }
    void OnTransformCompleted(const Gesture&) override { *log += "C"; }
    std::string* log = nullptr;  // outlives the component, so a late call would show
};

// Here rt.Frame processes the queued input through Input::Attach, so these tests never call
// ProcessFrame. The empty scene gives Start something to load.
class InputRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        rt.RegisterScene("Test", 0, [](Scene&) {});
        Input::Attach(rt);
        rt.Start();
    }
    void TearDown() override {
        rt.Shutdown();
        Input::Reset();
    }
    Runtime rt;
};

TEST_F(InputRuntimeTest, ComponentHandlersHearNoticesOnlyWhileActive) {
    std::string log;
    Object* o = Object::Create("controller");
    rt.BeginBuild();  // set the field before Awake subscribes, as authored data would be
    o->AddComponent<Controller>()->log = &log;
    rt.EndBuild();
    Input::QueueTouch(InputSource::Script, 0, TouchPhase::Began, {100, 100});
    Input::QueueTouch(InputSource::Script, 1, TouchPhase::Began, {300, 100});
    // The first finger gives P and the second S in this frame; the queued turn adds T10 in the
    // next.
    rt.Frame();
    Input::QueueTurn(10);
    rt.Frame();
    EXPECT_EQ(log, "PST10");
    o->SetActive(false);
    // Lifting one of two fingers completes the transform, which would append C if the inactive
    // component were still called.
    Input::QueueTouch(InputSource::Script, 1, TouchPhase::Ended, {300, 100});
    rt.Frame();
    EXPECT_EQ(log, "PST10");
    // Active again before it is destroyed, so the silence below comes from the destruction and not
    // from the inactive state.
    o->SetActive(true);
    Object::Destroy(o);
    Input::QueueTouch(InputSource::Script, 0, TouchPhase::Ended, {100, 100});
    rt.Frame();
    EXPECT_EQ(log, "PST10");  // a destroyed owner is dropped, never called
}

TEST_F(InputRuntimeTest, FocusLossCancelsEveryFinger) {
    Input::QueueTouch(InputSource::Script, 0, TouchPhase::Began, {100, 100});
    rt.Frame();
    ASSERT_TRUE(Input::PointerDown());
    // The key is up at once, the touch shows as Canceled in the next frame, and the frame after
    // that drops it.
    rt.SetFocus(false);
    EXPECT_FALSE(Input::IsDown(InputSource::Script, 0));
    rt.Frame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    rt.SetFocus(true);
    rt.Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace wh
