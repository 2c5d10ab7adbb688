// What starts a hanging check and what it leans on: real contacts beginning and ending in
// the physics world ask for one check however many there are in a frame, and the
// collider-to-piece lookup answers a collider from its cache once it has seen it.
#include "PlayFixture.h"

#include <map>

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

// Sits beside a letter on its object and notes in which frame each notice arrived.
class NoticeLog : public wh::Component {
  public:
    std::map<int64_t, int>* beginsByFrame = nullptr;
    std::map<int64_t, int>* endsByFrame = nullptr;
    void OnCollisionEnter2D(const wh::Collision2D&) override {
        ++(*beginsByFrame)[wh::Runtime::Get().FrameCount()];
    }
    void OnCollisionExit2D(const wh::Collision2D&) override {
        ++(*endsByFrame)[wh::Runtime::Get().FrameCount()];
    }
};

class CheckRequest : public PlayFixture {
  protected:
    std::map<int64_t, int> begins, ends;
    AlphabetObject* LoggedPiece(wh::Vec2 pos) {
        AlphabetObject* a = Piece(pos);
        auto* log = a->GetObject()->AddComponent<NoticeLog>();
        log->beginsByFrame = &begins;
        log->endsByFrame = &ends;
        return a;
    }
};

TEST_F(CheckRequest, ManyRealContactsInOneFrameAskForOneCheck) {
    Hook({0, 0}, {8, 0.3f});
    // Three letters let go on the bar, apart from each other: each begins touching it in the
    // first physics step.
    std::vector<AlphabetObject*> pieces{LoggedPiece({-2.5f, 0.6f}), LoggedPiece({0, 0.6f}),
                                        LoggedPiece({2.5f, 0.6f})};
    ASSERT_FALSE(gm->RunRequestedCheck()) << "nothing asked for a check before the step";
    rt->Frame();
    ASSERT_EQ(begins.size(), 1u) << "every contact began in the same frame";
    EXPECT_GE(begins.begin()->second, 3) << "one notice per letter at least";
    EXPECT_TRUE(gm->RunRequestedCheck()) << "the notices asked for a check";
    EXPECT_FALSE(gm->RunRequestedCheck()) << "one check for all of them";
    for (AlphabetObject* a : pieces) EXPECT_TRUE(a->IsTouchingHook());

    // Lifted off the bar: the contacts end, and that asks for a check too.
    for (AlphabetObject* a : pieces) {
        a->body->SetGravityScale(0);
        a->body->SetPosition(a->body->Position() + wh::Vec2{0, 5});
    }
    rt->Frame();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GE(ends.begin()->second, 3);
    EXPECT_TRUE(gm->RunRequestedCheck());
    EXPECT_FALSE(gm->RunRequestedCheck());
    for (AlphabetObject* a : pieces) EXPECT_FALSE(a->IsTouchingHook());
}

// The cache is observable through a hierarchy that changes after the first lookup: a cached
// answer stays, where a fresh walk up the parents would find the new owner.
TEST_F(CheckRequest, ASecondLookupAnswersFromTheCacheNotAFreshWalk) {
    wh::Object* first = wh::Object::Create("first");
    auto* firstPiece = first->AddComponent<AlphabetObject>();
    wh::Object* second = wh::Object::Create("second");
    auto* secondPiece = second->AddComponent<AlphabetObject>();
    wh::Object* part = wh::Object::Create("part", first);
    auto* c = part->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
    ASSERT_EQ(GameManager::GetAlphabetFromCollider(c).Get(), firstPiece);
    part->SetParent(second);
    ASSERT_EQ(part->GetComponentInParent<AlphabetObject>(), secondPiece) << "a walk would move";
    EXPECT_EQ(GameManager::GetAlphabetFromCollider(c).Get(), firstPiece) << "cached";

    // A collider that no piece owned is remembered as such.
    HookObject* h = Hook({0, -5});
    wh::Collider2D* hc = h->colliders[0].Get();
    ASSERT_FALSE(GameManager::GetAlphabetFromCollider(hc).Live());
    h->GetObject()->AddComponent<AlphabetObject>();
    EXPECT_FALSE(GameManager::GetAlphabetFromCollider(hc).Live()) << "no piece, looked up once";
}

}  // namespace
