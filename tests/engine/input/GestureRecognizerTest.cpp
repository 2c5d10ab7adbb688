/*
 * Feeds finger events to GestureRecognizer and checks the notices it sends. Presses, releases and
 * the start and end of a transform are reported at once, while turning is collected and sent by
 * EndFrame as one sum. The angle comes from the line between two fingers, and a virtual turn feeds
 * the same transform without a second finger. Recorder keeps the notices in the order they arrive,
 * so the tests can compare whole sequences.
 */
#include "engine/input/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wh {
namespace {

// Records notices as short words so sequences read like the behaviour they check.
class Recorder {
  public:
    // The callback holds this Recorder's address, so a Recorder must not be copied or moved. It
    // writes to notices, which is constructed after r, so it may run only once the Recorder is
    // complete.
    GestureRecognizer r{[this](const Gesture& g) { notices.push_back(g); }};
    std::vector<Gesture> notices;

    std::vector<std::string> Names() const {
        std::vector<std::string> v;
        for (auto& g : notices) v.push_back(GestureNoticeName(g.notice));
        return v;
    }
    // Adds up what the Transformed notices carry, so a turn can be checked as a whole however many
    // frames it was spread over.
    float TotalRotation() const {
        float sum = 0;
        for (auto& g : notices)
            if (g.notice == GestureNotice::Transformed) sum += g.deltaRotation;
        return sum;
    }
    int Count(GestureNotice n) const {
        int c = 0;
        for (auto& g : notices) c += g.notice == n;
        return c;
    }
};

// The sine is subtracted because screen y grows downwards: 90° around (540, 960) with radius 200
// is (540, 760), above the centre. Growing degrees therefore run counter-clockwise for the viewer.
Vec2 OnCircle(Vec2 c, float r, float deg) {
    return {c.x + r * std::cos(deg * DEG2RAD), c.y - r * std::sin(deg * DEG2RAD)};  // y down
}

TEST(GestureRecognizer, OneFingerPressesAndReleases) {
    Recorder rec;
    rec.r.FingerDown(0, {100, 200});
    // The movement of a single finger sends no notice, not even when the frame ends.
    rec.r.FingerMove(0, {150, 260});
    rec.r.EndFrame();
    rec.r.FingerUp(0, {160, 270});
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"pressed", "released"}));
    EXPECT_EQ(rec.notices[0].position, Vec2(100, 200));
    EXPECT_EQ(rec.notices[1].position, Vec2(160, 270));  // where the finger left
    // The lifted finger is already taken off the count when the notice goes out.
    EXPECT_EQ(rec.notices[1].touchCount, 0);
}

TEST(GestureRecognizer, ReleaseComesOnlyWhenTheLastFingerLifts) {
    struct Case {
        const char* name;
        std::vector<int> liftOrder;
    };
    for (const Case& c :
         {Case{"first finger first", {0, 1}}, Case{"second finger first", {1, 0}}}) {
        SCOPED_TRACE(c.name);
        Recorder rec;
        const Vec2 at[2] = {{100, 100}, {300, 100}};
        rec.r.FingerDown(0, at[0]);
        rec.r.FingerDown(1, at[1]);
        rec.r.FingerUp(c.liftOrder[0], at[c.liftOrder[0]]);
        EXPECT_EQ(rec.Count(GestureNotice::Released), 0);
        EXPECT_EQ(rec.r.FingerCount(), 1);
        rec.r.FingerUp(c.liftOrder[1], at[c.liftOrder[1]]);
        // The first lift breaks the pair and completes the transform, whichever finger it is; only
        // the second one releases. No "transformed" appears because no finger moved.
        EXPECT_EQ(rec.Names(), (std::vector<std::string>{"pressed", "transform started",
                                                         "transform completed", "released"}));
    }
}

TEST(GestureRecognizer, SecondPressWhileAFingerIsDownIsNoPress) {
    Recorder rec;
    rec.r.FingerDown(0, {100, 100});
    rec.r.FingerDown(1, {300, 100});
    rec.r.FingerUp(1, {300, 100});
    rec.r.FingerDown(2, {500, 500});
    EXPECT_EQ(rec.Count(GestureNotice::Pressed), 1);
    // Fingers 0 and 1 start the first transform, the lift of finger 1 ends it, and finger 2 starts
    // another one with finger 0, which never left.
    EXPECT_EQ(rec.Count(GestureNotice::TransformStarted), 2);
}

