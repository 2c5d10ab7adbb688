// The golden test: a fixed pile of letters on a static hook, stepped a fixed number of times,
// hashes to a stored value. A change of simulation behaviour (the wrapper, the glyph pieces,
// the Box2D build) changes the hash; if the change is intended, store the new hash.
#include "tests/engine/physics/LetterPile.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace wh::test {
namespace {

constexpr uint64_t GOLDEN_HASH = 0xed63df32cd2e0750ull;
constexpr int STEPS = 300;

uint64_t RunPile() {
    Runtime rt;
    rt.RegisterScene("Test", 0, [](Scene&) {});
    rt.Start();
    PhysicsWorld world;
    GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
    auto bodies = BuildLetterPile(glyphs, "WORDHOOKGAME");
    for (int i = 0; i < STEPS; ++i) rt.Frame();
    for (Rigidbody2D* b : bodies) EXPECT_TRUE(IsFinite(b->Position()));
    return world.StateHash();
}

TEST(PhysicsGolden, PileOfLettersOnAHookHashesToTheStoredState) {
    uint64_t h = RunPile();
    EXPECT_EQ(h, GOLDEN_HASH) << "state hash 0x" << std::hex << h;
}

TEST(PhysicsGolden, TwoRunsAgree) {
    EXPECT_EQ(RunPile(), RunPile());
}

}  // namespace
}  // namespace wh::test
