// Restyling from a skin: sprite looks on images and labels, the set form, skin-aware
// components, the gradient mesh, and SkinData::Initialize over a scene.
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "skins/GradientGraphic.h"
#include "skins/SkinData.h"
#include "skins/SkinEffectObject.h"

#include <gtest/gtest.h>

using namespace wordhook;
using wh::Color;

namespace {

const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1}, CLEAR{0, 0, 0, 0};

// Provides a started runtime with the UI system installed and one canvas, which is the parent of
// the images and labels the tests create.
class ApplyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        wh::UiSystem::Install(rt);
        rt.Start();
        canvas = wh::UiFactory::CreateCanvas("Canvas");
    }
    // The default sprite is the starting look the tests compare against: an image still showing
    // panel.svg after a skin was applied has kept its own sprite.
    wh::Image* NewImage(const char* name, std::string sprite = "skins/ui/panel.svg") {
        return wh::UiFactory::CreateImage(name, canvas, std::move(sprite));
    }
    wh::Runtime rt;
    wh::Object* canvas = nullptr;
};

// The sprite is settled first. An empty one hides the image, with no sprite and a clear colour,
// unless the call is nullable, in which case the image keeps what it has. Then the direction picks
// the colouring: Single writes the first colour to the image, while Vertical makes the image white
// and leaves the colours to a Gradient component.
TEST_F(ApplyFixture, SpriteLooksOnImages) {
    struct Case {
        const char* name;
        SkinSpriteData look;
        bool nullable;
        std::string sprite;
        Color color;
        bool gradientOn;
    };
    const Case cases[] = {
        {"single colour with a sprite",
         {"skins/ui/frame.svg", GradientDirection::Single, RED, BLUE},
         false,
         "skins/ui/frame.svg",
         RED,
         false},
        {"vertical gradient shows white under it",
         {"", GradientDirection::Vertical, RED, BLUE},
         true,
         "skins/ui/panel.svg",
         Color::White(),
         true},
        {"no sprite, not nullable: hidden",
         {"", GradientDirection::Vertical, RED, BLUE},
         false,
         "",
         CLEAR,
         false},
        {"no sprite, nullable: keeps its own",
         {"", GradientDirection::Single, BLUE, BLUE},
         true,
         "skins/ui/panel.svg",
         BLUE,
         false},
        {"unknown direction: colour untouched",
         {"", GradientDirection(7), RED, BLUE},
         true,
         "skins/ui/panel.svg",
         Color{0.5f, 0.5f, 0.5f, 1},
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        wh::Image* img = NewImage("img");
        // Grey is not the result of any other row, so finding it afterwards proves that the
        // unknown direction wrote no colour.
        img->SetColor({0.5f, 0.5f, 0.5f, 1});
        c.look.Apply(img, c.nullable);
        EXPECT_EQ(img->Sprite(), c.sprite);
        EXPECT_EQ(img->GetColor(), c.color);
        auto* g = img->GetObject()->GetComponent<wh::Gradient>();
        // A missing gradient and a disabled one both count as off, because a look without a
        // gradient need not add the component.
        EXPECT_EQ(g != nullptr && g->Enabled(), c.gradientOn);
        if (c.gradientOn) {
            EXPECT_EQ(g->Color1(), RED);
            EXPECT_EQ(g->Color2(), BLUE);
            EXPECT_EQ(g->GetDirection(), wh::Gradient::Direction::Vertical);
        }
    }
}

// Follows one image through several looks, since a skin change restyles objects that already carry
// a gradient from the look before.
TEST_F(ApplyFixture, GradientIsReusedAndSingleDisablesIt) {
    wh::Image* img = NewImage("img");
    SkinSpriteData vertical{"", GradientDirection::Vertical, RED, BLUE};
    vertical.Apply(img, true);
    vertical.Apply(img, true);
    std::vector<wh::Gradient*> all;
    img->GetObject()->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u) << "applied twice, added once";
    SkinSpriteData single{"", GradientDirection::Single, BLUE, BLUE};
    single.Apply(img, true);
    ASSERT_EQ(img->GetObject()->GetComponent<wh::Gradient>(), all[0]) << "disabled, not removed";
    EXPECT_FALSE(all[0]->Enabled());
    EXPECT_EQ(img->GetColor(), BLUE);
    SkinSpriteData hide{"", GradientDirection::Horizontal, RED, RED};
    // Switches the gradient back on, so that the hiding look that follows has an enabled one to
    // leave alone. That look has an empty sprite and is not nullable, so its Horizontal direction
    // never comes into play.
    vertical.Apply(img, true);
    hide.Apply(img, false);
    EXPECT_TRUE(all[0]->Enabled()) << "hiding leaves the gradient as it was";
}

