// Which images a skin may hide: a look without a picture hides a base or frame image, but an
// object image and a background keep the picture authored in the scene. And a button that
// already has its frame image keeps it.
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "skins/SkinData.h"
#include "skins/SkinEffectObject.h"

#include <gtest/gtest.h>

using namespace wordhook;
using wh::Color;

namespace {

// Each look gets its own colour, so an image that took the wrong look shows it. CLEAR has zero
// alpha and matches none of them.
const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, CLEAR{0, 0, 0, 0};
// The picture NewImage gives each image, so a kept sprite can be told from an emptied or replaced
// one.
const std::string OWN = "skins/ui/panel.svg";

class SkinTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        wh::UiSystem::Install(rt);
        rt.Start();
        canvas = wh::UiFactory::CreateCanvas("Canvas");
    }
    // A default argument cannot name the member canvas, so nullptr stands for it.
    wh::Image* NewImage(const char* name, wh::Object* parent = nullptr) {
        return wh::UiFactory::CreateImage(name, parent ? parent : canvas, OWN);
    }
    wh::Runtime rt;
    // Set by SetUp after the runtime starts; gtest builds a new fixture for each test, so nothing
    // carries over.
    wh::Object* canvas = nullptr;
};

TEST_F(SkinTargets, ASetWithoutPicturesHidesBaseAndFrameButNotTheObjectImage) {
    wh::Image* base = NewImage("base");
    wh::Image* frame = NewImage("frame");
    wh::Image* icon = NewImage("icon");
    // Both colours of a look are equal, so the expected tint does not depend on which of the two
    // is used.
    const SkinSpriteSet set{{"", GradientDirection::Single, RED, RED},
                            {"", GradientDirection::Single, GREEN, GREEN},
                            {"", GradientDirection::Single, BLUE, BLUE}};
    set.Apply(base, frame, icon);
    EXPECT_EQ(base->Sprite(), "");
    EXPECT_EQ(base->GetColor(), CLEAR) << "no base picture: hidden";
    EXPECT_EQ(frame->Sprite(), "");
    EXPECT_EQ(frame->GetColor(), CLEAR) << "no frame picture: hidden";
    EXPECT_EQ(icon->Sprite(), OWN) << "the icon authored in the scene stays";
    EXPECT_EQ(icon->GetColor(), BLUE) << "and takes the look's colour";
}

TEST_F(SkinTargets, ABackgroundLookWithoutAPictureKeepsTheBackgroundsOwn) {
    wh::Image* img = NewImage("bgImage");
    auto* bg = canvas->AddComponent<SkinBGObject>();
    // The handle must be set before SetSkin, which reaches the image through it.
    bg->bgImage = img->HandleAs<wh::Image>();
    SkinData skin;
    skin.bg = {"", GradientDirection::Single, RED, RED};
    bg->SetSkin(skin);
    EXPECT_EQ(img->Sprite(), OWN);
    EXPECT_EQ(img->GetColor(), RED);
}

TEST_F(SkinTargets, AButtonWithItsOwnFrameImageGetsNoSecondOne) {
    wh::Image* base = NewImage("buttonBase");
    wh::UiFactory::CreateText("Text", base->GetObject(), "Go");
    wh::Image* frame = NewImage("ownFrame", base->GetObject());
    // Counted once the label and the frame are attached, so a child added by the button's hook
    // would raise the number.
    const size_t children = base->GetObject()->ChildCount();
    // Outside this pair the hook would run within AddComponent, before either handle is assigned,
    // and the case under test would not arise.
    rt.BeginBuild();  // fields first, as authored, then the created hook
    auto* button = wh::Object::Create("button", canvas)->AddComponent<SkinButtonObject>();
    button->bgImage = base->HandleAs<wh::Image>();
    button->frameImage = frame->HandleAs<wh::Image>();
    rt.EndBuild();
    EXPECT_EQ(base->GetObject()->ChildCount(), children) << "nothing created";
    // The assigned image is named "ownFrame", so a match here could only be another one.
    EXPECT_EQ(base->GetObject()->Find("Frame"), nullptr);
    EXPECT_EQ(button->frameImage.Get(), frame) << "the assigned frame stays";

    SkinData skin;
    skin.button = {{"skins/ui/button.svg", GradientDirection::Single, RED, RED},
                   {"skins/ui/button_frame.svg", GradientDirection::Single, GREEN, GREEN},
                   {"", GradientDirection::Single, BLUE, BLUE}};
    button->SetSkin(skin);
    // The frame began with OWN, so the new path shows that SetSkin went through the assigned
    // handle.
    EXPECT_EQ(frame->Sprite(), "skins/ui/button_frame.svg") << "the skin styles the assigned one";
    EXPECT_EQ(frame->GetColor(), GREEN);
}

}  // namespace
