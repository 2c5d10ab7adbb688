/*
 * Builds sequences out of tweens, intervals and callbacks, then advances the shared engine by hand
 * in steps of 1/60 s and checks the values at known moments. Thirty frames are half a second,
 * which is how the step counts translate into positions on a timeline. Checks for completion run a
 * frame or more past the end, so rounding in the summed time cannot decide them.
 */
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace wh;

namespace {
constexpr double DT = 1.0 / 60.0;
void Step(int frames) {
    for (int i = 0; i < frames; ++i) TweenEngine::Get().Update(DT, DT);
}
// Linear easing makes each expected value a plain share of the elapsed time. The getter and setter
// refer to v itself and hold no copy.
Tween Lin(float& v, float end, float d) {
    return Tween::Float([&v] { return v; }, [&v](float x) { v = x; }, end, d).SetEase(Ease::Linear);
}
}  // namespace

TEST(Sequence, AppendJoinInsertAndCallbacks) {
    float a = 0, b = 0, c = 0;
    std::string log;
    Sequence s = Sequence::Create();
    // On the timeline, a runs from 0 to 1 s, b from 0 to 0.5 s, the interval from 1 to 1.5 s with
    // its callback at the end, and c from 0.25 to 0.75 s. The inserted items do not lengthen the
    // total of 1.5 s.
    s.Append(Lin(a, 1, 1.0f))
        .Join(Lin(b, 2, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log += "cb;"; })
        .Insert(0.25f, Lin(c, 1, 0.5f))
        .InsertCallback(0.0f, [&] { log += "start;"; })
        .OnComplete([&] { log += "done;"; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Step(30);
    EXPECT_NEAR(a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(b, 2) << "joined with the first tween";
    EXPECT_NEAR(c, 0.5f, 1e-3) << "inserted at 0.25 s";
    EXPECT_EQ(log, "start;");
    Step(45);  // 1.25 s: inside the interval
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(log, "start;");
    Step(16);
    EXPECT_EQ(log, "start;cb;done;");
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, RelativeStepsStartWhereThePreviousEnded) {
    float y = 0;
    Sequence s = Sequence::Create();
    // The second step is relative to the 20 reached by the first, so it returns to 0. One cycle
    // lasts 0.5 + 1 + 0.5 = 2 s, or 120 frames.
    s.Append(Lin(y, 20, 0.5f).SetRelative())
        .AppendInterval(1.0f)
        .Append(Lin(y, -20, 0.5f).SetRelative());
    s.SetLoops(-1);
    Step(60);  // 1 s: waiting at the top
    EXPECT_FLOAT_EQ(y, 20);
    Step(60);  // 2 s: back down, end of the first cycle
    EXPECT_NEAR(y, 0, 1e-3);
    Step(15);  // second cycle, halfway up
    EXPECT_NEAR(y, 10, 1e-3);
    // Brings the total to 360 frames, the end of the third cycle.
    Step(240 - 15);
    EXPECT_NEAR(y, 0, 1e-3) << "returns to its start every cycle";
}

TEST(Sequence, NestedSequences) {
    float a = 0, b = 0;
    Sequence inner = Sequence::Create();
    inner.Append(Lin(a, 1, 0.5f)).Append(Lin(b, 1, 0.5f));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.5f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    // At 0.75 s the inner sequence is 0.25 s old: a is halfway and b has not begun.
    Step(45);
    EXPECT_NEAR(a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(b, 0);
    Step(46);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive()) << "children die with their sequence";
}

TEST(Sequence, KeptSequenceRestartsOnPlayAfterCompletion) {
    float v = 0;
    int done = 0;
    Sequence s = Sequence::Create();
    s.Append(Lin(v, 1, 0.5f)).SetAutoKill(false).OnComplete([&] { ++done; });
    Step(40);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(s.IsActive());
    // Play on a finished sequence starts it over, so 15 frames later v is at half again and the
    // completion callback fires a second time.
    s.Play();
    Step(15);
    EXPECT_NEAR(v, 0.5f, 1e-3);
    Step(30);
    EXPECT_EQ(done, 2);
}

TEST(Sequence, CannotChangeOnceStarted) {
    float v = 0, w = 0;
    Sequence s = Sequence::Create();
    s.Append(Lin(v, 1, 1.0f));
    Step(1);
    Tween late = Lin(w, 1, 0.1f);
    // The sequence has already started, so it refuses the tween and keeps its length. The tween
    // stays alive by itself and needs only 6 frames for its 0.1 s.
    s.Append(late);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(10);
    EXPECT_FLOAT_EQ(w, 1) << "the refused tween plays on its own";
}

TEST(Sequence, KilledChildIsSkipped) {
    float a = 0, b = 0;
    Tween ta = Lin(a, 1, 0.5f);
    Sequence s = Sequence::Create();
    s.Append(ta).Append(Lin(b, 1, 0.5f));
    Step(10);
    // Killed after 10 of its 30 frames, a stays near a third. The sequence carries on, and b still
    // reaches its end.
    ta.Kill();
    Step(60);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_LT(a, 0.5f);
}
