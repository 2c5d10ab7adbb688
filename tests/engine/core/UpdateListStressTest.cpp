// Built with AddressSanitizer: the frame's list of components to update, across destroys and
// the compaction of the lists. Nothing destroyed is updated again or touched once freed.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wh;

namespace {

// The frame calls Update only where a class has one, but a class inherits its base's: every
// component whose class or a base has an Update gets it, once a frame, in creation order.
TEST(UpdateList, ReachesEveryClassWithAnUpdateOfItsOwnOrInherited) {
    struct Ticking : Component {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void Update() override { log->push_back(name); }
    };
    struct TickingKind : Ticking {};
    struct Still : Component {};
    static_assert(kind::Updates<Ticking>() && kind::Updates<TickingKind>());
    static_assert(!kind::Updates<Still>() && !kind::Updates<Component>());
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    std::vector<std::string> log;
    Object* o = Object::Create("o");
    auto* a = o->AddComponent<Ticking>();
    o->AddComponent<Still>();
    auto* b = Object::Create("p")->AddComponent<TickingKind>();
    auto* c = o->AddComponent<Ticking>();
    a->log = b->log = c->log = &log;
    a->name = "a", b->name = "b", c->name = "c";
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    log.clear();
    Object::Destroy(b);
    rt.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    // Enough destroyed to compact the lists: the survivors keep their order and their places.
    std::vector<Object*> many;
    for (int i = 0; i < 100; ++i) {
        many.push_back(Object::Create("many"));
        auto* t = many.back()->AddComponent<Ticking>();
        t->log = &log;
        t->name = i == 50 ? "kept" : "many";
    }
    for (int i = 0; i < 100; ++i)
        if (i != 50) Object::Destroy(many[size_t(i)]);
    rt.Frame();  // the destroys and the compaction
    log.clear();
    Object::Destroy(c);
    rt.Frame();
    rt.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "kept", "a", "kept"}));
}

}  // namespace
