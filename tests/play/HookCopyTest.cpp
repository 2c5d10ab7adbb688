// A hook structure's colliders and meshes belong to its template: a copy made under a parent
// that is switched on only later still has them, and real letters dropped on it hang.
#include "PlayFixture.h"
#include "tests/support/ContentFixture.h"

#include "engine/render/RenderComponents.h"
#include "play/FontSetData.h"
#include "play/StageTemplates.h"

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

// The hanging check works with the hooks gm holds, so a test has to call CollectHooks before it
// drops letters.
class HookCopy : public PlayFixture {
  protected:
    // Drops the letters of `word` in a row above the bar, lets them settle for four seconds
    // and runs one hanging check; returns how many hang.
    int DropAndCount(const std::string& word) {
        const FontSetData& set = RegisterLetterTemplates(*rt, {}, "");
        std::vector<AlphabetObject*> pieces;
        for (size_t i = 0; i < word.size(); ++i) {
            // Find's result is used unchecked, so the word may hold only letters the font set has.
            wh::Object* o = rt->Instantiate(set.Find(std::string(1, word[i]))->templateName);
            auto* a = o->GetComponent<AlphabetObject>();
            // HOOK starts at x -1.2, 0, 1.2 and 2.4, at heights 5.0, 5.4, 5.0 and 5.4, so
            // neighbours do not start level.
            a->body->SetPosition({-1.2f + 1.2f * float(i), 5.0f + 0.4f * float(i % 2)});
            a->Initialize();
            a->Release();
            gm->alphabetObjects.push_back(a->HandleAs<AlphabetObject>());
            pieces.push_back(a);
        }
        for (int i = 0; i < 240; ++i) rt->Frame();
        Check();
        int marked = 0;
        for (auto* a : pieces) marked += a->IsTouchingHook();
        return marked;
    }
};

TEST_F(HookCopy, ACopyMadeUnderAnInactiveParentHangsLettersOnceSwitchedOn) {
    ASSERT_TRUE(RegisterStageTemplates(*rt, whtest::FIXTURE_CONTENT));
    wh::Object* reference = rt->Instantiate("hook_bar");
    auto* expected = reference->GetComponent<HookObject>();
    const size_t colliders = expected->colliders.size(), meshes = expected->meshRenderers.size();
    ASSERT_GT(colliders, 0u);
    ASSERT_GT(meshes, 0u);
    // The reference has to be gone before the hooks are collected, or the count of exactly one
    // further down would include it.
    wh::Object::Destroy(reference);
    rt->Frame();

    wh::Object* field = wh::Object::Create("field");
    // Switched off before the copy is made, so the copy starts its life inactive in the hierarchy
    // although its own flag is on.
    field->SetActive(false);
    wh::Object* copy = rt->Instantiate("hook_bar", field);
    field->SetActive(true);
    auto* hook = copy->GetComponent<HookObject>();
    EXPECT_EQ(hook->colliders.size(), colliders) << "the template's colliders, not the moment's";
    EXPECT_EQ(hook->meshRenderers.size(), meshes);
    gm->CollectHooks();
    ASSERT_EQ(gm->hookObjects.size(), 1u);
    // Two of four is enough: the row is 3.6 units from first to last centre, wider than the bar,
    // so some letters may fall.
    EXPECT_GE(DropAndCount("HOOK"), 2) << "letters dropped onto a 3.2-unit bar hang on it";
}

TEST_F(HookCopy, TheListsTakeTheSubtreesOwnActiveFlagsNotTheParents) {
    wh::Object* parent = wh::Object::Create("parent");
    parent->SetActive(false);
    wh::Object* root = wh::Object::Create("hook", parent);
    root->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
    wh::Object* on = wh::Object::Create("on", root);
    on->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
    on->AddComponent<wh::MeshRenderer>();
    wh::Object* off = wh::Object::Create("off", root);
    off->SetActive(false);
    off->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
    off->AddComponent<wh::MeshRenderer>();
    // This object's own flag is on; it is left out because an ancestor inside the hook's subtree
    // is off.
    wh::Object::Create("under", off)->AddComponent<wh::MeshRenderer>();
    auto* hook = root->AddComponent<HookObject>();
    // Called once the tree is complete, since the lists hold what it finds at that moment. The
    // parent above the root is still off here and must not empty them.
    hook->SetComponents();
    ASSERT_EQ(hook->colliders.size(), 2u) << "the hook's own and its active child's";
    EXPECT_EQ(hook->colliders[0]->GetObject(), root);
    EXPECT_EQ(hook->colliders[1]->GetObject(), on);
    ASSERT_EQ(hook->meshRenderers.size(), 1u) << "nothing from the switched-off child";
    EXPECT_EQ(hook->meshRenderers[0]->GetObject(), on);
}

}  // namespace
