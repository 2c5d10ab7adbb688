/*
 * Holds the numbers and sprites for the play scene on a portrait screen. MakePortrait fills one
 * table from the shared colours and sizes above it, and Portrait builds that table on its first
 * call and hands out the same constant object from then on. BuildGameScene fetches it once and
 * passes it to its builder steps, which copy an entry, add name, parent, words and callbacks to
 * the copy, and create the element from that. Nothing here creates an object, so a change of value
 * takes effect the next time the program runs and builds the scene.
 */
#include "play/GameSceneLayout.h"

namespace wordhook {
namespace {

using wh::UiAnchors;

// The numeral colour is shared by the countdown digits and the hook switch's caption, so a change
// shows in both.
constexpr wh::Color NUMERAL_COLOR{0.15f, 0.2f, 0.3f, 1}, BADGE_COLOR{1, 1, 1, 0.92f};
// Equal whites with separate uses: LABEL_TEXT colours the plate captions and the skip label,
// CAPTION the words on the result screens. On the clear screen the builder also adds a
// SkinLabelObject to those words.
constexpr wh::Color LABEL_TEXT{1, 1, 1, 1}, CAPTION{1, 1, 1, 1};
// The builder makes the picture, not this quad, the button's target graphic.
constexpr wh::Color CLEAR{1, 1, 1, 0};  ///< a press area that shows nothing
// The exit button in the top-left corner; the menu button sits under it, centred with it:
// clear of the counter at the top, the skip button on the right and the tray at the bottom.
constexpr float EDGE = 40, ROUND_BUTTON = 168, MENU_BUTTON = 160, UNDER_GAP = 24;
// Both result plates take this size, and the frame and caption stretch over it. The caption does
// not wrap, so a narrower plate needs a smaller labelText font.
constexpr wh::Vec2 LABEL_PLATE{820, 246};
// Retry and continue sit at x -230 and 230, so their centres are 460 apart and 460 - 330 = 130
// stays free between them. Their captions are 420 wide, which leaves only 40, so a wider caption
// or a closer pair soon makes them overlap.
constexpr wh::Vec2 RESULT_BUTTON{330, 330};

// Designated initialisers must follow the order in which the struct declares its fields, and a
// field left out keeps its default. The offsets derive from the shared sizes: menuRoot gets x = 40
// + (168 - 160) / 2 = 44 and y = -(40 + 168 + 24) = -232. The hook switch has the same y, because
// the skip button is as tall as the exit button.
GameSceneLayout MakePortrait() {
    return {
        // The play field: about y −5.4 … 8.4 on screen, a letter as wide as a tray panel; the
        // structures hang from y 3.5 … 7.6 and the stars sit on or just above them. The camera
        // looks down and to the left, at (0, 1.5, 0).
        .cameraPosition = {1.3f, 3.0f, -12},
        .cameraEuler = {7.1f, -6.2f, 0},
        .cameraFieldOfView = 60,
        .touchCountText = {.anchors = UiAnchors::Top(),
                           .position = {0, -48},
                           .sizeDelta = {480, 150},
                           .fontSize = 120,
                           .wrap = false},
        .exitButton = {.anchors = UiAnchors::TopLeft(),
                       .position = {EDGE, -EDGE},
                       .sizeDelta = {ROUND_BUTTON, ROUND_BUTTON},
                       .sprite = "art/ui/circle.svg"},
        .exitIcon = {.sizeDelta = {96, 96},
                     .sprite = "art/icons/arrow_left.svg",
                     .raycastTarget = false},
        .countdownBadge = {.anchors = UiAnchors::Bottom(),
                           .position = {0, 470},
                           .sizeDelta = {300, 300},
                           .sprite = "art/ui/circle.svg",
                           .color = BADGE_COLOR,
                           .raycastTarget = false},
        .countdownText = {.anchors = UiAnchors::Stretch(),
                          .sizeDelta = {0, 0},
                          .fontSize = 240,
                          .color = NUMERAL_COLOR,
                          .wrap = false},
        .skipButton = {.anchors = UiAnchors::TopRight(),
                       .position = {-EDGE, -EDGE},
                       .sizeDelta = {250, ROUND_BUTTON},
                       .sprite = "art/ui/button.svg",
                       .sliced = true,
                       .labelFontSize = 64,
                       .labelColor = LABEL_TEXT},
        .menuRoot = {.anchors = UiAnchors::TopLeft(),
                     .position = {EDGE + (ROUND_BUTTON - MENU_BUTTON) / 2,
                                  -(EDGE + ROUND_BUTTON + UNDER_GAP)},
                     .sizeDelta = {MENU_BUTTON, MENU_BUTTON}},
        // Under the skip button, its list opening over the field.
        .hookSwitch = {.anchors = UiAnchors::TopRight(),
                       .position = {-EDGE, -(EDGE + ROUND_BUTTON + UNDER_GAP)},
                       .sizeDelta = {420, 96},
                       .sprite = "art/ui/button.svg",
                       .sliced = true},
        .hookSwitchText = {.anchors = UiAnchors::Stretch(),
                           .sizeDelta = {-40, 0},
                           .fontSize = 44,
                           .color = NUMERAL_COLOR,
                           .wrap = false},
        .screenCover = {.anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}},
        .clearParticle = {.anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}},
        .failedLabel = {.position = {0, 420},
                        .sizeDelta = LABEL_PLATE,
                        .sliced = true,
                        .raycastTarget = false},
        // High on the screen, over the field's sky: the word just built hangs below it.
        .clearLabel = {.position = {0, 740},
                       .sizeDelta = LABEL_PLATE,
                       .sliced = true,
                       .raycastTarget = false},
        .labelFrame = {.anchors = UiAnchors::Stretch(),
                       .sizeDelta = {0, 0},
                       .sliced = true,
                       .raycastTarget = false},
        .labelText = {.anchors = UiAnchors::Stretch(),
                      .sizeDelta = {0, 0},
                      .fontSize = 124,
                      .color = LABEL_TEXT,
                      .wrap = false},
        .retryButton = {.position = {-230, -80}, .sizeDelta = RESULT_BUTTON, .color = CLEAR},
        .continueButton = {.position = {230, -80}, .sizeDelta = RESULT_BUTTON, .color = CLEAR},
        .nextButton = {.position = {0, -380}, .sizeDelta = RESULT_BUTTON, .color = CLEAR},
        .resultPicture = {.anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}},
        .resultCaption = {.anchors = UiAnchors::Bottom(),
                          .position = {0, -110},
                          .sizeDelta = {420, 90},
                          .fontSize = 60,
                          .color = CAPTION,
                          .wrap = false},
        .clearStarRoot = {.position = {0, 110}, .sizeDelta = {420, 420}},
        .clearStarImage = {.sizeDelta = {340, 340},
                           .sprite = "art/icons/star.svg",
                           .raycastTarget = false},
        .clearStarText = {.anchors = UiAnchors::Bottom(),
                          .position = {0, -20},
                          .sizeDelta = {420, 100},
                          .fontSize = 64,
                          .color = CAPTION,
                          .wrap = false},
        .clearNoStarRoot = {.position = {0, 110}, .sizeDelta = {700, 300}},
        .clearNoStarText = {.anchors = UiAnchors::Stretch(),
                            .sizeDelta = {0, 0},
                            .fontSize = 96,
                            .color = CAPTION,
                            .wrap = false},
    };
}

}  // namespace

const GameSceneLayout& GameSceneLayout::Portrait() {
    // A local static is initialised once, on the first call, so the returned reference stays valid
    // until the program's static objects are destroyed.
    static const GameSceneLayout table = MakePortrait();
    return table;
}

}  // namespace wordhook