TEST_F(ApplyFixture, SetAppliesBaseFrameAndObjectAndSkipsAbsentTargets) {
    wh::Image* base = NewImage("base");
    wh::Image* frame = NewImage("frame");
    wh::Text* label = wh::UiFactory::CreateText("label", canvas, "A");
    // The base and the label both get a look without a sprite, with different results: the base is
    // hidden, while the label takes the colour. A set therefore treats the base as not nullable
    // and the third target as nullable.
    SkinSpriteSet set{{"", GradientDirection::Single, RED, RED},
                      {"skins/ui/panel_frame.svg", GradientDirection::Single, BLUE, BLUE},
                      {"", GradientDirection::Single, BLUE, BLUE}};
    set.Apply(base, frame, label);
    EXPECT_EQ(base->Sprite(), "");
    EXPECT_EQ(base->GetColor(), CLEAR);
    EXPECT_EQ(frame->Sprite(), "skins/ui/panel_frame.svg");
    EXPECT_EQ(label->GetColor(), BLUE);
    set.Apply(nullptr, nullptr, nullptr);  // nothing to style: nothing happens
    wh::Object::Destroy(frame->GetObject());
    set.Apply(base, frame, label);  // a destroyed target is skipped
    auto* holder = canvas->AddComponent<ImageSetObject>();
    // Only this handle is filled in. The holder's other targets stay empty, so applying the set
    // through it must also cope with those.
    holder->objectGraphic = label->HandleAs<wh::Graphic>();
    // The label is already blue from the earlier calls; red makes the last check depend on the
    // holder form alone.
    label->SetColor(RED);
    set.Apply(holder);
    EXPECT_EQ(label->GetColor(), BLUE);
}

// The mesh has split + 2 rows of two vertices, joined by split + 1 bands of two triangles. Split 0
// gives 4 vertices and 6 indices, split 2 gives 8 and 18. Split -1 leaves a single row, so 2
// vertices and no indices.
TEST(GradientGraphicMesh, BandsFromTopToBottom) {
    wh::Runtime rt;
    rt.RegisterScene("S", 0, [](wh::Scene&) {});
    rt.Start();
    wh::Object* canvas = wh::UiFactory::CreateCanvas("Canvas");
    wh::Object* o = wh::UiFactory::CreateElement("g", canvas, {}, {100, 300});
    auto* g = o->AddComponent<GradientGraphic>();
    struct Case {
        int split;
        size_t vertices;
        std::vector<uint16_t> firstTriangles;
    };
    // Vertices 0 and 1 form the upper row of a band and 2 and 3 the lower one, so the six indices
    // are the two triangles that cover the first band.
    for (Case c :
         {Case{0, 4, {0, 2, 1, 1, 2, 3}}, Case{2, 8, {0, 2, 1, 1, 2, 3}}, Case{-1, 2, {}}}) {
        g->split = c.split;
        g->PopulateMesh();
        ASSERT_EQ(g->Vertices().size(), c.vertices) << c.split;
        EXPECT_EQ(g->Indices().size(), c.split < 0 ? 0u : size_t(6 * (c.split + 1)));
        // For split -1 the expected list is empty and the comparison holds trivially; the index
        // count above is what tests that case.
        EXPECT_TRUE(
            std::equal(c.firstTriangles.begin(), c.firstTriangles.end(), g->Indices().begin()));
        const auto& v = g->Vertices();
        // The element is 300 high and centred on its origin, so y runs from 150 down to -150.
        // Split 2 cuts that into three bands of 100, with rows at 150, 50, -50 and -150.
        EXPECT_FLOAT_EQ(v[0].position.y, 150) << "top edge first";
        EXPECT_EQ(v[0].color, Color::Black()) << "gradient at 0";
        if (c.split == 2) {
            EXPECT_NEAR(v[2].position.y, 50, 1e-4) << "two thirds up";
            EXPECT_NEAR(v[4].position.y, -50, 1e-4) << "one third up";
            EXPECT_FLOAT_EQ(v[7].position.y, -150);
            // A third of the way from black to white is 85 of 255, a value that 8 bits hold
            // exactly, hence the tight tolerance.
            EXPECT_NEAR(v[2].color.r, 85 / 255.0f, 1e-6) << "sampled at 1/3, stored at 8 bits";
            EXPECT_EQ(v[7].color, Color::White());
        }
    }
}

