#include "stageselect/StageSelectSceneLayout.h"

namespace wordhook {
namespace {

using wh::UiAnchors;

// A panel is a little narrower than the screen, a button a comfortable thumb target; one
// panel fills most of a screen's height.
constexpr float PANEL_WIDTH = 960;
constexpr float TITLE_HEIGHT = 150;
constexpr float BUTTON_SIZE = 270;
constexpr float BUTTON_GAP = 30;
constexpr float GRID_SIDE = 3 * BUTTON_SIZE + 2 * BUTTON_GAP;
constexpr float PANEL_HEIGHT = TITLE_HEIGHT + GRID_SIDE + (PANEL_WIDTH - GRID_SIDE) / 2;
constexpr float STAR_INSET = 46;       ///< from the button's top-right corner to the star's centre
constexpr float PASSAGE_HEIGHT = 200;  ///< the passage sprite's own height
constexpr float LOCK_SIZE = 180;
constexpr float LOCK_INSET = 70;  ///< the padlock inside its panel
constexpr float COIN_BUTTON_W = 300;
constexpr float COIN_BUTTON_H = 130;
constexpr float COIN_BUTTON_X = 190;  ///< each coin button's centre from the passage's middle
constexpr float COIN_ICON = 84;
constexpr float HEADER_HEIGHT = 140;  ///< the counters and the two buttons above the list
constexpr float HEADER_BUTTON =
    126;                          ///< the round buttons at the header's two ends: a finger's room
constexpr float MENU_ROOT = 150;  ///< the menu's place: its round button fills 0.84 of it
constexpr float HEADER_MARGIN = 20;  ///< from the screen's edge to those buttons
constexpr float BADGE_SIZE = 50;     ///< the new-skin badge on the skin-select button's corner
constexpr float BADGE_INSET = 28;    ///< its centre inside the corner: it pulses within the screen
constexpr float FINGER_H = 160;      ///< the finger sprite's own height

constexpr wh::Color CLEAR{0, 0, 0, 0};
constexpr wh::Color COIN_TEXT{0.15f, 0.27f, 0.33f, 1};
constexpr wh::Color LOCKED_BASE{0.6f, 0.6f, 0.6f, 1};
constexpr wh::Color LOCKED_ICON{0.35f, 0.35f, 0.35f, 1};
constexpr wh::Color BADGE_COLOR{0.78f, 0.12f, 0.1f, 1};  ///< deep enough for its white mark
constexpr wh::Color TUTORIAL_DIM{0.05f, 0.07f, 0.12f, 0.7f};
constexpr wh::Color CUTOUT_RING{1, 0.85f, 0.3f, 1};
constexpr wh::Color LINE_COLOR{1, 0.78f, 0.2f, 0.6f};  ///< the words show through it
constexpr wh::Color MESSAGE_PLATE{0.13f, 0.2f, 0.28f, 0.96f};

// A sliced sprite over the whole of its parent, letting presses through.
wh::ImageDef Over(const char* sprite, wh::Color color = wh::Color::White()) {
    return {.anchors = UiAnchors::Stretch(),
            .sizeDelta = {0, 0},
            .sprite = sprite,
            .color = color,
            .sliced = true,
            .raycastTarget = false};
}

// A coin button of a passage at `x` from its middle.
wh::ImageDef CoinButton(float x, wh::Color color = wh::Color::White()) {
    return {.position = {x, 0},
            .sizeDelta = {COIN_BUTTON_W, COIN_BUTTON_H},
            .sprite = "skins/ui/button.svg",
            .color = color,
            .sliced = true};
}

StageSelectSceneLayout MakePortrait() {
    return {
        .scrollRect = {.anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}, .color = CLEAR},
        .stageBlockParent = {.anchors = UiAnchors::StretchTop(), .sizeDelta = {0, PANEL_HEIGHT}},
        .listTop = 160,
        .listGap = 80,
        .block = {.sizeDelta = {PANEL_WIDTH, PANEL_HEIGHT}},
        .blockBase = Over("skins/ui/block.svg"),
        .blockFrame = Over("skins/ui/block_frame.svg"),
        .blockTitle = {.anchors = UiAnchors::StretchTop(),
                       .sizeDelta = {0, TITLE_HEIGHT},
                       .fontSize = 80,
                       .wrap = false},
        .buttonGrid = {.anchors = UiAnchors::Top(),
                       .position = {0, -TITLE_HEIGHT},
                       .sizeDelta = {GRID_SIDE, GRID_SIDE}},
        .buttonSpacing = {BUTTON_GAP, BUTTON_GAP},
        .stageButton = {.sizeDelta = {BUTTON_SIZE, BUTTON_SIZE},
                        .sprite = "skins/ui/stage_button.svg",
                        .sliced = true},
        .stageButtonFrame = Over("skins/ui/stage_frame.svg"),
        .stageButtonWord = {.anchors = UiAnchors::Stretch(),
                            .sizeDelta = {0, 0},
                            .fontSize = 50,
                            .wrap = false},
        .stageButtonStar = {.anchors = {{1, 1}, {1, 1}, {0.5f, 0.5f}},
                            .position = {-STAR_INSET, -STAR_INSET},
                            .sprite = "skins/ui/star.svg",
                            .nativeSize = true,
                            .raycastTarget = false},
        .starScale = 0.45f,
        .passage = {.sizeDelta = {PANEL_WIDTH, PASSAGE_HEIGHT}},
        .passageBase = {.sizeDelta = {PANEL_WIDTH, PASSAGE_HEIGHT},
                        .sprite = "skins/ui/passage.svg",
                        .raycastTarget = false},
        .passageFrame = Over("skins/ui/passage_frame.svg"),
        .coinButtonRoot = {.anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}},
        .freeCoinButton = CoinButton(-COIN_BUTTON_X),
        .rewardCoinButton = CoinButton(COIN_BUTTON_X),
        .rewardCoinLockButton = CoinButton(COIN_BUTTON_X, LOCKED_BASE),
        .coinButtonFrame = Over("skins/ui/button_frame.svg"),
        .coinIcon = {.position = {-COIN_BUTTON_W / 4, 0},
                     .sizeDelta = {COIN_ICON, COIN_ICON},
                     .sprite = "art/icons/coin.svg",
                     .raycastTarget = false},
        .lockIcon = {.sizeDelta = {COIN_ICON, COIN_ICON},
                     .sprite = "skins/ui/lock.svg",
                     .color = LOCKED_ICON,
                     .raycastTarget = false},
        .coinText = {.position = {COIN_BUTTON_W / 6, 0},
                     .sizeDelta = {COIN_BUTTON_W / 2, COIN_BUTTON_H},
                     .fontSize = 60,
                     .color = COIN_TEXT,
                     .wrap = false},
        .lockPanel = {.sizeDelta = {LOCK_SIZE, LOCK_SIZE}, .sprite = "skins/ui/badge.svg"},
        .lockPanelFrame = Over("skins/ui/badge_frame.svg"),
        .lockImage = {.anchors = UiAnchors::Stretch(),
                      .sizeDelta = {-LOCK_INSET, -LOCK_INSET},
                      .sprite = "skins/ui/lock.svg",
                      .raycastTarget = false},
        .header = {.height = HEADER_HEIGHT, .counterX = 190},
        .menuRoot = {.anchors = UiAnchors::Left(),
                     .position = {HEADER_MARGIN, 0},
                     .sizeDelta = {MENU_ROOT, MENU_ROOT}},
        .skinSelectButton = {.anchors = UiAnchors::Right(),
                             .position = {-HEADER_MARGIN, 0},
                             .sizeDelta = {HEADER_BUTTON, HEADER_BUTTON},
                             .sprite = "art/ui/circle.svg"},
        .skinSelectIcon = {.sizeDelta = {64, 64},
                           .sprite = "art/icons/palette.svg",
                           .raycastTarget = false},
        .newSkinBadge = {.anchors = {{1, 1}, {1, 1}, {0.5f, 0.5f}},
                         .position = {-BADGE_INSET, -BADGE_INSET},
                         .sizeDelta = {BADGE_SIZE, BADGE_SIZE},
                         .sprite = "art/ui/circle.svg",
                         .color = BADGE_COLOR,
                         .raycastTarget = false},
        .newSkinText = {.anchors = UiAnchors::Stretch(),
                        .sizeDelta = {0, 0},
                        .fontSize = BADGE_SIZE * 0.8f,
                        .wrap = false},
        .flyingScale = 0.55f,
        .tutorialDim = {.anchors = UiAnchors::Stretch(),
                        .sizeDelta = {0, 0},
                        .color = TUTORIAL_DIM},
        .tutorialCutout = {.sizeDelta = {BUTTON_SIZE + 16, BUTTON_SIZE + 16},
                           .sprite = "skins/ui/stage_button.svg",
                           .color = CLEAR,
                           .sliced = true,
                           .raycastTarget = false},
        .tutorialCutoutRing = Over("skins/ui/stage_frame.svg", CUTOUT_RING),
        .tutorialBingoLine = {.sizeDelta = {800, 36},
                              .sprite = "art/ui/line_marker.svg",
                              .color = LINE_COLOR,
                              .sliced = true,
                              .raycastTarget = false},
        .finger = {.anchors = UiAnchors::Stretch(),
                   .sizeDelta = {0, 0},
                   .sprite = "art/icons/finger.svg",
                   .raycastTarget = false},
        .fingerSize = {128, FINGER_H},
        .fingerTipX = 58.0f / 128,
        .fingerBob = 24,
        // The small finger's tip lies a little below the word it points at.
        .tutorialFinger = {.reach = 56},
        // Under the skin-select button, leaning left so that it stays on screen.
        .tutorialFingerBig = {.anchor = {1, 1},
                              .position = {-(HEADER_MARGIN + HEADER_BUTTON / 2), -HEADER_HEIGHT},
                              .scale = 1.6f,
                              .degrees = -25},
        .tutorialMessage = {.anchors = UiAnchors::Bottom(),
                            .position = {0, 100},
                            .sizeDelta = {960, 280},
                            .sprite = "art/ui/panel.svg",
                            .color = MESSAGE_PLATE,
                            .sliced = true,
                            .raycastTarget = false},
        .tutorialText = {.anchors = UiAnchors::Stretch(), .sizeDelta = {-80, -40}, .fontSize = 54},
    };
}

}  // namespace

const StageSelectSceneLayout& StageSelectSceneLayout::Portrait() {
    static const StageSelectSceneLayout table = MakePortrait();
    return table;
}

}  // namespace wordhook
