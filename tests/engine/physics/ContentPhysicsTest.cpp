// The generated letters as physics: every piece is accepted.
#include "tests/engine/physics/LetterPile.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include "engine/core/Log.h"

namespace wh::test {
namespace {

using ContentPhysicsTest = PhysicsFixture;

// A refused polygon would lower the shape count and log a warning, so equal counts and an empty
// log show that every piece was taken. The mass must be 1 whatever the letter's area. No frame
// runs, so letters overlapping at the origin do not matter.
TEST_F(ContentPhysicsTest, EveryLetterBecomesACompoundColliderWithAllItsPieces) {
    LogCapture log;
    GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto g = glyphs.Build(char32_t(c));
        Object* o = Object::Create(std::string(1, c));
        auto* body = o->AddComponent<Rigidbody2D>();
        auto* col = o->AddComponent<Collider2D>(ColliderDef{LetterShapes(*g)});
        EXPECT_EQ(col->ShapeCount(), int(g->pieces.size())) << c;
        EXPECT_NEAR(body->SimulatedMass(), 1.0f, 1e-5f) << c;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace wh::test
