#pragma once
// Where the shop's elements sit and how they are drawn, apart from what they are wired to:
// each entry is the definition of one element or of a kind of element the scene makes several
// of (the three pages share one page's entries, every card the card's, every dialog the
// dialog's), with its anchors, position, size, font size, sprite and colour. The builder
// (skinselect/SkinSelectScene.cpp) gives each its name, parent, words, currency icon and
// callbacks, so another screen shape needs only another table.
#include "counters/CounterHeader.h"

#include "engine/core/Math.h"
#include "engine/ui/UiFactory.h"

namespace wordhook {

/// A price: the currency's icon and the amount beside it, which a `PriceRow` centres together
/// in their parent. The builder sets the icon's sprite.
struct ShopPriceDef {
    wh::UiElementDef row;  ///< the pair's room in its parent
    wh::ImageDef icon;
    wh::TextDef amount;  ///< left-aligned, wide enough for any price
};

/// Reference pixels of the 1080×1920 screen unless a field says otherwise. A caption button's
/// entry is a `ButtonDef` (face, label font size and colour) whose caption sits as
/// `buttonCaption` says.
struct SkinSelectSceneLayout {
    // From the top: the header with the counters, the tabs, the page of cards, the back
    // control at the bottom.
    CounterHeaderDef header;
    wh::UiElementDef tabs;  ///< the strip of the three tabs
    wh::ButtonDef tab;      ///< the middle tab; the others stand `tabGap` beside it
    float tabGap = 0;
    wh::ImageDef tabBadge;  ///< over the tab's top-right corner, offset from the tab's place
    wh::TextDef tabBadgeText;
    wh::TextDef buttonCaption;   ///< a caption button's label, a little high over the face; its
                                 ///< font size and colour are the button's label's
    wh::UiElementDef page;       ///< between the tabs and the back control
    wh::ImageDef pageScroll;     ///< the scroll view over the page
    wh::ImageDef pageMoreShade;  ///< over the view's lower edge while cards lie below it
    wh::UiElementDef pageContent;
    int pageColumns = 1;     ///< cards per row, each row centred
    wh::Vec2 cardSpacing{};  ///< between the cards
    wh::Vec2 pagePadding{};  ///< above the first row
    wh::ButtonDef backButton;
    wh::ImageDef backIcon;

    // A card: a panel with the entry's picture and a row for its state below it; its size is
    // a page's cell.
    wh::ImageDef card;
    wh::UiElementDef cardLook;     ///< each of the open, buyable and hidden looks, over the card
    wh::ImageDef thumbnail;        ///< the picture, in full colour
    wh::ImageDef hiddenThumbnail;  ///< darkened: still out of reach
    wh::UiElementDef stateRow;     ///< the row under the picture
    wh::TextDef ownedText;
    wh::ImageDef pricePill;
    ShopPriceDef cardPrice;    ///< on the pill
    wh::ImageDef padlock;      ///< over the hidden picture
    ShopPriceDef hiddenPrice;  ///< greyed
    wh::ImageDef cursor;       ///< the frame round the card in use
    wh::ImageDef inUsePill;
    wh::TextDef inUseText;

    // A dialog: a panel over a dimmed screen.
    wh::ImageDef dialogBackdrop;
    wh::ImageDef dialogPanel;         ///< title, picture, price and the controls
    wh::ImageDef captionDialogPanel;  ///< with room for a caption under the price
    wh::TextDef dialogTitle;
    wh::ImageDef dialogPicture;
    wh::UiElementDef dialogPriceRow;
    ShopPriceDef dialogPrice;
    wh::TextDef dialogCaption;
    wh::ButtonDef closeButton;    ///< the quiet control at the left
    wh::ButtonDef okButton;       ///< the quiet control alone in the middle
    wh::ButtonDef confirmButton;  ///< at the right: unlock, or watch a video
    ShopPriceDef rewardPrice;     ///< the coins a video pays, on the confirm button

    /// The table of the 1080×1920 portrait screen.
    static const SkinSelectSceneLayout& Portrait();
};

}  // namespace wordhook
