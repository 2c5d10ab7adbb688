// The hanging check: which released letters hang on the structure, directly or through
// other released letters; held letters cut every chain through them.
#include "PlayFixture.h"

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

struct PieceSpec {
    wh::Vec2 pos;
    bool held = false;
    int colliders = 1;
};
// The marks run parallel to the pieces: entry i is the answer wanted for piece i, so both lists
// need the same length.
struct HangCase {
    const char* name;
    std::vector<wh::Vec2> hooks;
    std::vector<PieceSpec> pieces;
    std::vector<bool> marked;
};

void PrintTo(const HangCase& c, std::ostream* os) {
    *os << c.name;
}

class Hanging : public PlayFixture, public ::testing::WithParamInterface<HangCase> {};

// The hook bar spans y -0.15..0.15; a unit box at y 0.6 overlaps it, each further 0.95 up
// overlaps the one below.
TEST_P(Hanging, MarksExactlyThePiecesThatHang) {
    const HangCase& c = GetParam();
    for (auto h : c.hooks) Hook(h);
    std::vector<AlphabetObject*> pieces;
    for (auto& p : c.pieces) pieces.push_back(Piece(p.pos, p.held, p.colliders));
    // No frame runs between placing and checking, so gravity has moved nothing and the overlaps
    // are exactly those the case lays out.
    Check();
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->IsTouchingHook(), c.marked[i]) << "piece " << i;
}

// The overlaps are 0.05 deep: the bar's top is at 0.15 and a box at 0.6 reaches down to 0.1. In
// the ring each piece touches two others, so the search must end although it can come back to
// where it began. With two colliders the first piece covers 0.1 to 1.1 and 0.4 to 1.4; the piece
// at 1.85 starts at 1.35 and so meets just the upper box.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hanging,
    ::testing::Values(HangCase{"direct", {{0, 0}}, {{{0, 0.6f}}}, {true}},
                      HangCase{"through a chain",
                               {{0, 0}},
                               {{{0, 0.6f}}, {{0, 1.55f}}, {{0, 2.5f}}},
                               {true, true, true}},
                      HangCase{"lying apart", {{0, 0}}, {{{0, 0.6f}}, {{5, 0.6f}}}, {true, false}},
                      HangCase{"through a held piece",
                               {{0, 0}},
                               {{{0, 0.6f}, true}, {{0, 1.55f}}, {{0, 2.5f}}},
                               {false, false, false}},
                      HangCase{"a held piece cuts only its own branch",
                               {{0, 0}},
                               {{{0, 0.6f}}, {{0, 1.55f}, true}, {{0.95f, 0.6f}}},
                               {true, false, true}},
                      HangCase{
                          "two hooks", {{0, 0}, {6, 0}}, {{{6, 0.6f}}, {{6, 1.55f}}}, {true, true}},
                      HangCase{"a ring of pieces ends",
                               {{0, 0}},
                               {{{0, 0.6f}}, {{0.95f, 0.6f}}, {{0.95f, 1.55f}}, {{0, 1.55f}}},
                               {true, true, true, true}},
                      HangCase{"reached again through a second collider",
                               {{0, 0}},
                               {{{0, 0.6f}, false, 2}, {{0, 1.85f}}, {{0.95f, 1.85f}}},
                               {true, true, true}},
                      HangCase{"no hook, no marks", {}, {{{0, 0.6f}}}, {false}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PlayFixture, ManyNoticesInOneFrameGiveOneCheck) {
    Hook({0, 0});
    Piece({0, 0.6f});
    // Requests don't add up: fifty of them leave one pending check, which the first run uses up.
    for (int i = 0; i < 50; ++i) GameManager::RequireCheck();
    EXPECT_TRUE(gm->RunRequestedCheck());
    EXPECT_FALSE(gm->RunRequestedCheck()) << "the request was used up";
}

TEST_F(PlayFixture, ClearFlagAndSavedPoses) {
    Hook({0, 0});
    AlphabetObject* a = Piece({0, 0.6f});
    AlphabetObject* b = Piece({4, 0.6f});
    // The clear flag needs all panels put down as well as all letters hanging, so both counts are
    // set to match the two pieces.
    gm->panelNum = 2;
    gm->putNum = 2;
    Check();
    EXPECT_FALSE(gm->isCheckClear) << "one piece does not hang";
    // Poses are saved per piece: the hanging one has its pose kept even though the stage as a
    // whole isn't clear.
    EXPECT_TRUE(a->replayData.isSaved);
    EXPECT_FALSE(b->replayData.isSaved);
    // The bar ends at x 1 and the moved box starts at 0.45, so the piece now lies on the bar
    // itself and also against its neighbour.
    b->body->SetPosition({0.95f, 0.6f});
    Check();
    EXPECT_TRUE(gm->isCheckClear);
    EXPECT_EQ(gm->TouchingCount(), 2);
    // Both letters still hang here; the put count of 1 against 2 panels alone takes the flag back
    // to false.
    gm->putNum = 1;  // a panel still in the tray
    Check();
    EXPECT_FALSE(gm->isCheckClear);
}

TEST_F(PlayFixture, DestroyedPieceFoundThroughTheCacheIsSkipped) {
    Hook({0, 0});
    AlphabetObject* a = Piece({0, 0.6f});
    AlphabetObject* b = Piece({0, 1.55f});
    Check();  // caches both colliders
    ASSERT_TRUE(b->IsTouchingHook());
    // The collider pointer is fetched while the piece still exists, because it is the key under
    // which the cache remembers it.
    wh::Collider2D* bc = b->GetObject()->GetComponent<wh::Collider2D>();
    wh::Object::Destroy(b->GetObject());
    EXPECT_FALSE(GameManager::GetAlphabetFromCollider(bc).Live())
        << "the cache answers a piece that is gone";
    // The destroyed piece's handle is still in the manager's list, so this check has to pass over
    // it and go on to mark the other piece.
    Check();
    EXPECT_TRUE(a->IsTouchingHook());
}

TEST_F(PlayFixture, ColliderLookupIsCachedAndFindsAncestors) {
    wh::Object* root = wh::Object::Create("piece");
    root->AddComponent<wh::Rigidbody2D>();
    auto* piece = root->AddComponent<AlphabetObject>();
    // The collider sits on a child while the piece component is on the root, so the lookup has to
    // climb the parents to find it.
    wh::Object* child = wh::Object::Create("part", root);
    auto* c = child->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
    EXPECT_EQ(GameManager::GetAlphabetFromCollider(c).Get(), piece);
    HookObject* h = Hook({0, -5});
    EXPECT_FALSE(GameManager::GetAlphabetFromCollider(h->colliders[0].Get()).Live());
    // A null collider is accepted and gives a handle that isn't live, the same answer as for a
    // collider without a piece.
    EXPECT_FALSE(GameManager::GetAlphabetFromCollider(nullptr).Live());
}

}  // namespace
