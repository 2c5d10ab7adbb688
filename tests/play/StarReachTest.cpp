// Every shipped star can be earned: some letter of the stage's theme, let go near the star
// where a held letter can be (never inside the structure), comes to rest hanging on the
// stage's structure and overlapping the star. Each try is alone on the structure. And the star
// asks for aim: letters let go over the structure's middle mostly miss it.
#include "PlayFixture.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"
#include "engine/geometry/GlyphGeometry.h"
#include "play/FontSetData.h"
#include "play/ShapeTemplate.h"
#include "play/StageTemplates.h"
#include "play/StarObject.h"
#include "progress/StageListData.h"

#include <ostream>
#include <string>
#include <vector>

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

const std::string CONTENT = std::string(WORDHOOK_SOURCE_DIR) + "/content";

struct StarStage {
    int id;
    StageData data;
    friend void PrintTo(const StarStage& s, std::ostream* os) {
        *os << s.data.theme << " on " << s.data.hookTemplate << " with " << s.data.starTemplate;
    }
};

std::vector<StarStage> StarStages() {
    wh::ContentErrors errors;
    auto list = StageListData::Load(CONTENT, errors);
    std::vector<StarStage> out;
    if (!list) return out;
    for (int id = 0; id < list->StageCount(); ++id)
        if (const StageData* s = list->GetStageData(id); s && !s->starTemplate.empty())
            out.push_back({id, *s});
    return out;
}

class StarReach : public PlayFixture, public ::testing::WithParamInterface<StarStage> {
  protected:
    StarObject* star = nullptr;
    const FontSetData* set = nullptr;

    void Build(const StageData& stage) {
        ASSERT_TRUE(RegisterStageTemplates(*rt, CONTENT));
        set = &RegisterLetterTemplates(*rt, {}, "");
        ASSERT_TRUE(rt->Instantiate(stage.hookTemplate));
        gm->CollectHooks();
        wh::Object* s = rt->Instantiate(stage.starTemplate);
        ASSERT_TRUE(s);
        star = s->GetComponent<StarObject>();
        ASSERT_TRUE(star);
    }
    // Letter `c` let go at `at`, turned by `degrees`, alone on the structure; after three seconds
    // the hanging check runs. True when it hangs and lights the star. The letter is removed.
    bool HangsOverStar(char c, wh::Vec2 at, float degrees) {
        const FontSetData::Entry* e = set->Find(std::string(1, c));
        if (!e) return false;
        auto* a = rt->Instantiate(e->templateName)->GetComponent<AlphabetObject>();
        a->body->SetPosition(at);
        a->body->SetRotation(degrees);
        // A held letter is stopped by the structure, so no try starts inside it (nor in the
        // ring's hole: no letter fits there without touching the ring).
        std::vector<wh::Collider2D*> found;
        a->body->Overlap({}, found);
        for (wh::Collider2D* other : found)
            if (other != star->starCollider.Get()) {
                wh::Object::Destroy(a->GetObject());
                rt->Frame();
                return false;
            }
        a->Initialize();
        a->Release();
        gm->alphabetObjects = {a->HandleAs<AlphabetObject>()};
        for (int i = 0; i < 180; ++i) rt->Frame();
        Check();
        bool lit = a->IsTouchingHook() && star->CheckOverlap();
        gm->alphabetObjects.clear();
        wh::Object::Destroy(a->GetObject());
        rt->Frame();
        return lit;
    }
    wh::Vec2 StarAt() const { return star->GetObject()->WorldPosition().XY(); }
};

TEST(StarStages, TheCatalogueHasStars) {
    EXPECT_GE(StarStages().size(), 10u);
}

// A player's tries: each letter of the theme, upright or turned a quarter at a time, let go at
// points on a grid around the star (0.2 units apart, from 0.6 below to 1.4 above and 1 to either
// side).
TEST_P(StarReach, ALetterOfTheThemeCanHangOverTheStar) {
    const StageData& stage = GetParam().data;
    Build(stage);
    wh::Vec2 s = StarAt();
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f})
        for (char c : stage.theme)
            for (int dy = -3; dy <= 7; ++dy)
                for (int dx = -5; dx <= 5; ++dx)
                    if (HangsOverStar(c, s + wh::Vec2{0.2f * float(dx), 0.2f * float(dy)}, degrees))
                        return;
    ADD_FAILURE() << "no letter of " << stage.theme << " hangs over the star at " << s.x << ", "
                  << s.y;
}

// Not where every pile lands: of the theme's letters let go upright over the structure's
// middle, a little above the star's height, at most one comes to light the star.
TEST_P(StarReach, LettersLetGoOverTheMiddleMostlyMissTheStar) {
    const StageData& stage = GetParam().data;
    Build(stage);
    int lit = 0;
    for (char c : stage.theme) lit += HangsOverStar(c, {0, StarAt().y + 1.2f}, 0);
    EXPECT_LE(lit, 1) << "of " << stage.theme.size();
}

INSTANTIATE_TEST_SUITE_P(Shipped, StarReach, ::testing::ValuesIn(StarStages()),
                         [](const ::testing::TestParamInfo<StarStage>& i) {
                             return "Stage" + std::to_string(i.param.id) + "_" + i.param.data.theme;
                         });

// A letter over the star must not hide it lighting up: every shipped star's points, whichever
// way it has spun, stay in front of a letter's slab (the camera is on negative z).
TEST_F(PlayFixture, EveryStarSpinsInFrontOfTheLetters) {
    ASSERT_TRUE(RegisterStageTemplates(*rt, CONTENT));
    wh::ContentErrors errors;
    const float letterFront = -wh::GlyphOptions{}.depth / 2;
    for (const ShapeTemplate& t : LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Star, errors)) {
        SCOPED_TRACE(t.id);
        auto* star = rt->Instantiate(t.id)->GetComponent<StarObject>();
        ASSERT_TRUE(star && star->starTransform);
        float z = star->starTransform->WorldPosition().z;
        for (const wh::ShapeSpec& m : t.meshes) EXPECT_LT(z + m.z + m.radius, letterFront);
    }
}

}  // namespace