TEST(GestureRecognizer, TwoFingerTurnReportsSignedDegreesCounterClockwisePositive) {
    struct Case {
        float degrees;
        int frames;
    };
    // Each frame turns by less than 180°, here at most 42.5°, because from two angles of a line a
    // larger step looks like a smaller one the other way. The -400 case, 20° a frame, shows that
    // the sum goes on past a full turn.
    for (const Case& c : {Case{30, 6}, Case{-30, 6}, Case{30, 1}, Case{170, 4}, Case{-400, 20}}) {
        SCOPED_TRACE(c.degrees);
        Recorder rec;
        Vec2 centre{540, 960};
        rec.r.FingerDown(0, centre);
        rec.r.FingerDown(1, OnCircle(centre, 200, 0));
        for (int i = 1; i <= c.frames; ++i) {
            // Worked out from the start angle each time, so rounding does not build up from frame
            // to frame.
            rec.r.FingerMove(1, OnCircle(centre, 200, c.degrees * float(i) / float(c.frames)));
            rec.r.EndFrame();
        }
        EXPECT_NEAR(rec.TotalRotation(), c.degrees, 1e-3);
        EXPECT_EQ(rec.Count(GestureNotice::Transformed), c.frames);
    }
}

TEST(GestureRecognizer, TurningEitherFingerOrBothCounts) {
    Recorder rec;
    // Both fingers turn 15° counter-clockwise about their middle: the line turns 15°.
    Vec2 mid{540, 960};
    rec.r.FingerDown(0, OnCircle(mid, 100, 180));
    rec.r.FingerDown(1, OnCircle(mid, 100, 0));
    // Moving one end by 15° on the circle turns the line by 7.5°, and the other finger adds the
    // same again, 15° in all.
    rec.r.FingerMove(0, OnCircle(mid, 100, 195));
    rec.r.FingerMove(1, OnCircle(mid, 100, 15));
    rec.r.EndFrame();
    ASSERT_EQ(rec.Count(GestureNotice::Transformed), 1);
    EXPECT_NEAR(rec.notices.back().deltaRotation, 15, 1e-3);
    EXPECT_NEAR(rec.notices.back().center.x, mid.x, 1e-3);
    EXPECT_NEAR(rec.notices.back().center.y, mid.y, 1e-3);
}

TEST(GestureRecognizer, OneChangedNoticePerFrameCarriesTheFrameSum) {
    Recorder rec;
    Vec2 c{540, 960};
    rec.r.FingerDown(0, c);
    rec.r.FingerDown(1, OnCircle(c, 200, 0));
    for (int step = 1; step <= 4; ++step)
        rec.r.FingerMove(1, OnCircle(c, 200, 10.0f * float(step)));
    EXPECT_EQ(rec.Count(GestureNotice::Transformed), 0);  // nothing until the frame ends
    rec.r.EndFrame();
    rec.r.EndFrame();  // a frame without movement sends nothing
    ASSERT_EQ(rec.Count(GestureNotice::Transformed), 1);
    EXPECT_NEAR(rec.notices.back().deltaRotation, 40, 1e-3);
}

// At most one Transformed goes out per frame. The lift already sends this frame's +10, so the new
// pair's turn from 90° to 95° is kept through the first EndFrame and sent by the second.
TEST(GestureRecognizer, ASecondTransformInTheSameFrameWaitsForTheNextFrame) {
    Recorder rec;
    Vec2 c{540, 960};
    rec.r.FingerDown(0, c);
    rec.r.FingerDown(1, OnCircle(c, 200, 0));
    rec.r.EndFrame();
    rec.r.FingerUp(1, OnCircle(c, 200, 10));  // sends +10, completes
    rec.r.FingerDown(2, OnCircle(c, 200, 90));
    rec.r.FingerMove(2, OnCircle(c, 200, 95));
    rec.r.EndFrame();
    EXPECT_EQ(rec.Count(GestureNotice::Transformed), 1);
    rec.r.EndFrame();
    ASSERT_EQ(rec.Count(GestureNotice::Transformed), 2);
    EXPECT_NEAR(rec.notices.back().deltaRotation, 5, 1e-3);
}

