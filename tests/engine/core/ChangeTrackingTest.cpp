// The versions and stamps caches are checked against: each change moves exactly the ones that
// must see it (a cache kept on the others stays valid), and setting a value again moves none.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

using namespace wh;

namespace {

// root ─ mid ─ leaf (with a component), leaf2; `other` is a second root.
struct Tree {
    // Objects by the names the expected sets use. An object made by a change is not entered here,
    // so only its effect on the others is compared.
    std::map<std::string, Object*> at;
    // The component on leaf that the cases destroy or disable.
    Component* part = nullptr;
};

// One change and the exact sets of names it must move. The sets are compared for equality, so a
// version that moves without need fails just as one that stays still.
struct ChangeCase {
    const char* name;
    std::function<void(Tree&)> change;
    // Moves on the parent when its list of children changes, and also when a child is hidden or
    // gains or loses a component; a child that merely moves leaves it alone.
    std::set<std::string> children;  // whose ChildrenVersion moves
    // One version for the whole program. Creating a bare child or hiding an object leaves it
    // alone; adding or destroying a component, destroying, reparenting and reordering move it.
    bool hierarchy;                  // whether HierarchyVersion moves
    // Runs upwards: the changed object and its ancestors, so a cache over a subtree need only look
    // at the stamp of its root.
    std::set<std::string> subtree;   // whose SubtreeStamp moves
    // Runs downwards: the object and its descendants, since their place in the world depends on
    // it.
    std::set<std::string> pose;      // whose PoseStamp moves
};

// gtest calls this to show the parameter; without it the struct would be printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

struct Readings {
    std::map<std::string, uint64_t> children, subtree, pose;
    uint64_t hierarchy = 0;
};

// Follows every pointer in the tree, also one the change has just destroyed, so it relies on a
// destroyed object staying readable until the second reading is done.
Readings Read(const Tree& t) {
    Readings r;
    for (auto& [name, o] : t.at) {
        r.children[name] = o->ChildrenVersion();
        r.subtree[name] = o->SubtreeStamp();
        r.pose[name] = o->PoseStamp();
    }
    r.hierarchy = Object::HierarchyVersion();
    return r;
}

// Both maps come from the same tree, so a name in one is in the other; at() would throw if that
// stopped being true.
std::set<std::string> Moved(const std::map<std::string, uint64_t>& before,
                            const std::map<std::string, uint64_t>& after) {
    std::set<std::string> out;
    for (auto& [name, v] : before)
        if (after.at(name) != v) out.insert(name);
    return out;
}

class ChangeTracking : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTracking, MovesWhatMustSeeTheChangeAndNothingElse) {
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    Tree t;
    t.at["root"] = Object::Create("root");
    t.at["mid"] = Object::Create("mid", t.at["root"]);
    // Leaf is created before leaf2 and so has sibling index 0, which the two reordering cases
    // build on.
    t.at["leaf"] = Object::Create("leaf", t.at["mid"]);
    t.at["leaf2"] = Object::Create("leaf2", t.at["mid"]);
    t.at["other"] = Object::Create("other");
    t.part = t.at["leaf"]->AddComponent<Component>();
    const ChangeCase& c = GetParam();
    Readings before = Read(t);
    // Taken after the first reading and before the change, so a stamp handed out by the change
    // must be greater.
    uint64_t clock = Object::ChangeClock();
    c.change(t);
    Readings after = Read(t);
    EXPECT_EQ(Moved(before.children, after.children), c.children);
    EXPECT_EQ(after.hierarchy != before.hierarchy, c.hierarchy);
    EXPECT_EQ(Moved(before.subtree, after.subtree), c.subtree);
    EXPECT_EQ(Moved(before.pose, after.pose), c.pose);
    // Being different is not enough: a cache that keeps the highest stamp it has seen would miss
    // one that went backwards.
    for (const std::string& name : c.subtree)
        EXPECT_GT(after.subtree[name], clock) << name << ": stamps only grow";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeTracking,
    ::testing::Values(
        ChangeCase{"Moved",
                   [](Tree& t) {
                       // The stamps part ways here: root sees its subtree change but keeps its
                       // pose, while leaf and leaf2 get a new pose with an unchanged subtree.
                       t.at["mid"]->SetLocalPosition({1, 2, 3});
                   },
                   {},
                   false,
                   {"mid", "root"},
                   {"mid", "leaf", "leaf2"}},
        ChangeCase{"MovedToWhereItIs",
                   [](Tree& t) { t.at["mid"]->SetLocalPosition(t.at["mid"]->LocalPosition()); },
                   {},
                   false,
                   {},
                   {}},
        ChangeCase{"MovedInTheWorld",
                   [](Tree& t) {
                       // Setting a world position ends up as a local change of leaf, so leaf2
                       // beside it keeps its pose.
                       t.at["leaf"]->SetWorldPosition({4, 0, 0});
                   },
                   {},
                   false,
                   {"leaf", "mid", "root"},
                   {"leaf"}},
        ChangeCase{"Turned",
                   [](Tree& t) { t.at["leaf"]->SetLocalRotation(Quat::FromZ(10)); },
                   {},
                   false,
                   {"leaf", "mid", "root"},
                   {"leaf"}},
        ChangeCase{"TurnedInTheWorld",
                   [](Tree& t) { t.at["leaf"]->SetWorldRotation(Quat::FromZ(10)); },
                   {},
                   false,
                   {"leaf", "mid", "root"},
                   {"leaf"}},
        ChangeCase{"Scaled",
                   [](Tree& t) {
                       // Nothing lies above root, so its subtree stamp moves alone, while the pose
                       // moves for the whole tree below it. The second root stays untouched.
                       t.at["root"]->SetLocalScale({2, 2, 1});
                   },
                   {},
                   false,
                   {"root"},
                   {"root", "mid", "leaf", "leaf2"}},
        ChangeCase{"ZeroTurnedNegative",
                   [](Tree& t) {
                       // -0.0f == 0.0f is true, so a plain comparison would take this for no
                       // change. It has to count as one.
                       t.at["leaf"]->SetLocalPosition({-0.0f, 0, 0});
                   },
                   {},
                   false,
                   {"leaf", "mid", "root"},
                   {"leaf"}},
        ChangeCase{"Hidden",
                   [](Tree& t) { t.at["leaf"]->SetActive(false); },
                   {"mid"},
                   false,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{
            "ShownWhileShown", [](Tree& t) { t.at["leaf"]->SetActive(true); }, {}, false, {}, {}},
        ChangeCase{"ChildCreated",
                   [](Tree& t) { Object::Create("new", t.at["leaf"]); },
                   {"leaf"},
                   false,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{"ComponentAdded",
                   [](Tree& t) { t.at["leaf"]->AddComponent<Component>(); },
                   {"mid"},
                   true,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{"ComponentDestroyed",
                   [](Tree& t) { Object::Destroy(t.part); },
                   {"mid"},
                   true,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{"ComponentDisabled",
                   [](Tree& t) { t.part->SetEnabled(false); },
                   {},
                   false,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{"Destroyed",
                   [](Tree& t) { Object::Destroy(t.at["leaf"]); },
                   {"mid"},
                   true,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{"MovedToAnotherParent",
                   [](Tree& t) { t.at["leaf"]->SetParent(t.at["other"]); },
                   {"mid", "other"},
                   true,
                   {"leaf", "mid", "root", "other"},
                   {"leaf"}},
        ChangeCase{"MovedAmongItsSiblings",
                   [](Tree& t) { t.at["leaf"]->SetSiblingIndex(1); },
                   {"mid"},
                   true,
                   {"leaf", "mid", "root"},
                   {}},
        ChangeCase{"PutWhereItIsAmongItsSiblings",
                   [](Tree& t) { t.at["leaf"]->SetSiblingIndex(0); },
                   {},
                   false,
                   {},
                   {}},
        ChangeCase{"ReportedByAComponent",
                   [](Tree& t) { t.at["leaf2"]->MarkChanged(); },
                   {},
                   false,
                   {"leaf2", "mid", "root"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
