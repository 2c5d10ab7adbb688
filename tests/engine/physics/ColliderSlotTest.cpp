// Collider slots: unique among live colliders, handed on once a collider is gone, so tables
// indexed by them stay as long as the most colliders alive at once; ids are never reused.
#include "PhysicsTestUtil.h"

#include <set>

namespace wh {
namespace {

using ColliderSlots = test::PhysicsFixture;

Collider2D* Make() {
    return Object::Create("c")->AddComponent<Collider2D>(ColliderDef{{Shape2D::Box({1, 1})}});
}

TEST_F(ColliderSlots, LiveCollidersNeverShareASlot) {
    std::set<uint32_t> slots;
    for (int i = 0; i < 50; ++i) {
        Collider2D* c = Make();
        EXPECT_TRUE(slots.insert(c->Slot()).second) << "slot " << c->Slot() << " given twice";
        EXPECT_LT(c->Slot(), Collider2D::SlotLimit());
    }
}

TEST_F(ColliderSlots, AGoneCollidersSlotGoesToTheNextOneItsIdDoesNot) {
    Collider2D* old = Make();
    uint32_t slot = old->Slot();
    uint64_t id = old->Id();
    Object::Destroy(old->GetObject());
    Frames(1);  // its memory goes at the end of the frame, and its slot with it
    uint32_t limit = Collider2D::SlotLimit();
    Collider2D* next = Make();
    EXPECT_EQ(next->Slot(), slot);
    EXPECT_GT(next->Id(), id);
    EXPECT_EQ(Collider2D::SlotLimit(), limit);
}

TEST_F(ColliderSlots, ADisabledOrDyingColliderKeepsItsSlot) {
    Collider2D* off = Make();
    off->SetEnabled(false);  // out of the simulation, still alive
    Collider2D* dying = Make();
    EXPECT_NE(dying->Slot(), off->Slot());
    Object::Destroy(dying->GetObject());  // not live any more, still in memory this frame
    Collider2D* next = Make();
    EXPECT_NE(next->Slot(), off->Slot());
    EXPECT_NE(next->Slot(), dying->Slot());
}

TEST_F(ColliderSlots, CreatingAndDestroyingManyKeepsTheLimit) {
    for (int i = 0; i < 10; ++i) Make();
    Frames(1);
    uint32_t limit = Collider2D::SlotLimit();
    for (int round = 0; round < 200; ++round) {
        std::vector<Collider2D*> made;
        for (int i = 0; i < 10; ++i) made.push_back(Make());
        for (Collider2D* c : made) Object::Destroy(c->GetObject());
        Frames(1);
    }
    EXPECT_LE(Collider2D::SlotLimit(), limit + 10);
}

}  // namespace
}  // namespace wh
