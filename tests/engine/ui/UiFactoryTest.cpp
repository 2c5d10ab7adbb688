// The definition structs: what each field does to the element it builds.
#include "UiFixture.h"

#include "engine/ui/SpriteInfo.h"

using namespace wh;
using whtest::ExpectRect;

class UiFactoryTest : public whtest::UiFixture {
  protected:
    // The provider is global and would outlive the test. Clearing it here rather than at the end
    // of a test body also covers a body that a fatal assertion leaves early.
    void TearDown() override { SetSpriteInfoProvider(nullptr); }
};

TEST_F(UiFactoryTest, ImageDefSlicesAndTakesTheSpritesOwnSize) {
    // The provider answers alike for every path, so the sprite named below need not exist on disk.
    SetSpriteInfoProvider([](const std::string&) {
        SpriteInfo s;
        s.found = true, s.width = 64, s.height = 32, s.border = {8, 8, 8, 8};
        return s;
    });
    Image* panel = UiFactory::CreateImage({.name = "panel",
                                           .parent = canvas,
                                           .anchors = UiAnchors::TopLeft(),
                                           .position = {10, -20},
                                           .sprite = "art/ui/panel.svg",
                                           .sliced = true,
                                           .nativeSize = true,
                                           .raycastTarget = false});
    EXPECT_EQ(panel->GetType(), Image::Type::Sliced);
    EXPECT_EQ(panel->SliceBorder(), (Border{8, 8, 8, 8}));
    EXPECT_FALSE(panel->RaycastTarget());
    // Anchored positions have y pointing up while screen rectangles have y pointing down, so a
    // position of -20 lands 20 below the top edge.
    ExpectRect(ScreenRectOf(panel), 10, 20, 64, 32, "native size at the top-left anchor");
    Image* plain = UiFactory::CreateImage({.name = "plain", .parent = canvas});
    EXPECT_EQ(plain->GetType(), Image::Type::Simple);
    EXPECT_TRUE(plain->RaycastTarget()) << "an image catches presses unless told otherwise";
    // Half of 100 off the screen centre (540, 960) gives 490 and 910.
    ExpectRect(ScreenRectOf(plain), 490, 910, 100, 100, "the default: centred 100 x 100");
}

TEST_F(UiFactoryTest, TextDefSetsTheLabelAndLetsPressesThrough) {
    // Created before the labels on the same canvas, so it lies beneath them and is the hit when
    // they let presses through.
    Image* under = Box("under", canvas, {}, {600, 200});
    Text* label = UiFactory::CreateText({.name = "titleText",
                                         .parent = canvas,
                                         .text = "WORDHOOK",
                                         .fontSize = 90,
                                         .color = {1, 0.5f, 0, 1},
                                         .alignment = TextAlign::UpperLeft,
                                         .wrap = false});
    EXPECT_EQ(label->GetText(), "WORDHOOK");
    EXPECT_EQ(label->FontSize(), 90);
    EXPECT_EQ(label->GetColor(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(label->Alignment(), TextAlign::UpperLeft);
    EXPECT_FALSE(label->Wrap());
    EXPECT_EQ(UiEventSystem::TopmostHit({540, 960}), under->GetObject())
        << "a label does not hide what lies under it from presses";
    // With no size given, the default label box still has to cover the screen centre for this hit.
    // Only the raycast flag differs from the behaviour of the label above.
    Text* catcher =
        UiFactory::CreateText({.name = "catcher", .parent = canvas, .raycastTarget = true});
    EXPECT_EQ(UiEventSystem::TopmostHit({540, 960}), catcher->GetObject());
}

TEST_F(UiFactoryTest, ButtonDefClicksWithItsLabelStretchedOverIt) {
    int clicks = 0;
    Button* b = UiFactory::CreateButton({.name = "OnPressNext",
                                         .parent = canvas,
                                         .anchors = UiAnchors::BottomRight(),
                                         .position = {-40, 60},
                                         .sizeDelta = {360, 140},
                                         .label = "Next",
                                         .labelFontSize = 64,
                                         .onClick = [&] { ++clicks; }});
    Rect r = ScreenRectOf(b);
    // The offset is taken from the bottom-right corner of the 1080 by 1920 screen: 1080 - 40 - 360
    // = 680 and 1920 - 60 - 140 = 1720.
    ExpectRect(r, 680, 1720, 360, 140, "anchored bottom-right");
    // The factory puts the label in a child object named "Text", and this lookup depends on that
    // name.
    Object* text = b->GetObject()->Find("Text");
    ASSERT_NE(text, nullptr);
    ExpectRect(RectTransform::Of(text)->ScreenRect(), r.x, r.y, r.w, r.h, "label covers it");
    EXPECT_EQ(text->GetComponent<Text>()->FontSize(), 64);
    EXPECT_EQ(text->GetComponent<Text>()->GetColor(), Color::Black());
    Tap(r.Center());
    EXPECT_EQ(clicks, 1) << "the def's listener runs on a press through routing";

    // Shares the click counter with the first button, so a count still at 1 after the second tap
    // shows that the listener did not run.
    Button* off = UiFactory::CreateButton(
        {.name = "locked", .parent = canvas, .interactable = false, .onClick = [&] { ++clicks; }});
    EXPECT_FALSE(off->Interactable());
    Tap(ScreenRectOf(off).Center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(off->GetObject()->ChildCount(), 0u) << "no label without a label text";
}

TEST(ListName, FieldUnderscoreIndex) {
    // The index is written as it is, with no padding, so 4 gives "_4" and 12 gives "_12".
    EXPECT_EQ(ListName("stageButtons", 4), "stageButtons_4");
    EXPECT_EQ(ListName("stageBlocks", 12), "stageBlocks_12");
}