TEST(GestureRecognizer, TurnAcrossTheHalfTurnLineStaysSmall) {
    Recorder rec;
    Vec2 c{540, 960};
    rec.r.FingerDown(0, c);
    rec.r.FingerDown(1, OnCircle(c, 200, 170));
    // The plain difference, -170 - 170 = -340, has to be brought into the half turn either way,
    // which gives +20.
    rec.r.FingerMove(1, OnCircle(c, 200, 190));  // the line's angle jumps from 170 to -170
    rec.r.EndFrame();
    EXPECT_NEAR(rec.TotalRotation(), 20, 1e-3);
}

TEST(GestureRecognizer, LiftingAFingerFlushesItsLastTurnBeforeCompleting) {
    Recorder rec;
    Vec2 c{540, 960};
    rec.r.FingerDown(0, c);
    rec.r.FingerDown(1, OnCircle(c, 200, 0));
    // The turn comes only with the lift, without a move before it, so the position passed to
    // FingerUp must count. It has to be sent before the completion, and the EndFrame after it
    // finds nothing left.
    rec.r.FingerUp(1, OnCircle(c, 200, 25));
    rec.r.EndFrame();
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"pressed", "transform started", "transformed",
                                                     "transform completed"}));
    EXPECT_NEAR(rec.TotalRotation(), 25, 1e-3);
}

TEST(GestureRecognizer, AThirdFingerTakingOverDoesNotJump) {
    Recorder rec;
    Vec2 c{540, 960};
    rec.r.FingerDown(0, c);
    rec.r.FingerDown(1, OnCircle(c, 200, 0));
    rec.r.FingerDown(2, OnCircle(c, 200, 90));
    rec.r.FingerMove(2, OnCircle(c, 200, 120));  // not of the pair: no turn
    rec.r.EndFrame();
    EXPECT_EQ(rec.Count(GestureNotice::Transformed), 0);
    rec.r.FingerUp(1, OnCircle(c, 200, 0));  // the pair is now fingers 0 and 2, at 120°
    rec.r.FingerMove(2, OnCircle(c, 200, 130));
    // When the pair changes, the line jumps from 0° to 120°. The new angle is taken as the
    // starting point, so only the 10° moved afterwards count, and the transform goes on without a
    // second start.
    rec.r.EndFrame();
    EXPECT_NEAR(rec.TotalRotation(), 10, 1e-3);
    EXPECT_EQ(rec.Count(GestureNotice::TransformCompleted), 0);
    EXPECT_EQ(rec.Count(GestureNotice::TransformStarted), 1);
}

TEST(GestureRecognizer, VirtualTurnSumsStepsAndCompletesOnItsEnd) {
    Recorder rec;
    rec.r.FingerDown(0, {540, 960});
    // One finger is enough here: beginning the virtual turn starts the transform by itself.
    rec.r.VirtualTurnBegin();
    rec.r.VirtualTurn(15);
    rec.r.VirtualTurn(15);
    rec.r.EndFrame();
    rec.r.VirtualTurnEnd();
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"pressed", "transform started", "transformed",
                                                     "transform completed"}));
    EXPECT_NEAR(rec.TotalRotation(), 30, 1e-6);
    // Comes after the end as well, so it also must not start a transform again.
    rec.r.VirtualTurn(NAN);  // ignored
    EXPECT_FALSE(rec.r.TransformActive());
}

TEST(GestureRecognizer, VirtualTurnAndTwoFingersAreOneTransform) {
    Recorder rec;
    rec.r.FingerDown(0, {100, 100});
    rec.r.FingerDown(1, {300, 100});
    rec.r.VirtualTurnBegin();
    rec.r.FingerUp(1, {300, 100});  // the virtual turn still holds the transform
    EXPECT_TRUE(rec.r.TransformActive());
    // Now neither a pair of fingers nor a virtual turn is left, so the transform completes here,
    // once, although it had two sources.
    rec.r.VirtualTurnEnd();
    EXPECT_EQ(rec.Count(GestureNotice::TransformStarted), 1);
    EXPECT_EQ(rec.Count(GestureNotice::TransformCompleted), 1);
}

TEST(GestureRecognizer, UnknownFingersAreIgnored) {
    Recorder rec;
    rec.r.FingerMove(7, {1, 1});
    rec.r.FingerUp(7, {1, 1});
    rec.r.FingerDown(0, {1, 1});
    // A repeated id must not count as a second finger: that would start a transform of one finger
    // with itself.
    rec.r.FingerDown(0, {2, 2});  // already down
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"pressed"}));
    EXPECT_EQ(rec.r.FingerCount(), 1);
}

}  // namespace
}  // namespace wh
