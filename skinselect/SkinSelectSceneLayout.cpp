/*
 * Holds the shop's portrait layout as a single table of anchors, positions, sizes, sprites and
 * colours; it creates no objects itself. The constants at the top build on one another, so that
 * header, tabs, pages and footer stay clear of each other when one height changes. Small helpers
 * fill in what similar entries have in common, MakePortrait puts the table together, and Portrait
 * hands out the one shared instance. The scene builder adds names, parents and texts on copies of
 * the entries.
 */
#include "skinselect/SkinSelectSceneLayout.h"

namespace wordhook {
namespace {

using wh::UiAnchors;

constexpr float HEADER_HEIGHT = 140;  ///< as on the stage select, so the counters stay put
// 140 + 30 = 170 below the top edge. A taller header pushes the tabs down, and the pages with them
// through PAGE_TOP.
constexpr float TAB_TOP = HEADER_HEIGHT + 30;
// Three tabs with gaps of 20 take 3 * 320 + 2 * 20 = 1000 across; a wider tab has to be checked
// against the screen's width.
constexpr float TAB_W = 320, TAB_H = 130;
constexpr float TAB_FONT = 52;  ///< large text: a faded tab keeps 3:1 on its look
constexpr float BADGE_SIZE = 64;
// 170 + 130 + 20 = 320, which leaves a gap of 20 between the tabs and the page.
constexpr float PAGE_TOP = TAB_TOP + TAB_H + 20;
constexpr float FOOTER_HEIGHT = 210;
// Centred in the footer of 210, the back button has (210 - 140) / 2 = 35 above and below it.
constexpr float BACK_H = 140;
constexpr float MORE_SHADE_H = 150;
constexpr float CARD_W = 460, CARD_H = 500;
// Measured from the top of a card 500 high, the picture runs from 36 to 356. The state row below,
// 96 high and 28 off the bottom, runs from 376 to 472, so 20 stays free between them.
constexpr float THUMB = 320, THUMB_TOP = 36;
constexpr float ROW_H = 96, ROW_BOTTOM = 28;
constexpr float PRICE_FONT = 56, ROW_FONT = 44, ROW_ICON = 64;
constexpr float PANEL_W = 900;
// From the top the title ends at 170, the picture takes 200 to 620 and the price 650 to 760. The
// controls begin 70 + 150 = 220 above the bottom, at 790, leaving 30 under the price.
constexpr float PANEL_H = 1010;   ///< title, picture, price and the controls
// Added to the panel's height as well as used for the caption's box: the panel grows to 1260, the
// caption runs from 780 to 1030 and the controls start at 1040.
constexpr float CAPTION_H = 250;  ///< room for a caption under the price
constexpr float ACTION_W = 360, ACTION_H = 150, ACTION_FONT = 56;
// 360 / 2 + 20 = 200, used as -200 and 200. The inner edges are then 40 apart, and the outer ones
// at 380 stay inside the panel's half width of 450.
constexpr float ACTION_X = ACTION_W / 2 + 20;  ///< two controls side by side
constexpr float ACTION_Y = 70;

constexpr wh::Color INK{0.15f, 0.27f, 0.33f, 1};    ///< text on white cards and panels
constexpr wh::Color MUTED{0.34f, 0.38f, 0.42f, 1};  ///< quiet, yet readable on a white card
constexpr wh::Color WHITE{1, 1, 1, 1};
// Alpha 0: the scroll view needs an image but should show nothing of its own.
constexpr wh::Color CLEAR{0, 0, 0, 0};
constexpr wh::Color DIM{0, 0, 0, 0.6f};
constexpr wh::Color HIDDEN_THUMB{0.8f, 0.82f, 0.86f, 1};  ///< light enough for the pattern to read
constexpr wh::Color PRICE_PILL{1.0f, 0.8f, 0.25f, 1};
constexpr wh::Color CURSOR{0.1f, 0.45f, 0.41f, 1};  ///< deep enough for white on it
constexpr wh::Color BADGE{0.78f, 0.12f, 0.1f, 1};
constexpr wh::Color CLOSE_BUTTON{0.86f, 0.88f, 0.9f, 1};

// A label on one line.
wh::TextDef Line(UiAnchors anchors, wh::Vec2 position, wh::Vec2 size, float font, wh::Color color,
                 wh::TextAlign align = wh::TextAlign::MiddleCenter) {
    // Wrapping is off, so text that is too long runs past its box instead of breaking into a
    // second line. The dialog caption needs several lines and is therefore written out without
    // this helper.
    return {.anchors = anchors,
            .position = position,
            .sizeDelta = size,
            .fontSize = font,
            .color = color,
            .alignment = align,
            .wrap = false};
}

// An icon that lets presses through.
wh::ImageDef Icon(UiAnchors anchors, wh::Vec2 position, float size, const char* sprite = "",
                  wh::Color color = WHITE) {
    // Icons lie over controls, such as the arrow on the back button and the badge on a tab's
    // corner; as raycast targets they would take the press themselves.
    return {.anchors = anchors,
            .position = position,
            .sizeDelta = {size, size},
            .sprite = sprite,
            .color = color,
            .raycastTarget = false};
}

// A price whose icon is `iconSize` square, its amount in `font`.
ShopPriceDef Price(float iconSize, float font, wh::Color color, wh::Color iconColor = WHITE) {
    // Icon and amount both start at the centre; PriceRow is given the two to arrange as a pair.
    // The amount's box is 20 taller than the icon: 84 for a card's 64 icon, which fits the row of
    // 96, and 110 for the dialog's 90, which fills its row.
    return {.row = {.anchors = UiAnchors::Stretch(), .sizeDelta = {0, 0}},
            .icon = Icon(UiAnchors::Center(), {}, iconSize, "", iconColor),
            .amount = Line(UiAnchors::Center(), {}, {260, iconSize + 20}, font, color,
                           wh::TextAlign::MiddleLeft)};
}

// A button of the game's rounded sprite with a caption in `ink`.
wh::ButtonDef CaptionButton(UiAnchors anchors, wh::Vec2 position, wh::Vec2 size, float font,
                            wh::Color face, wh::Color ink) {
    // Buttons that the scene builder gives the skin's look have a white face here, while the close
    // and OK buttons bring their own grey and dark ink.
    return {.anchors = anchors,
            .position = position,
            .sizeDelta = size,
            .sprite = "art/ui/button.svg",
            .color = face,
            .sliced = true,
            .labelFontSize = font,
            .labelColor = ink};
}

wh::ImageDef Pill(UiAnchors anchors, wh::Vec2 position, wh::Vec2 size, wh::Color color) {
    // Shares the button's sprite but is only a backdrop, so it lets presses through to the card
    // beneath.
    return {.anchors = anchors,
            .position = position,
            .sizeDelta = size,
            .sprite = "art/ui/button.svg",
            .color = color,
            .sliced = true,
            .raycastTarget = false};
}

wh::ImageDef Thumbnail(wh::Color color) {
    // The normal and the darkened picture differ in colour alone, so the picture keeps its place
    // when a card changes its look.
    return {.anchors = UiAnchors::Top(),
            .position = {0, -THUMB_TOP},
            .sizeDelta = {THUMB, THUMB},
            .color = color,
            .raycastTarget = false};
}

wh::ImageDef DialogPanel(float height) {
    // The width is common to all dialogs; only the height depends on whether there is a caption.
    return {.sizeDelta = {PANEL_W, height}, .sprite = "art/ui/panel.svg", .sliced = true};
}

SkinSelectSceneLayout MakePortrait() {
    const UiAnchors stretch = UiAnchors::Stretch();
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // new entry goes at the matching place. The page entry turns two insets into an offset and a
    // size: with 320 above and 210 below, it is 530 shorter than the screen and shifted by (210 -
    // 320) / 2 = -55.
    return {
        .header = {.height = HEADER_HEIGHT, .ink = INK},
        .tabs = {.anchors = UiAnchors::StretchTop(),
                 .position = {0, -TAB_TOP},
                 .sizeDelta = {0, TAB_H}},
        .tab = CaptionButton(UiAnchors::Top(), {0, 0}, {TAB_W, TAB_H}, TAB_FONT, WHITE, WHITE),
        .tabGap = 20,
        // Over the tab's top-right corner, clear of its caption.
        .tabBadge = Icon(UiAnchors::Top(), {TAB_W / 2 - 10, BADGE_SIZE / 2 - 4}, BADGE_SIZE,
                         "art/ui/circle.svg", BADGE),
        .tabBadgeText = Line(stretch, {0, 2}, {0, 0}, 44, WHITE),
        .buttonCaption = {.anchors = stretch,
                          .position = {0, 6},
                          .sizeDelta = {-24, 0},
                          .wrap = false},
        .page = {.anchors = stretch,
                 .position = {0, (FOOTER_HEIGHT - PAGE_TOP) / 2},
                 .sizeDelta = {0, -(PAGE_TOP + FOOTER_HEIGHT)}},
        .pageScroll = {.anchors = stretch, .sizeDelta = {0, 0}, .color = CLEAR},
        // Deep enough to fade a cut card's lower part, too shallow to reach a whole row's
        // price.
        .pageMoreShade = {.anchors = UiAnchors::StretchBottom(),
                          .sizeDelta = {0, MORE_SHADE_H},
                          .sprite = "art/ui/edge_shade.svg",
                          .raycastTarget = false},
        .pageContent = {.anchors = UiAnchors::StretchTop(), .sizeDelta = {0, CARD_H}},
        .pageColumns = 2,
        .cardSpacing = {40, 40},
        .pagePadding = {0, 24},
        .backButton = CaptionButton(UiAnchors::Bottom(), {0, (FOOTER_HEIGHT - BACK_H) / 2},
                                    {400, BACK_H}, 60, WHITE, WHITE),
        .backIcon = Icon(UiAnchors::Left(), {40, 4}, 64, "art/icons/arrow_left.svg"),
        .card = {.sizeDelta = {CARD_W, CARD_H}, .sprite = "art/ui/panel.svg", .sliced = true},
        .cardLook = {.anchors = stretch, .sizeDelta = {0, 0}},
        .thumbnail = Thumbnail(WHITE),
        .hiddenThumbnail = Thumbnail(HIDDEN_THUMB),
        .stateRow = {.anchors = UiAnchors::Bottom(),
                     .position = {0, ROW_BOTTOM},
                     .sizeDelta = {CARD_W - 60, ROW_H}},
        .ownedText = Line(stretch, {}, {0, 0}, ROW_FONT, MUTED),
        .pricePill = Pill(stretch, {}, {0, 0}, PRICE_PILL),
        .cardPrice = Price(ROW_ICON, PRICE_FONT, INK),
        .padlock = Icon(UiAnchors::Center(), {0, 0}, 120, "art/icons/padlock.svg"),
        .hiddenPrice = Price(ROW_ICON, PRICE_FONT, MUTED, {1, 1, 1, 0.5f}),
        .cursor = {.anchors = stretch,
                   .sizeDelta = {0, 0},
                   .sprite = "art/ui/frame.svg",
                   .color = CURSOR,
                   .sliced = true,
                   .raycastTarget = false},
        .inUsePill = Pill(UiAnchors::Bottom(), {0, ROW_BOTTOM}, {CARD_W - 60, ROW_H}, CURSOR),
        .inUseText = Line(stretch, {0, 4}, {0, 0}, ROW_FONT, WHITE),
        .dialogBackdrop = {.anchors = stretch, .sizeDelta = {0, 0}, .color = DIM},
        .dialogPanel = DialogPanel(PANEL_H),
        .captionDialogPanel = DialogPanel(PANEL_H + CAPTION_H),
        .dialogTitle = Line(UiAnchors::Top(), {0, -60}, {PANEL_W - 80, 110}, 76, INK),
        .dialogPicture = {.anchors = UiAnchors::Top(),
                          .position = {0, -200},
                          .sizeDelta = {420, 420},
                          .raycastTarget = false},
        .dialogPriceRow = {.anchors = UiAnchors::Top(),
                           .position = {0, -650},
                           .sizeDelta = {PANEL_W - 80, 110}},
        .dialogPrice = Price(90, 80, INK),
        .dialogCaption = {.anchors = UiAnchors::Top(),
                          .position = {0, -780},
                          .sizeDelta = {PANEL_W - 120, CAPTION_H},
                          .fontSize = 44,
                          .color = INK},
        .closeButton = CaptionButton(UiAnchors::Bottom(), {-ACTION_X, ACTION_Y},
                                     {ACTION_W, ACTION_H}, ACTION_FONT, CLOSE_BUTTON, INK),
        .okButton = CaptionButton(UiAnchors::Bottom(), {0, ACTION_Y}, {ACTION_W, ACTION_H},
                                  ACTION_FONT, CLOSE_BUTTON, INK),
        .confirmButton = CaptionButton(UiAnchors::Bottom(), {ACTION_X, ACTION_Y},
                                       {ACTION_W, ACTION_H}, ACTION_FONT, WHITE, WHITE),
        .rewardPrice = Price(72, ACTION_FONT, WHITE),
    };
}

}  // namespace

// The table is built on the first call and then lives until the program ends, so callers may keep
// the reference, as the template factories do.
const SkinSelectSceneLayout& SkinSelectSceneLayout::Portrait() {
    static const SkinSelectSceneLayout table = MakePortrait();
    return table;
}

}  // namespace wordhook
