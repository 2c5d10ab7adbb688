// The authored hooks and stars as physics: every shape is accepted, and a letter dropped on
// the peg comes to hang on it.
#include "tests/engine/physics/LetterPile.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeColliders.h"
#include "play/ShapeTemplate.h"

namespace wh::test {
namespace {

using wordhook::LoadShapeTemplates;
using wordhook::ShapeTemplate;
using ContentPhysicsTest = PhysicsFixture;

TEST_F(ContentPhysicsTest, EveryHookAndStarBuildsAndALetterHangsOnThePeg) {
    ContentErrors errors;
    const std::string content = std::string(WORDHOOK_SOURCE_DIR) + "/content";
    std::vector<ShapeTemplate> hooks =
        LoadShapeTemplates(content, ShapeTemplate::Kind::Hook, errors);
    std::vector<ShapeTemplate> stars =
        LoadShapeTemplates(content, ShapeTemplate::Kind::Star, errors);
    // The message is evaluated only when the assertion fails, so indexing the first error is fine
    // with an empty list.
    ASSERT_TRUE(errors.Empty()) << errors.List()[0].Text();
    // Capture starts after loading and is read after the loop, so it covers the building of every
    // shape.
    LogCapture log;
    Collider2D* peg = nullptr;
    for (auto* list : {&hooks, &stars})
        for (const ShapeTemplate& t : *list) {
            Object* root = Object::Create(t.id);
            root->SetLocalPosition({t.position, 0});
            // All templates share one world, so each root but the peg's is inactive except while
            // its shapes are counted. Left active, another hook or star could catch the letter or
            // hold it up.
            root->SetActive(t.id == "hook_peg");
            auto cols = AddShapeColliders(root, t.colliders);
            ASSERT_EQ(cols.size(), t.colliders.size());
            root->SetActive(true);
            // One collider spec may expand to several shapes, so the count is compared with the
            // expansion of that same spec; a shape that was refused would leave it short.
            for (size_t i = 0; i < cols.size(); ++i)
                EXPECT_EQ(size_t(cols[i]->ShapeCount()), ShapesFromSpec(t.colliders[i]).size())
                    << t.id;
            root->SetActive(t.id == "hook_peg");
            if (t.id == "hook_peg") peg = cols[0];
        }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Fails here if no template has the id hook_peg, before the letter is dropped on nothing.
    ASSERT_TRUE(peg);
    GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
    Object* a = Object::Create("A");
    a->SetLocalPosition({0.05f, 3.5f, 0});  // the peg goes through the A's counter
    auto* body = a->AddComponent<Rigidbody2D>();
    a->AddComponent<Collider2D>(ColliderDef{LetterShapes(*glyphs.Build(U'A'))});
    Frames(240);
    std::vector<Collider2D*> found;
    body->Overlap({}, found);
    // Compares the whole list: the letter must touch the peg's first collider and no other.
    EXPECT_EQ(found, std::vector<Collider2D*>{peg});
    // The letter started at 3.5, so it may have sunk by less than 1 unit after the 240 frames.
    EXPECT_GT(body->Position().y, 2.5f) << "hangs rather than falling";
}

}  // namespace
}  // namespace wh::test
