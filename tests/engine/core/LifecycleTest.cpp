// Lifecycle order of component hooks across creation, activation, templates and destroys.
#include "tests/support/CountingComponent.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace wh;
using whtest::CountingComponent;
using whtest::Journal;

namespace {

// One row of the table below: a named scenario and the hooks it must cause, in order.
struct LifecycleCase {
    const char* name;
    std::function<void(Runtime&)> act;  // runs in the scene builder's world, after Start
    std::vector<std::string> expected;  // journal after act + two frames
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `LifecycleCase`. Without it a failure would show the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

// Two frames follow each action: hooks that wait for a frame get their turn, and one that wrongly
// ran again would show up as an extra entry.
TEST_P(Lifecycle, HooksRunInOrder) {
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    // The journal is shared by all tests, so entries from earlier ones have to go first.
    Journal().clear();
    GetParam().act(rt);
    rt.Frame();
    rt.Frame();
    std::vector<std::string> got;
    // Update entries depend on how many frames ran, not on the lifecycle, so they are left out of
    // the comparison.
    for (auto& e : Journal())
        if (e.find(":update") == std::string::npos) got.push_back(e);
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifecycle,
    ::testing::Values(
        LifecycleCase{"ActiveObject",
                      [](Runtime&) { Object::Create("a")->AddComponent<CountingComponent>("a"); },
                      {"a:awake", "a:enable", "a:start"}},
        LifecycleCase{"CreatedInactiveAwakesOnFirstActivation",
                      [](Runtime& rt) {
                          Object* o = Object::Create("a");
                          // Must come before `AddComponent`: on an active object the component
                          // would awake and enable as it is added.
                          o->SetActive(false);
                          o->AddComponent<CountingComponent>("a");
                          // Splits the journal: a hook that ran while the object was inactive
                          // would stand before the mark.
                          Journal().push_back("--");
                          o->SetActive(true);
                          (void)rt;
                      },
                      {"--", "a:awake", "a:enable", "a:start"}},
        LifecycleCase{"InactiveParentKeepsChildAsleep",
                      [](Runtime&) {
                          Object* p = Object::Create("p");
                          p->SetActive(false);
                          // The child is active itself, but its inactive parent holds back even
                          // awake, so the journal stays empty.
                          Object::Create("c", p)->AddComponent<CountingComponent>("c");
                      },
                      {}},
        LifecycleCase{"DestroyedInItsOwnStart",
                      [](Runtime&) {
                          auto* c = Object::Create("a")->AddComponent<CountingComponent>("a");
                          // Setting the flag after `AddComponent` is early enough, because start
                          // waits for the frame. Disable and destroy then follow as for any other
                          // destroy.
                          c->destroyInStart = true;
                      },
                      {"a:awake", "a:enable", "a:start", "a:disable", "a:destroy"}},
        LifecycleCase{"ParentDestroyedTakesChildren",
                      [](Runtime&) {
                          Object* p = Object::Create("p");
                          p->AddComponent<CountingComponent>("p");
                          Object::Create("c", p)->AddComponent<CountingComponent>("c");
                          // Destroyed before the first frame, so neither component starts. The
                          // whole subtree is disabled first, parent before child, and only then
                          // destroyed in the same order.
                          Object::Destroy(p);
                      },
                      {"p:awake", "p:enable", "c:awake", "c:enable", "p:disable", "c:disable",
                       "p:destroy", "c:destroy"}},
        LifecycleCase{"TemplateCopyUsableAtOnce",
                      [](Runtime& rt) {
                          rt.RegisterTemplate("T", [](Object* parent) {
                              Object* o = Object::Create("t", parent);
                              o->AddComponent<CountingComponent>("t1");
                              // Stands before both awakes in the expected list although "t1" was
                              // added earlier: hooks are held back until the builder has returned.
                              Journal().push_back("built");
                              o->AddComponent<CountingComponent>("t2");
                              return o;
                          });
                          Object* copy = rt.Instantiate("T");
                          // Awake and enable have run by now, component by component, so the
                          // caller gets a copy ready for use; start still waits for the frame.
                          Journal().push_back("returned");
                          (void)copy;
                      },
                      {"built", "t1:awake", "t1:enable", "t2:awake", "t2:enable", "returned",
                       "t1:start", "t2:start"}},
        LifecycleCase{"DisabledComponentAwakesButDoesNotEnable",
                      [](Runtime& rt) {
                          rt.RegisterTemplate("T", [](Object* parent) {
                              Object* o = Object::Create("t", parent);
                              // The switch-off works because the builder holds hooks back. Outside
                              // a template the component of an active object would have been
                              // enabled before this call.
                              o->AddComponent<CountingComponent>("d")->SetEnabled(false);
                              return o;
                          });
                          rt.Instantiate("T");
                      },
                      {"d:awake"}},
        LifecycleCase{"DeactivateThenReactivate",
                      [](Runtime&) {
                          Object* o = Object::Create("a");
                          o->AddComponent<CountingComponent>("a");
                          // The component was enabled when added, so the journal shows a second
                          // enable but only one awake. Start comes once, in the first frame after
                          // both switches.
                          o->SetActive(false);
                          o->SetActive(true);
                      },
                      {"a:awake", "a:enable", "a:disable", "a:enable", "a:start"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised suite is registered as "Cases/Lifecycle", so plain tests can use the name
// `Lifecycle` beside it.
TEST(Lifecycle, UpdateRunsEveryFrameOnlyAfterStart) {
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    auto* c = Object::Create("a")->AddComponent<CountingComponent>();
    EXPECT_EQ(c->updates, 0);
    rt.Frame();
    // Start and the first update fall in the same frame; a new component does not lose a frame in
    // between.
    EXPECT_EQ(c->updates, 1);
    c->SetEnabled(false);
    rt.Frame();
    EXPECT_EQ(c->updates, 1);
    c->SetEnabled(true);
    rt.Frame();
    // Updates resume in the first frame after re-enabling, and the frame missed while disabled is
    // not made up.
    EXPECT_EQ(c->updates, 2);
}

// Four objects carry a matching component, but only "b" and "d" count: "off" is inactive and
// "gone" is destroyed.
TEST(Lifecycle, FindAllIncludesDerivedKindsOnActiveObjectsOnly) {
    struct Base : Component {};
    struct Derived : Base {};
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    Object::Create("b")->AddComponent<Base>();
    Object::Create("d")->AddComponent<Derived>();
    Object* off = Object::Create("off");
    off->AddComponent<Derived>();
    off->SetActive(false);
    Object* gone = Object::Create("gone");
    gone->AddComponent<Derived>();
    // No frame follows, so the object is still waiting for its end-of-frame removal; the search
    // has to skip it already.
    Object::Destroy(gone);
    std::vector<Base*> found;
    // The element type of the vector selects the kind, so asking for `Base` also returns `Derived`
    // components.
    rt.FindAll(found);
    EXPECT_EQ(found.size(), 2u);
}

TEST(Lifecycle, FocusReachesActiveComponents) {
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    Object::Create("a")->AddComponent<CountingComponent>("a")->quietUpdates = true;
    Object* off = Object::Create("b");
    off->AddComponent<CountingComponent>("b");
    // Comes after the component was added, so "b" had been awake and enabled; it is its inactive
    // object that keeps the notices away.
    off->SetActive(false);
    Journal().clear();
    // Focus changes reach the components inside the call, without a frame, so the journal can be
    // read straight after.
    rt.SetFocus(false);
    rt.SetFocus(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:unfocus", "a:focus"}));
}

}  // namespace
