#pragma once
// Where the stage select's elements sit and how they are drawn, apart from what they are wired
// to: each entry is the definition of one element (or of a kind of element the scene makes
// several of, such as a block's stage buttons) with its anchors, position, size, font size,
// sprite and colour. The builder (stageselect/StageSelectScene.cpp) gives each its name,
// parent, words and callbacks, so another screen shape needs only another table.
#include "counters/CounterHeader.h"

#include "engine/core/Math.h"
#include "engine/ui/UiFactory.h"

namespace wordhook {

/// A pointing finger of the lessons. Its holder is the finger sprite's own size times `scale`,
/// anchored at `anchor` with its pivot `reach` pixels above the fingertip, so placing the
/// holder points the finger just below that place.
struct LessonFingerDef {
    wh::Vec2 anchor{0.5f, 0.5f};  ///< in the parent, 0 to 1 per axis
    wh::Vec2 position{};          ///< the pivot's offset from the anchor, pixels (y up)
    float scale = 1;              ///< of the finger sprite's own size
    float degrees = 0;            ///< its lean, counter-clockwise
    float reach = 0;              ///< pixels from the pivot down to the fingertip
};

/// Reference pixels of the 1080×1920 screen unless a field says otherwise.
struct StageSelectSceneLayout {
    // The list of block panels and the passages between them.
    wh::ImageDef scrollRect;            ///< the scrolling view over the screen
    wh::UiElementDef stageBlockParent;  ///< its content, one panel high to start with
    float listTop = 0;                  ///< room above the first panel: the header and a margin
    float listGap = 0;                  ///< between a panel and the passage after it

    // A block panel: base and frame, the title across the top, the 3×3 grid of buttons.
    wh::UiElementDef block;
    wh::ImageDef blockBase;
    wh::ImageDef blockFrame;
    wh::TextDef blockTitle;
    wh::UiElementDef buttonGrid;
    wh::Vec2 buttonSpacing{};  ///< between the grid's cells, which are a button's size
    wh::ButtonDef stageButton;
    wh::ImageDef stageButtonFrame;
    wh::TextDef stageButtonWord;
    wh::ImageDef stageButtonStar;  ///< the star mark at its sprite's own size, scaled
    float starScale = 1;           ///< of the star sprite's own size: a corner badge

    // A passage: background and frame, two coin buttons, the lock panel covering them.
    wh::UiElementDef passage;
    wh::ImageDef passageBase;
    wh::ImageDef passageFrame;
    wh::UiElementDef coinButtonRoot;
    wh::ImageDef freeCoinButton;
    wh::ImageDef rewardCoinButton;
    wh::ImageDef rewardCoinLockButton;  ///< the reward button's locked placeholder
    wh::ImageDef coinButtonFrame;
    wh::ImageDef coinIcon;  ///< beside the amount
    wh::ImageDef lockIcon;  ///< alone, on the placeholder
    wh::TextDef coinText;
    wh::ImageDef lockPanel;
    wh::ImageDef lockPanelFrame;
    wh::ImageDef lockImage;

    // The header: the counters, the menu's place at the left end, the skin-select button
    // with its badge at the right end.
    CounterHeaderDef header;
    wh::UiElementDef menuRoot;
    wh::ButtonDef skinSelectButton;
    wh::ImageDef skinSelectIcon;
    wh::ImageDef newSkinBadge;
    wh::TextDef newSkinText;

    // The coins and stars that fly to the counters.
    float flyingScale = 1;  ///< of the icon's own 128 pixels

    // The lessons' overlay.
    wh::ImageDef tutorialDim;
    wh::ImageDef tutorialCutout;  ///< a hole the shape of a stage button, a little larger
    wh::ImageDef tutorialCutoutRing;
    wh::ImageDef tutorialBingoLine;
    wh::ImageDef finger;                ///< the finger's picture inside its holder
    wh::Vec2 fingerSize{};              ///< the finger sprite's own size
    float fingerTipX = 0;               ///< where its tip sits, share of its width
    float fingerBob = 0;                ///< pixels the fingers bob down and back, at scale 1
    LessonFingerDef tutorialFinger;     ///< placed by the lesson on a stage button
    LessonFingerDef tutorialFingerBig;  ///< under the skin-select button
    wh::ImageDef tutorialMessage;       ///< the plate at the bottom
    wh::TextDef tutorialText;           ///< the lesson's words on it

    /// The table of the 1080×1920 portrait screen.
    static const StageSelectSceneLayout& Portrait();
};

}  // namespace wordhook
