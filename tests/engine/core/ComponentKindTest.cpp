// Looking components up by kind: a component is found as its own class, as every class it
// derives from and as its other bases, never as an unrelated class, and the answer stays
// right when the same pair is asked again (it then comes from the kind tables).
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wh;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct DerivedTwice : Derived {};
struct Unrelated : Component {};
// An interface beside Component: its part sits after the Component part.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Listening : Base, Listener {};
// A class whose Component part does not start the object.
struct Payload {
    virtual ~Payload() = default;
    double data[3] = {};
};
struct PayloadFirst : Payload, Component {};

class ComponentKind : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.RegisterScene("Empty", 0, [](Scene&) {});
        rt.Start();
    }
    Runtime rt;
};

// Every lookup against dynamic_cast, the truth it must keep: each pair twice, in an order
// where the unrelated answers come first, so a table filled by one answer is read by the next.
template <class T>
void ExpectSameAsDynamicCast(Component* c, const std::string& what) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(c->As<T>(), dynamic_cast<T*>(c)) << what << ", round " << round;
        EXPECT_EQ(c->GetObject()->GetComponent<T>(), dynamic_cast<T*>(c))
            << what << ", round " << round;
    }
}

TEST_F(ComponentKind, EveryClassAndBaseIsFoundAndNothingElse) {
    struct Made {
        const char* what;
        Component* c;
    };
    const Made made[] = {
        {"Base", Object::Create("b")->AddComponent<Base>()},
        {"Derived", Object::Create("d")->AddComponent<Derived>()},
        {"DerivedTwice", Object::Create("dd")->AddComponent<DerivedTwice>()},
        {"Unrelated", Object::Create("u")->AddComponent<Unrelated>()},
        {"Listening", Object::Create("l")->AddComponent<Listening>()},
        {"PayloadFirst", Object::Create("p")->AddComponent<PayloadFirst>()},
    };
    for (const Made& m : made) {
        ExpectSameAsDynamicCast<Unrelated>(m.c, std::string(m.what) + " as Unrelated");
        ExpectSameAsDynamicCast<Listener>(m.c, std::string(m.what) + " as Listener");
        ExpectSameAsDynamicCast<DerivedTwice>(m.c, std::string(m.what) + " as DerivedTwice");
        ExpectSameAsDynamicCast<Derived>(m.c, std::string(m.what) + " as Derived");
        ExpectSameAsDynamicCast<Base>(m.c, std::string(m.what) + " as Base");
        ExpectSameAsDynamicCast<PayloadFirst>(m.c, std::string(m.what) + " as PayloadFirst");
        ExpectSameAsDynamicCast<Payload>(m.c, std::string(m.what) + " as Payload");
        ExpectSameAsDynamicCast<Component>(m.c, std::string(m.what) + " as Component");
    }
}

TEST_F(ComponentKind, AnInterfaceFoundThroughItsComponentIsTheSameObject) {
    auto* l = Object::Create("l")->AddComponent<Listening>();
    Listener* found = l->GetObject()->GetComponent<Listener>();
    ASSERT_NE(found, nullptr);
    found->heard = 7;
    EXPECT_EQ(l->heard, 7);
    auto* p = Object::Create("p")->AddComponent<PayloadFirst>();
    p->data[1] = 2.5;
    EXPECT_EQ(p->GetObject()->GetComponent<PayloadFirst>(), p);
    EXPECT_EQ(p->GetObject()->GetComponent<Payload>()->data[1], 2.5);
}

TEST_F(ComponentKind, LookupsOverATreeFindDerivedKindsInOrder) {
    Object* root = Object::Create("root");
    root->AddComponent<Unrelated>();
    auto* first = root->AddComponent<Derived>();
    Object* child = Object::Create("child", root);
    auto* second = child->AddComponent<DerivedTwice>();
    auto* third = child->AddComponent<Base>();
    EXPECT_EQ(root->GetComponent<Base>(), first);
    EXPECT_EQ(child->GetComponentInParent<Derived>(), second);
    std::vector<Base*> all;
    root->GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Base*>{first, second, third}));
    std::vector<Derived*> derived;
    rt.FindAll(derived);
    EXPECT_EQ(derived, (std::vector<Derived*>{first, second}));
    EXPECT_EQ(rt.FindFirst<DerivedTwice>(), second);
    EXPECT_EQ(rt.FindFirst<Listener>(), nullptr);
}

}  // namespace
