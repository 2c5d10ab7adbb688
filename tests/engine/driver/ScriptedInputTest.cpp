/*
 * Moves scripted fingers through a running Runtime and checks what the listeners on Input receive
 * and how many frames pass. The fixture attaches Input before the runtime starts, then records
 * each pointer notice with its frame number and each gesture by name. Tap, Drag and Rotate step
 * frames themselves, so a test calls one and reads the records afterwards. After Touch the test
 * steps a frame itself.
 */
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/driver/ScriptedInput.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wh {
namespace {

// The finger helpers that other driver commands (tap, drag) build on.
class ScriptedInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Input is static, so what an earlier test left in it is cleared before it is attached to
        // this runtime.
        Input::Reset();
        rt.RegisterScene("Test", 0, [](Scene&) {});
        Input::Attach(rt);
        Input::SetLogNotices(false);
        rt.Start();
        Input::AddPointerListener([this](const PointerNotice& e) {
            pointer.push_back({e, rt.FrameCount()});
        });
        Input::AddGestureListener(
            [this](const Gesture& g) { names.push_back(GestureNoticeName(g.notice)); });
    }
    void TearDown() override { rt.Shutdown(); }

    struct Seen {
        PointerNotice e;
        int64_t frame;
    };
    Runtime rt;
    std::vector<Seen> pointer;
    std::vector<std::string> names;
};

TEST_F(ScriptedInputTest, TapIsDownOneFrameUpOneFrame) {
    int64_t start = rt.FrameCount();
    ScriptedInput::Tap({300, 400});
    EXPECT_EQ(rt.FrameCount() - start, 2);
    ASSERT_EQ(pointer.size(), 2u);
    EXPECT_EQ(pointer[0].e.phase, PointerPhase::Down);
    EXPECT_EQ(pointer[1].e.phase, PointerPhase::Up);
    EXPECT_EQ(pointer[1].frame - pointer[0].frame, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(ScriptedInputTest, DragMovesEvenlyAndLiftsUnlessHeld) {
    // At 60 frames a second 0.05 s is 3 frames, each moving (300, 600) / 3 = (100, 200). With the
    // down and the up that makes five notices, one a frame.
    ScriptedInput::Drag({100, 100}, {400, 700}, 0.05, false);  // 3 frames of movement
    ASSERT_EQ(pointer.size(), 5u);
    EXPECT_EQ(pointer[0].e.position, Vec2(100, 100));
    EXPECT_EQ(pointer[1].e.position, Vec2(200, 300));
    EXPECT_EQ(pointer[2].e.position, Vec2(300, 500));
    EXPECT_EQ(pointer[3].e.position, Vec2(400, 700));
    EXPECT_EQ(pointer[4].e.phase, PointerPhase::Up);
    for (size_t i = 1; i < pointer.size(); ++i)
        EXPECT_EQ(pointer[i].frame - pointer[i - 1].frame, 1);

    // Cleared so that the last record below belongs to the second drag.
    pointer.clear();
    // Zero seconds still brings a move to the end point, and the held finger keeps its id, so the
    // next free one is id + 1.
    int64_t id = ScriptedInput::Drag({0, 0}, {10, 10}, 0, true);
    EXPECT_TRUE(Input::IsDown(InputSource::Script, id));
    EXPECT_EQ(pointer.back().e.phase, PointerPhase::Move);
    EXPECT_EQ(ScriptedInput::FreeId(), id + 1);
    // A held drag is what rotate turns around.
    EXPECT_TRUE(ScriptedInput::Rotate(90, 0.05));
    EXPECT_TRUE(Input::IsDown(InputSource::Script, id));
    // With one finger held, no two-finger transform stays active after the turn; with two held, as
    // in the next test, it does.
    EXPECT_FALSE(Input::TransformActive());
}

TEST_F(ScriptedInputTest, RotateWithTwoFingersHeldTurnsTheSecondAndLeavesItDown) {
    float sum = 0;
    int changed = 0;
    Input::AddGestureListener([&](const Gesture& g) {
        if (g.notice == GestureNotice::Transformed) {
            sum += g.deltaRotation;
            ++changed;
        }
    });
    ScriptedInput::Touch("down", 0, {540, 960});
    ScriptedInput::Touch("down", 1, {740, 960});
    Driver::StepFrames(1);
    EXPECT_TRUE(ScriptedInput::Rotate(-270, 0.05));  // 90° a frame, split into smaller moves
    EXPECT_NEAR(sum, -270, 0.05);
    // The smaller moves of one frame reach the listener as one notice, so three frames give three.
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(Input::TransformActive());
    // The second finger starts 200 px to the right of the first and ends straight in line with it
    // at 960 - 200 = 760, the distance unchanged.
    ASSERT_TRUE(Input::QueuedPosition(InputSource::Script, 1));
    EXPECT_NEAR(Input::QueuedPosition(InputSource::Script, 1)->x, 540, 0.05);
    EXPECT_NEAR(Input::QueuedPosition(InputSource::Script, 1)->y, 760,
                0.05);  // a quarter turn clockwise
}

TEST_F(ScriptedInputTest, RotateWithoutAFingerDoesNothing) {
    int64_t start = rt.FrameCount();
    EXPECT_FALSE(ScriptedInput::Rotate(30, 0.2));
    // A turn of 0.2 s would take 12 frames; with no finger down, none is stepped.
    EXPECT_EQ(rt.FrameCount(), start);
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace wh