// PopulateMesh is never called here. The fields are plain data that anyone may write, so the
// component has to notice by itself that its mesh is out of date.
TEST_F(ApplyFixture, GradientMeshFollowsChangesToItsGradientAndSplit) {
    wh::Object* o = wh::UiFactory::CreateElement("g", canvas, {}, {100, 300});
    auto* g = o->AddComponent<GradientGraphic>();
    rt.Frame();
    ASSERT_EQ(g->Vertices().size(), 4u);
    EXPECT_EQ(g->Vertices()[0].color, Color::Black()) << "built from the default gradient";
    const Color GREEN{0, 1, 0, 1};
    // Rows from the top edge down; each row's two vertices share one colour.
    auto rowColours = [](const wh::MeshGraphic& m) {
        std::vector<Color> rows;
        for (size_t i = 0; i < m.Vertices().size(); i += 2) rows.push_back(m.Vertices()[i].color);
        return rows;
    };
    struct Step {
        const char* change;
        std::vector<ColorGradient::Key> keys;
        int split;
        std::vector<Color> rows;
    };
    // The steps build on one another on the same component. With split 1 the rows sample the
    // gradient at 0, 0.5 and 1, so red to blue has an even mix in the middle. Once the green key
    // sits at 0.5, both lower rows are green, because the last key's colour holds beyond its
    // position.
    for (const Step& s :
         {Step{"new keys", {{0, RED}, {1, BLUE}}, 0, {RED, BLUE}},
          Step{"more bands", {{0, RED}, {1, BLUE}}, 1, {RED, {0.5f, 0, 0.5f, 1}, BLUE}},
          Step{"a key's colour changed in place",
               {{0, RED}, {1, GREEN}},
               1,
               {RED, {0.5f, 0.5f, 0, 1}, GREEN}},
          Step{"a key moved", {{0, RED}, {0.5f, GREEN}}, 1, {RED, GREEN, GREEN}},
          Step{"no triangles", {{0, RED}, {0.5f, GREEN}}, -1, {RED}}}) {
        // The whole key list is replaced each time, yet some steps differ from the one before in a
        // single colour or position. Comparing only the number of keys would miss those.
        g->gradient.keys = s.keys;
        g->split = s.split;
        rt.Frame();
        auto rows = rowColours(*g);
        // Stops the test on a wrong row count, since the loop below indexes both lists together.
        ASSERT_EQ(rows.size(), s.rows.size()) << s.change;
        for (size_t i = 0; i < rows.size(); ++i) {
            // One 8-bit step is allowed: 0.5 falls between 127/255 and 128/255, and either is
            // close enough.
            EXPECT_NEAR(rows[i].r, s.rows[i].r, 1.0f / 255) << s.change << " row " << i;
            EXPECT_NEAR(rows[i].g, s.rows[i].g, 1.0f / 255) << s.change << " row " << i;
            EXPECT_NEAR(rows[i].b, s.rows[i].b, 1.0f / 255) << s.change << " row " << i;
        }
    }
    // A change made after the frame's updates (a tween, a timer) still shows in that frame's
    // drawing: the draw list asks for the mesh as it is now.
    g->gradient.keys = {{0, BLUE}, {1, RED}};
    g->split = 0;
    wh::UiDrawList list;
    wh::UiSystem::BuildDrawList(list);
    // The gradient element is the only graphic on the canvas, so it must be the single item.
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_EQ(list.items[0].vertices->size(), 4u);
    EXPECT_EQ(list.items[0].vertices->front().color, BLUE);
    EXPECT_EQ(list.items[0].vertices->back().color, RED);
}

