// Built with AddressSanitizer: a thousand coroutines started, then their objects
// deactivated or destroyed mid-wait. None may resume or touch freed memory.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

// Starts a thousand looping coroutines, stops about two thirds of them and compares counters to
// see which still run. The counters live in the test and not in the components, so they can be
// read after an object is gone.
int g_resumedAfterStop = 0;

struct Sleeper : Component {
    int* counter = nullptr;
    Task Loop(int waitFrames) {
        for (;;) {
            // Waits of one to four frames plus a timed one, so the stop catches coroutines in both
            // kinds of wait.
            for (int i = 0; i < waitFrames; ++i) co_await NextFrame();
            ++*counter;
            co_await WaitForSeconds(0.05);
        }
    }
};

TEST(CoroutineStress, ThousandStoppedMidWaitNeverResume) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    std::vector<Object*> objs;
    // Sized once, because the components hold pointers into it.
    std::vector<int> counters(1000, 0);
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::Create("s" + std::to_string(i));
        auto* s = o->AddComponent<Sleeper>();
        s->counter = &counters[i];
        s->StartCoroutine(s->Loop(1 + i % 4));
        objs.push_back(o);
    }
    for (int f = 0; f < 10; ++f) rt.Frame();
    std::vector<int> snapshot = counters;
    for (int i = 0; i < 1000; ++i) {
        // Object 1 is deactivated, 6 destroyed, 3 both, and 2 runs on.
        if (i % 2) objs[i]->SetActive(false);
        if (i % 3 == 0) Object::Destroy(objs[i]);
    }
    for (int f = 0; f < 30; ++f) rt.Frame();
    for (int i = 0; i < 1000; ++i)
        if (i % 2 || i % 3 == 0) g_resumedAfterStop += counters[i] != snapshot[i];
    EXPECT_EQ(g_resumedAfterStop, 0);
    for (int i = 0; i < 1000; ++i)
        if (!(i % 2 || i % 3 == 0)) {
            // The survivors must advance, or the zero above would prove nothing.
            EXPECT_GT(counters[i], snapshot[i]) << i;
        }
    // Reactivated objects do not bring their coroutines back either.
    for (int i = 0; i < 1000; ++i)
        if (i % 2 && i % 3) objs[i]->SetActive(true);
    snapshot = counters;
    for (int f = 0; f < 10; ++f) rt.Frame();
    for (int i = 0; i < 1000; ++i)
        if (i % 2 && i % 3) {
            EXPECT_EQ(counters[i], snapshot[i]);
        }
}

}  // namespace