// Covers the whole restyling pass: Initialize creates the background from the template the skin
// names, applies the looks to the skin components in the scene, and returns the new background
// object.
TEST_F(ApplyFixture, SkinComponentsAndInitialize) {
    SkinData skin;
    skin.bgObject = "test_bg";
    skin.bg = {"skins/classic/bg.svg", GradientDirection::Single, RED, RED};
    skin.button = {{"skins/ui/button.svg", GradientDirection::Single, RED, RED},
                   {"skins/ui/button_frame.svg", GradientDirection::Single, BLUE, BLUE},
                   {"", GradientDirection::Single, BLUE, BLUE}};
    skin.labelTextColor = BLUE;
    // The name must match bgObject above, which is how Initialize finds the template. The template
    // gives its image no sprite, so the one found later must come from the skin.
    rt.RegisterTemplate("test_bg", [](wh::Object* parent) {
        wh::Object* c = wh::UiFactory::CreateCanvas("bg", -100, parent);
        auto* img = wh::UiFactory::CreateImage("bgImage", c, {});
        c->AddComponent<SkinBGObject>()->bgImage = img->HandleAs<wh::Image>();
        return c;
    });
    // A button without a frame image gets one as the first child of its base image.
    wh::Image* base = NewImage("buttonBase");
    // This child exists before the frame is made, so finding "Frame" at index 0 shows that it was
    // inserted ahead of the text and not appended.
    wh::UiFactory::CreateText("Text", base->GetObject(), "Go");
    rt.RegisterTemplate("button", [base](wh::Object* parent) {
        wh::Object* o = wh::Object::Create("button", parent);
        o->AddComponent<SkinButtonObject>()->bgImage = base->HandleAs<wh::Image>();
        return o;
    });
    wh::Object* button = rt.Instantiate("button", canvas);
    auto* sb = button->GetComponent<SkinButtonObject>();
    // The frame must exist as soon as Instantiate returns, before any skin is applied; Initialize
    // needs it as a target for the frame look.
    ASSERT_TRUE(sb->frameImage);
    EXPECT_EQ(base->GetObject()->Child(0)->Name(), "Frame");
    wh::RectTransform* fr = wh::RectTransform::Of(base->GetObject()->Child(0));
    // Anchors from (0, 0) to (1, 1) tie the frame to all four corners of the base image, so it
    // follows the base's size.
    EXPECT_EQ(fr->AnchorMin(), (wh::Vec2{0, 0}));
    EXPECT_EQ(fr->AnchorMax(), (wh::Vec2{1, 1}));
    wh::Text* label = wh::UiFactory::CreateText("label", canvas, "hi");
    label->GetObject()->AddComponent<SkinLabelObject>();
    wh::Text* hidden = wh::UiFactory::CreateText("hidden", canvas, "off");
    hidden->GetObject()->AddComponent<SkinLabelObject>();
    // Deactivated before Initialize runs, with the same component as the active label, so being
    // inactive is the only difference that matters.
    hidden->GetObject()->SetActive(false);

    wh::Object* bg = skin.Initialize();
    ASSERT_NE(bg, nullptr);
    auto* bgImage = bg->Find("bgImage")->GetComponent<wh::Image>();
    EXPECT_EQ(bgImage->Sprite(), "skins/classic/bg.svg") << "the new background is restyled too";
    EXPECT_EQ(bgImage->GetColor(), RED);
    EXPECT_EQ(base->Sprite(), "skins/ui/button.svg");
    EXPECT_EQ(sb->frameImage->Sprite(), "skins/ui/button_frame.svg");
    EXPECT_EQ(label->GetColor(), BLUE);
    EXPECT_NE(hidden->GetColor(), BLUE) << "inactive objects are not reached";
}

}  // namespace

#include "engine/render/RenderComponents.h"
#include "skins/SpriteColorGroup.h"

namespace {

// The group gathers the sprite renderers below it when it is added, and setting its colour then
// writes that colour to each of them.
TEST_F(ApplyFixture, SpriteColorGroupReachesInactiveChildren) {
    wh::Object* root = wh::Object::Create("tutorial");
    auto* a = wh::Object::Create("finger", root)->AddComponent<wh::SpriteRenderer>();
    wh::Object* off = wh::Object::Create("arrow", root);
    auto* b = off->AddComponent<wh::SpriteRenderer>();
    // Switched off before the group is added, so the gathering itself has to look at inactive
    // objects.
    off->SetActive(false);
    a->SetColor(RED);
    auto* group = root->AddComponent<SpriteColorGroup>();
    EXPECT_EQ(group->spriteDisplays.size(), 2u) << "inactive children are collected too";
    EXPECT_EQ(a->GetColor(), RED) << "creating the group pushes nothing";
    // Alpha 0 is a colour like the others here and must reach the renderers unchanged, which is
    // how a group can be faded out.
    group->SetColor({0, 0, 1, 0});
    EXPECT_EQ(a->GetColor(), (Color{0, 0, 1, 0}));
    EXPECT_EQ(b->GetColor(), (Color{0, 0, 1, 0}));
    EXPECT_EQ(group->Color(), (Color{0, 0, 1, 0}));
    // The group gathered this renderer earlier and is not told that it goes away, so its list
    // still has an entry for it when the colour is pushed again.
    wh::Object::Destroy(a->GetObject());
    group->OnChangeColor();  // a display that went away is skipped
}

}  // namespace
