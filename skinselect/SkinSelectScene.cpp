/*
 * Builds the shop screen in code: three scrolling pages of cards with tabs above them, a back
 * control, and price dialogs on canvases of their own. BuildSkinSelectScene creates the controller
 * first and passes it through the builders, which store handles to the objects they make in its
 * fields and bind its methods to clicks. Pages must come before tabs, because a tab copies its
 * page's handle. The cards are runtime templates: Author instantiates one of each kind, switches
 * it off and gives the controller a handle to it, next to pointers into the skin catalogues.
 */
#include "skinselect/SkinSelectScene.h"

#include "counters/CoinCounter.h"
#include "counters/CounterHeader.h"

#include "ads/RewardButton.h"
#include "base/SettingManager.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "progress/CoinValueSetting.h"
#include "skins/SkinContent.h"
#include "skins/SkinEffectObject.h"
#include "skinselect/DecalSelectButton.h"
#include "skinselect/PriceRow.h"
#include "skinselect/ShopTab.h"
#include "skinselect/SkinSelectButton.h"
#include "skinselect/SkinSelectManager.h"
#include "ui/TweenUI.h"

#include <functional>
#include <string>

namespace wordhook {
namespace {

// Reference pixels of the 1080×1920 screen, from the top: the header with the counters, the
// tabs, the page of buttons, the back control at the bottom.
constexpr float HEADER_HEIGHT = 140;  ///< as on the stage select, so the counters stay put
constexpr float TAB_TOP = HEADER_HEIGHT + 30;
// Three tabs and two gaps take 3 × 320 + 2 × 20 = 1000 of the 1080 width, so a fourth tab of this
// size would not fit.
constexpr float TAB_W = 320, TAB_H = 130, TAB_GAP = 20;
constexpr float TAB_FONT = 48;
constexpr float BADGE_SIZE = 64;
// 170 + 130 + 20 = 320. BuildPage takes this and FOOTER_HEIGHT off the screen height, so a taller
// header or tab row shrinks the pages with it.
constexpr float PAGE_TOP = TAB_TOP + TAB_H + 20;
constexpr float FOOTER_HEIGHT = 210;
constexpr float BACK_W = 400, BACK_H = 140;
// A shop button: a card with the entry's picture and a row for its state below it.
constexpr float CARD_W = 460, CARD_H = 500, CARD_GAP = 40;
// On the 500-high card the picture spans 36 to 356 from the top and the state row 376 to 472,
// which leaves 20 between them and 28 below.
constexpr float THUMB = 320, THUMB_TOP = 36;
constexpr float ROW_H = 96, ROW_BOTTOM = 28;
constexpr float PRICE_FONT = 56, ROW_FONT = 44, ROW_ICON = 64;
constexpr float PADLOCK = 150;
// Dialogs: a panel over a dimmed screen.
constexpr int DIALOG_ORDER = 50;
constexpr float PANEL_W = 900;
constexpr float PANEL_H = 1010;   ///< title, picture, price and the controls
constexpr float CAPTION_H = 250;  ///< room for a caption under the price

// BuildDialog places the picture 200 down, so it ends at 620, 30 above the price row at 650; a
// larger picture means moving the rows below it too.
constexpr float DIALOG_THUMB = 420;
constexpr float TITLE_FONT = 76, CAPTION_FONT = 44;
constexpr float ACTION_W = 360, ACTION_H = 150, ACTION_FONT = 56;

constexpr wh::Color INK{0.15f, 0.27f, 0.33f, 1};  ///< text on white cards and panels
constexpr wh::Color MUTED{0.55f, 0.6f, 0.64f, 1};
constexpr wh::Color WHITE{1, 1, 1, 1};
// For the scroll view's image, which has to be there to take drags but must not be seen.
constexpr wh::Color CLEAR{0, 0, 0, 0};
constexpr wh::Color DIM{0, 0, 0, 0.6f};
constexpr wh::Color HIDDEN_THUMB{0.42f, 0.44f, 0.5f, 1};  ///< a picture still out of reach
constexpr wh::Color PRICE_PILL{1.0f, 0.8f, 0.25f, 1};
constexpr wh::Color CURSOR{0.16f, 0.62f, 0.56f, 1};
constexpr wh::Color BADGE{0.9f, 0.22f, 0.2f, 1};
constexpr wh::Color CLOSE_BUTTON{0.86f, 0.88f, 0.9f, 1};

const char* const COIN_ICON = "art/icons/coin.svg";
const char* const STAR_ICON = "art/icons/star.svg";

using Handler = void (SkinSelectManager::*)();

// A click that reaches the live controller.
std::function<void()> Call(SkinSelectManager* m, Handler h) {
    // The closure keeps a handle, not the raw pointer, because a button can outlive the
    // controller. The handle is resolved at each click, and a click after the controller is gone
    // does nothing. The pointer passed in must not be null.
    return [m = m->HandleAs<SkinSelectManager>(), h] {
        if (SkinSelectManager* s = m.Get()) (s->*h)();
    };
}

// Null gives an empty handle, so the result of a GetComponent that found nothing can be passed
// straight in.
template <class T>
wh::Handle<T> H(T* t) {
    return t ? t->template HandleAs<T>() : wh::Handle<T>{};
}

// Objects hand out their handle through GetHandle rather than HandleAs, hence an overload of its
// own; being no template, it wins for a plain Object pointer.
wh::Handle<wh::Object> H(wh::Object* o) {
    return o ? o->GetHandle() : wh::Handle<wh::Object>{};
}

// An invisible container that fills its parent: stretched anchors with a zero size delta add no
// margin. The card looks are built on it, so each can be reached as a whole through one handle.
wh::Object* Stretched(const std::string& name, wh::Object* parent) {
    return wh::UiFactory::Create(
        {.name = name, .parent = parent, .anchors = wh::UiAnchors::Stretch(), .sizeDelta = {0, 0}});
}

// Wrapping is off, so the text stays on one line however narrow the box is; text that has to break
// goes to CreateText directly, as the dialog caption does. With stretched anchors the size is a
// difference from the parent, not a width and height.
wh::Text* Label(const std::string& name, wh::Object* parent, wh::UiAnchors anchors,
                wh::Vec2 position, wh::Vec2 size, const std::string& text, float font,
                wh::Color color, wh::TextAlign align = wh::TextAlign::MiddleCenter) {
    return wh::UiFactory::CreateText({.name = name,
                                      .parent = parent,
                                      .anchors = anchors,
                                      .position = position,
                                      .sizeDelta = size,
                                      .text = text,
                                      .fontSize = font,
                                      .color = color,
                                      .alignment = align,
                                      .wrap = false});
}

// Icons take no raycasts, so a press on one reaches the button or card beneath it.
wh::Image* Icon(const std::string& name, wh::Object* parent, wh::UiAnchors anchors,
                wh::Vec2 position, float size, const std::string& sprite, wh::Color color = WHITE) {
    return wh::UiFactory::CreateImage({.name = name,
                                       .parent = parent,
                                       .anchors = anchors,
                                       .position = position,
                                       .sizeDelta = {size, size},
                                       .sprite = sprite,
                                       .color = color,
                                       .raycastTarget = false});
}

// A button of the game's rounded sprite with a caption; the caption sits a little high, over
// the face rather than its shadow.
template <class B = wh::Button>
B* CaptionButton(const std::string& name, wh::Object* parent, wh::UiAnchors anchors,
                 wh::Vec2 position, wh::Vec2 size, const std::string& caption, float font,
                 wh::Color face, wh::Color ink, std::function<void()> click) {
    wh::Image* image = wh::UiFactory::CreateImage({.name = name,
                                                   .parent = parent,
                                                   .anchors = anchors,
                                                   .position = position,
                                                   .sizeDelta = size,
                                                   .sprite = "art/ui/button.svg",
                                                   .color = face,
                                                   .sliced = true});
    wh::Object* o = image->GetObject();
    // An empty caption makes no label at all, which leaves the face free for other content, as on
    // the reward button. The size delta of -24 keeps the text 12 in from each side.
    if (!caption.empty())
        Label("Text", o, wh::UiAnchors::Stretch(), {0, 6}, {-24, 0}, caption, font, ink);
    // B may be a special button such as RewardButton; it sits on the same object as the image it
    // tints.
    auto* b = o->AddComponent<B>();
    b->SetTargetGraphic(image);
    // An empty function is not added as a listener, since calling one would throw.
    if (click) b->onClick.AddListener(std::move(click));
    return b;
}

// A button in the skin's button look with a white caption.
template <class B = wh::Button>
B* ActionButton(const std::string& name, wh::Object* parent, wh::UiAnchors anchors,
                wh::Vec2 position, wh::Vec2 size, const std::string& caption, float font,
                std::function<void()> click) {
    // The face is white because the image colour is a tint: white leaves the sprite's own colours
    // as they are.
    B* b = CaptionButton<B>(name, parent, anchors, position, size, caption, font, WHITE, WHITE,
                            std::move(click));
    // CaptionButton returns the button alone, so the background is fetched from the shared object
    // again. SkinButtonObject needs it in bgImage to have an image to work on.
    b->GetObject()->template AddComponent<SkinButtonObject>()->bgImage =
        H(b->GetObject()->template GetComponent<wh::Image>());
    return b;
}

// A price: the currency's icon with the amount beside it, centred together in `parent`.
wh::Text* PriceLabel(wh::Object* parent, const std::string& name, const char* icon, float iconSize,
                     float font, wh::Color color, wh::Color iconColor = WHITE) {
    // The pair gets a container of its own, so that PriceRow works on these two children and
    // leaves the rest of the parent alone.
    wh::Object* row = Stretched("pricePair", parent);
    wh::Image* image =
        Icon("priceIcon", row, wh::UiAnchors::Center(), {}, iconSize, icon, iconColor);
    // Icon and amount both start at the centre with no offset, one over the other; their final
    // places are left to PriceRow. The text is aligned left, so that it begins next to the icon
    // whatever its length, and "0" stands until a real amount is set.
    wh::Text* amount = Label(name, row, wh::UiAnchors::Center(), {}, {260, iconSize + 20}, "0",
                             font, color, wh::TextAlign::MiddleLeft);
    // Without both handles PriceRow could not set the pair side by side. The text is returned so
    // that the caller can keep it for later updates or fill it at once.
    auto* pair = row->AddComponent<PriceRow>();
    pair->icon = H(image);
    pair->amount = H(amount);
    return amount;
}

// ---------------------------------------------------------------- the button template

struct CardParts {
    // Collects the handles while a card is built, so that one set of builders serves both button
    // classes, whose price fields have different names.
    wh::Handle<wh::Object> open, lock, hide, cursor;
    // Slot 0 is the price of the buyable look, slot 1 that of the look out of reach; the open look
    // has none.
    std::vector<wh::Handle<wh::Text>> prices;
    // Slots follow the looks: 0 open, 1 buyable, 2 out of reach.
    std::vector<wh::Handle<wh::Image>> thumbnails;
};

// The index goes into the object's name only. The slot in CardParts comes from the order of the
// push_back calls, so the two must be kept in step. No sprite is set here; the picture is reached
// later through the thumbnail handles.
wh::Image* Thumbnail(wh::Object* parent, size_t i, wh::Color color) {
    return wh::UiFactory::CreateImage({.name = wh::ListName("thumbnailImages", i),
                                       .parent = parent,
                                       .anchors = wh::UiAnchors::Top(),
                                       .position = {0, -THUMB_TOP},
                                       .sizeDelta = {THUMB, THUMB},
                                       .color = color,
                                       .raycastTarget = false});
}

// The same place and size on each look, 400 × 96, so the row does not jump when a card changes
// state. The "IN USE" pill repeats these numbers to cover it exactly.
wh::Object* BottomRow(wh::Object* parent, const std::string& name) {
    return wh::UiFactory::Create({.name = name,
                                  .parent = parent,
                                  .anchors = wh::UiAnchors::Bottom(),
                                  .position = {0, ROW_BOTTOM},
                                  .sizeDelta = {CARD_W - 60, ROW_H}});
}

// Open: the picture in full colour and "OWNED" under it.
void CardOpen(wh::Object* card, CardParts& parts) {
    wh::Object* open = Stretched("openObject", card);
    parts.thumbnails.push_back(H(Thumbnail(open, 0, WHITE)));
    Label("ownedText", BottomRow(open, "ownedRow"), wh::UiAnchors::Stretch(), {}, {0, 0}, "OWNED",
          ROW_FONT, MUTED);
    parts.open = H(open);
}

// Buyable: the picture in full colour and the price on a bright pill.
void CardLock(wh::Object* card, const char* icon, const char* field, CardParts& parts) {
    wh::Object* lock = Stretched("lockObject", card);
    // Each look has its own image rather than sharing one, because the tint differs and the whole
    // look is switched as one object.
    parts.thumbnails.push_back(H(Thumbnail(lock, 1, WHITE)));
    wh::Image* pill = wh::UiFactory::CreateImage({.name = "pricePill",
                                                  .parent = BottomRow(lock, "priceRow"),
                                                  .anchors = wh::UiAnchors::Stretch(),
                                                  .sizeDelta = {0, 0},
                                                  .sprite = "art/ui/button.svg",
                                                  .color = PRICE_PILL,
                                                  .sliced = true,
                                                  .raycastTarget = false});
    // Pushed before CardHide adds its own, which makes this slot 0 and matches the 0 in the name.
    parts.prices.push_back(
        H(PriceLabel(pill->GetObject(), wh::ListName(field, 0), icon, ROW_ICON, PRICE_FONT, INK)));
    parts.lock = H(lock);
}

// Out of reach: the picture darkened under a padlock, the price in grey.
void CardHide(wh::Object* card, const char* icon, const char* field, CardParts& parts) {
    wh::Object* hide = Stretched("hideObject", card);
    wh::Image* thumb = Thumbnail(hide, 2, HIDDEN_THUMB);
    parts.thumbnails.push_back(H(thumb));
    // A child of the picture, so it is centred on the picture and not on the card. It keeps Icon's
    // default white, as the dark tint belongs to the parent image alone.
    Icon("padlockImage", thumb->GetObject(), wh::UiAnchors::Center(), {0, 0}, PADLOCK,
         "art/icons/padlock.svg");
    // The text colour does not reach the icon, so the icon gets half-transparent white of its own
    // to fade along with the grey amount.
    parts.prices.push_back(H(PriceLabel(BottomRow(hide, "priceRow"), wh::ListName(field, 1), icon,
                                        ROW_ICON, PRICE_FONT, MUTED, {1, 1, 1, 0.5f})));
    parts.hide = H(hide);
}

// In use: a frame round the card in the accent colour and "IN USE" over the state row.
void CardCursor(wh::Object* card, CardParts& parts) {
    // No raycasts on the frame or its pill: they lie over the whole card and would otherwise take
    // the press meant for the button below.
    wh::Image* frame = wh::UiFactory::CreateImage({.name = "cursorObject",
                                                   .parent = card,
                                                   .anchors = wh::UiAnchors::Stretch(),
                                                   .sizeDelta = {0, 0},
                                                   .sprite = "art/ui/frame.svg",
                                                   .color = CURSOR,
                                                   .sliced = true,
                                                   .raycastTarget = false});
    // A child of the frame, so one handle shows or hides both. It lies on the state row and covers
    // "OWNED" while the entry is in use.
    wh::Image* pill = wh::UiFactory::CreateImage({.name = "inUsePill",
                                                  .parent = frame->GetObject(),
                                                  .anchors = wh::UiAnchors::Bottom(),
                                                  .position = {0, ROW_BOTTOM},
                                                  .sizeDelta = {CARD_W - 60, ROW_H},
                                                  .sprite = "art/ui/button.svg",
                                                  .color = CURSOR,
                                                  .sliced = true,
                                                  .raycastTarget = false});
    Label("inUseText", pill->GetObject(), wh::UiAnchors::Stretch(), {0, 4}, {0, 0}, "IN USE",
          ROW_FONT, WHITE);
    parts.cursor = H(frame->GetObject());
}

// The card: a white panel that clicks, the three looks over it and the cursor on top.
template <class ButtonKind>
ButtonKind* BuildCard(wh::Object* parent, const char* name, const char* icon,
                      const char* priceField, CardParts& parts) {
    // The one image of the card that still takes raycasts, which makes the whole 460 × 500 panel
    // the press area. Its name is the template's name.
    wh::Image* base = wh::UiFactory::CreateImage({.name = name,
                                                  .parent = parent,
                                                  .sizeDelta = {CARD_W, CARD_H},
                                                  .sprite = "art/ui/panel.svg",
                                                  .sliced = true});
    wh::Object* card = base->GetObject();
    card->AddComponent<wh::Button>()->SetTargetGraphic(base);
    // The order matters twice: it decides the slots of the prices and thumbnails, and later
    // children are drawn over earlier ones, so the cursor has to come last.
    CardOpen(card, parts);
    CardLock(card, icon, priceField, parts);
    CardHide(card, icon, priceField, parts);
    CardCursor(card, parts);
    // Added to the same object as the plain button; the caller fills in its handles from the
    // parts.
    return card->AddComponent<ButtonKind>();
}

wh::Object* BuildSkinButton(wh::Object* parent) {
    CardParts p;
    auto* b =
        BuildCard<SkinSelectButton>(parent, "skinSelectButtonTemplate", COIN_ICON, "coinTexts", p);
    // The looks are separate objects stacked in one place, so the button has to show the one that
    // fits the entry's state; the cursor is independent of that choice.
    b->openObject = p.open, b->lockObject = p.lock, b->hideObject = p.hide;
    b->cursorObject = p.cursor;
    b->coinTexts = p.prices;
    b->thumbnailImages = p.thumbnails;
    return b->GetObject();
}

wh::Object* BuildDecalButton(wh::Object* parent, const char* name) {
    CardParts p;
    // Letters and decals are both priced in stars and share this class, so only the name tells
    // their templates apart.
    auto* b = BuildCard<DecalSelectButton>(parent, name, STAR_ICON, "starTexts", p);
    b->openObject = p.open, b->lockObject = p.lock, b->hideObject = p.hide;
    b->cursorObject = p.cursor;
    b->starTexts = p.prices;
    b->thumbnailImages = p.thumbnails;
    return b->GetObject();
}

// ---------------------------------------------------------------- header, tabs, pages

// Across the top: coins and stars.
void BuildHeader(SkinSelectManager* m, wh::Object* canvas) {
    // The height is the one TAB_TOP is derived from, so the tabs stay clear of the counters.
    CounterHeader h = BuildCounterHeader(canvas, {.height = HEADER_HEIGHT, .ink = INK});
    m->coinCounter = H(h.counter);
}

// One page: a full-width scroll view between the tabs and the back control, its content a
// two-column grid that grows downwards.
void BuildPage(wh::Object* canvas, const char* page, const char* scroll, const char* root,
               wh::Handle<wh::Object>& pageOut, wh::Handle<wh::ScrollRect>& scrollOut,
               wh::Handle<wh::RectTransform>& rootOut) {
    // Insets of 320 above and 210 below make the page 530 shorter than the screen, 1390 of 1920.
    // As the insets differ, the centre moves by (210 - 320) / 2 = -55, that is 55 down.
    wh::Object* p = wh::UiFactory::Create({.name = page,
                                           .parent = canvas,
                                           .anchors = wh::UiAnchors::Stretch(),
                                           .position = {0, (FOOTER_HEIGHT - PAGE_TOP) / 2},
                                           .sizeDelta = {0, -(PAGE_TOP + FOOTER_HEIGHT)}});
    // Transparent, yet it keeps the default raycast setting, so a drag that starts in a gap
    // between cards still scrolls the page.
    wh::Image* view = wh::UiFactory::CreateImage({.name = scroll,
                                                  .parent = p,
                                                  .anchors = wh::UiAnchors::Stretch(),
                                                  .sizeDelta = {0, 0},
                                                  .color = CLEAR});
    // Anchored to the top edge, so extra rows extend it downwards and the first row stays in
    // place. One card's height is the starting size.
    wh::Object* content = wh::UiFactory::Create({.name = root,
                                                 .parent = view->GetObject(),
                                                 .anchors = wh::UiAnchors::StretchTop(),
                                                 .sizeDelta = {0, CARD_H}});
    auto* grid = content->AddComponent<wh::GridLayout>();
    grid->SetColumns(2);
    grid->SetCellSize({CARD_W, CARD_H});
    // Two cards and the gap take 460 + 40 + 460 = 960 of the 1080 width; with the rows centred, 60
    // is left on either side.
    grid->SetSpacing({CARD_GAP, CARD_GAP});
    grid->SetPadding({0, 24});
    grid->SetCenterRows(true);
    // The scroll component sits on the view itself, which is therefore its own viewport, and moves
    // the content child within it.
    auto* s = view->GetObject()->AddComponent<wh::ScrollRect>();
    s->SetViewport(wh::RectTransform::Of(view->GetObject()));
    s->SetContent(wh::RectTransform::Of(content));
    // The out parameters are fields of the controller. They hold nothing usable before this point,
    // so code that copies them must run after BuildPage.
    pageOut = H(p);
    scrollOut = H(s);
    rootOut = H(wh::RectTransform::Of(content));
}

// A tab: the skin's button look, faded while its page is not the one shown; its badge
// beside it at the top-right corner, unfaded.
void BuildTab(SkinSelectManager* m, wh::Object* tabs, const char* name, float x,
              const char* caption, Handler h, const wh::Handle<wh::Object>& page, const char* badge,
              wh::Handle<wh::Object>& badgeOut) {
    wh::Button* b = ActionButton(name, tabs, wh::UiAnchors::Top(), {x, 0}, {TAB_W, TAB_H}, caption,
                                 TAB_FONT, Call(m, h));
    // The group sits on the button, so fading it takes the caption along. The badge is parented to
    // the tab row instead, out of the group's reach.
    auto* group = b->GetObject()->AddComponent<wh::CanvasGroup>();
    auto* tab = b->GetObject()->AddComponent<ShopTab>();
    // A copy of the handle as it is now: if the page were built after the tab, the tab would be
    // left with an empty one.
    tab->page = page;
    tab->group = H(group);
    // Over the tab's top-right corner, clear of its caption.
    wh::Image* dot =
        Icon(badge, tabs, wh::UiAnchors::Top(), {x + TAB_W / 2 - 10, BADGE_SIZE / 2 - 4},
             BADGE_SIZE, "art/ui/circle.svg", BADGE);
    Label("badgeText", dot->GetObject(), wh::UiAnchors::Stretch(), {0, 2}, {0, 0}, "!", 44, WHITE);
    // Kept by the controller, so that the badge can be shown and hidden apart from its tab.
    badgeOut = H(dot->GetObject());
}

void BuildTabs(SkinSelectManager* m, wh::Object* canvas) {
    wh::Object* tabs = wh::UiFactory::Create({.name = "tabs",
                                              .parent = canvas,
                                              .anchors = wh::UiAnchors::StretchTop(),
                                              .position = {0, -TAB_TOP},
                                              .sizeDelta = {0, TAB_H}});
    // 320 + 20 = 340 from one tab's centre to the next, which puts the three at -340, 0 and 340.
    float dx = TAB_W + TAB_GAP;
    // Object names equal the handler names throughout, so whoever looks a control up by name
    // depends on them; rename both together.
    BuildTab(m, tabs, "OnPressOpenSkinPage", -dx, "SKINS", &SkinSelectManager::OnPressOpenSkinPage,
             m->skinPage, "skinNewBadgeObject", m->skinNewBadgeObject);
    BuildTab(m, tabs, "OnPressOpenFontSkinPage", 0, "LETTERS",
             &SkinSelectManager::OnPressOpenFontSkinPage, m->fontSkinPage, "fontSkinNewBadgeObject",
             m->fontSkinNewBadgeObject);
    BuildTab(m, tabs, "OnPressOpenDecalPage", dx, "DECALS",
             &SkinSelectManager::OnPressOpenDecalPage, m->decalPage, "decalNewBadgeObject",
             m->decalNewBadgeObject);
}

void BuildBack(SkinSelectManager* m, wh::Object* canvas) {
    // (210 - 140) / 2 = 35 centres the button in the strip that the pages leave free at the
    // bottom.
    wh::Button* b = ActionButton("OnPressBack", canvas, wh::UiAnchors::Bottom(),
                                 {0, (FOOTER_HEIGHT - BACK_H) / 2}, {BACK_W, BACK_H}, "BACK", 60,
                                 Call(m, &SkinSelectManager::OnPressBack));
    Icon("backIcon", b->GetObject(), wh::UiAnchors::Left(), {40, 4}, 64,
         "art/icons/arrow_left.svg");
}

// ---------------------------------------------------------------- dialogs

struct DialogText {
    // Becomes the name of the dialog's canvas. These are bare pointers, so the strings have to
    // live until the dialog is built; for no caption pass "", not null, as its first character is
    // read.
    const char* field;
    const char* picture;  ///< the picture's field
    const char* title;
    const char* caption;  ///< under the price; may be empty
};

// A dialog: its own canvas over the shop, a dimmed screen that catches every press, a
// panel that pops in with the title, the entry's picture and a price row.
wh::Object* BuildDialog(const DialogText& text, const char* icon, const std::string& priceName,
                        wh::Handle<wh::CanvasGroup>& group, wh::Handle<wh::Image>& picture,
                        std::vector<wh::Handle<wh::Text>>& prices) {
    // The higher order puts this canvas over the shop's own.
    wh::Object* canvas = wh::UiFactory::CreateCanvas(text.field, DIALOG_ORDER);
    // The group covers the backdrop and the panel together, so the controller can fade or block
    // the whole dialog through this one handle.
    group = H(canvas->AddComponent<wh::CanvasGroup>());
    // Created before the panel, so it lies behind it. It has no click listener: a press beside the
    // panel is swallowed and does not close the dialog.
    wh::UiFactory::CreateImage({.name = "dialogBackdrop",
                                .parent = canvas,
                                .anchors = wh::UiAnchors::Stretch(),
                                .sizeDelta = {0, 0},
                                .color = DIM});
    // 1010 high without a caption, 1260 with one; the extra 250 goes to the caption, and the
    // controls keep their distance from the bottom edge.
    wh::Image* panel = wh::UiFactory::CreateImage(
        {.name = "dialogPanel",
         .parent = canvas,
         .sizeDelta = {PANEL_W, PANEL_H + (*text.caption ? CAPTION_H : 0)},
         .sprite = "art/ui/panel.svg",
         .sliced = true});
    wh::Object* p = panel->GetObject();
    auto* pop = p->AddComponent<TweenUI>();
    // The panel is built along with the scene, long before it is seen, so the tween must wait
    // until it is played.
    pop->autoPlay = false;
    // The scale overshoots to 1.05 in 0.12 s and settles at 1 in 0.1 s. The last step has to end
    // at 1, or the panel would stay the wrong size.
    pop->tweenParams = {{TweenType::Scale, 1.05f, 0.12f, wh::Ease::OutQuad},
                        {TweenType::Scale, 1.0f, 0.1f, wh::Ease::InOutSine}};
    Label("titleText", p, wh::UiAnchors::Top(), {0, -60}, {PANEL_W - 80, 110}, text.title,
          TITLE_FONT, INK);
    picture = H(wh::UiFactory::CreateImage({.name = text.picture,
                                            .parent = p,
                                            .anchors = wh::UiAnchors::Top(),
                                            .position = {0, -200},
                                            .sizeDelta = {DIALOG_THUMB, DIALOG_THUMB},
                                            .raycastTarget = false}));
    wh::Object* row = wh::UiFactory::Create({.name = "priceRow",
                                             .parent = p,
                                             .anchors = wh::UiAnchors::Top(),
                                             .position = {0, -650},
                                             .sizeDelta = {PANEL_W - 80, 110}});
    // Appended, not assigned: the unlock and the reward dialog of one kind share the list, so the
    // order in which they are built decides the slots.
    prices.push_back(H(PriceLabel(row, priceName, icon, 90, 80, INK)));
    // Not made with Label, which turns wrapping off; this text needs several lines in its 780
    // width. It spans 780 to 1030 from the top, and the 150-high controls start at 1040 on the
    // taller panel.
    if (*text.caption)
        wh::UiFactory::CreateText({.name = "captionText",
                                   .parent = p,
                                   .anchors = wh::UiAnchors::Top(),
                                   .position = {0, -780},
                                   .sizeDelta = {PANEL_W - 120, CAPTION_H},
                                   .text = text.caption,
                                   .fontSize = CAPTION_FONT,
                                   .color = INK});
    // The panel rather than the canvas, because callers add their controls to it and these should
    // scale with it.
    return p;
}

// The control that closes a dialog: a quiet grey button.
void CloseButton(SkinSelectManager* m, wh::Object* panel, float x, const char* caption) {
    // One handler closes whichever dialog is open, so the button does not need to know its dialog.
    CaptionButton("CloseDialog", panel, wh::UiAnchors::Bottom(), {x, 70}, {ACTION_W, ACTION_H},
                  caption, ACTION_FONT, CLOSE_BUTTON, INK,
                  Call(m, &SkinSelectManager::CloseDialog));
}

// 360 / 2 + 20 = 200 to either side: two buttons with a gap of 40, spanning -380 to 380 on a panel
// that reaches from -450 to 450.
constexpr float LEFT_ACTION = -(ACTION_W / 2 + 20), RIGHT_ACTION = ACTION_W / 2 + 20;

// The unlock dialog: the price and a confirm control beside the close control.
void UnlockDialog(SkinSelectManager* m, const DialogText& text, const char* icon,
                  const std::string& priceName, const char* confirm, Handler h,
                  wh::Handle<wh::CanvasGroup>& group, wh::Handle<wh::Image>& picture,
                  std::vector<wh::Handle<wh::Text>>& prices) {
    // Runs first, since the controls need the panel it returns; it also fills the group, the
    // picture and the next price slot.
    wh::Object* p = BuildDialog(text, icon, priceName, group, picture, prices);
    CloseButton(m, p, LEFT_ACTION, "CANCEL");
    ActionButton(confirm, p, wh::UiAnchors::Bottom(), {RIGHT_ACTION, 70}, {ACTION_W, ACTION_H},
                 "UNLOCK", ACTION_FONT, Call(m, h));
}

void BuildSkinDialogs(SkinSelectManager* m, int rewardCoins) {
    // Must precede the reward dialog, so that its price lands in slot 0 of unlockCoinTexts, as the
    // names with _0 and _1 say.
    UnlockDialog(m, {"unlockDialog", "unlockThambnailImage", "NEW SKIN", ""}, COIN_ICON,
                 "unlockCoinTexts_0", "OnPressUnlockSkin", &SkinSelectManager::OnPressUnlockSkin,
                 m->unlockDialog, m->unlockThambnailImage, m->unlockCoinTexts);
    // A named local, because DialogText only points at the characters and they must still be there
    // while BuildDialog runs.
    std::string caption =
        "Not enough coins yet. Watch a video to get " + std::to_string(rewardCoins) + " coins.";
    wh::Object* p = BuildDialog(
        {"rewardDialog", "rewardThambnailImage", "MORE COINS", caption.c_str()}, COIN_ICON,
        "unlockCoinTexts_1", m->rewardDialog, m->rewardThambnailImage, m->unlockCoinTexts);
    CloseButton(m, p, LEFT_ACTION, "LATER");
    // The caption is empty to leave the face to the coin amount added below.
    auto* reward = ActionButton<RewardButton>(
        "OnPressRward", p, wh::UiAnchors::Bottom(), {RIGHT_ACTION, 70}, {ACTION_W, ACTION_H}, "",
        ACTION_FONT, Call(m, &SkinSelectManager::OnPressRward));
    reward->adTag = AdTag::RewardSkinSelectCoin;
    // Set once here and not handed to the controller. With a reward of 50 it reads "+50", the same
    // number as in the caption.
    PriceLabel(reward->GetObject(), "rewardCoinText", COIN_ICON, 72, ACTION_FONT, WHITE)
        ->SetText("+" + std::to_string(rewardCoins));
}

// Stars have no reward of their own: the dialog says where they come from.
void StarDialogs(SkinSelectManager* m, const DialogText& unlock, const DialogText& reward,
                 const char* field, const char* confirm, Handler h,
                 wh::Handle<wh::CanvasGroup>& unlockGroup, wh::Handle<wh::Image>& unlockImage,
                 wh::Handle<wh::CanvasGroup>& rewardGroup, wh::Handle<wh::Image>& rewardImage,
                 std::vector<wh::Handle<wh::Text>>& prices) {
    // The unlock dialog takes slot 0 of the prices and the reward dialog slot 1, in line with the
    // indices given to ListName.
    UnlockDialog(m, unlock, STAR_ICON, wh::ListName(field, 0), confirm, h, unlockGroup, unlockImage,
                 prices);
    wh::Object* p =
        BuildDialog(reward, STAR_ICON, wh::ListName(field, 1), rewardGroup, rewardImage, prices);
    // Centred, as it is the only control: there is no video to offer here.
    CloseButton(m, p, 0, "OK");
}

const char* const STAR_CAPTION =
    "Not enough stars yet. Stars come from clearing stages: hang a letter on a stage's star "
    "when you clear it.";

void BuildDialogs(SkinSelectManager* m) {
    // Without the setting the amount falls back to 0, so the dialog is still built and its button
    // reads "+0". The setting is read once, while the scene is built. SettingManager must already
    // exist.
    auto setting = SettingManager::Instance()->Get<CoinValueSetting>();
    BuildSkinDialogs(m, setting ? setting->skinSelectDialog : 0);
    // Arguments are matched by position, and several neighbours share a type, so swapping two
    // handles would compile and mix up the dialogs.
    StarDialogs(
        m, {"unlockFontSkinDialog", "unlockFontSkinThambnailImage", "NEW LETTERS", ""},
        {"rewardFontSkinDialog", "rewardFontSkinThambnailImage", "MORE STARS", STAR_CAPTION},
        "unlockFontSkinStarTexts", "OnPressUnlockFontSkin",
        &SkinSelectManager::OnPressUnlockFontSkin, m->unlockFontSkinDialog,
        m->unlockFontSkinThambnailImage, m->rewardFontSkinDialog, m->rewardFontSkinThambnailImage,
        m->unlockFontSkinStarTexts);
    StarDialogs(m, {"unlockDecalDialog", "unlockDecalThambnailImage", "NEW DECAL", ""},
                {"rewardDecalDialog", "rewardDecalThambnailImage", "MORE STARS", STAR_CAPTION},
                "unlockDecalStarTexts", "OnPressUnlockDecal",
                &SkinSelectManager::OnPressUnlockDecal, m->unlockDecalDialog,
                m->unlockDecalThambnailImage, m->rewardDecalDialog, m->rewardDecalThambnailImage,
                m->unlockDecalStarTexts);
}

// ---------------------------------------------------------------- the controller

template <class T>
wh::Handle<T> InactiveTemplate(const char* name, wh::Object* parent) {
    // The name must be registered by now, and T must be the class its builder adds, or the handle
    // comes back empty.
    wh::Object* tpl = wh::Runtime::Get().Instantiate(name, parent);
    if (!tpl) return {};
    // The instance is a pattern for the real cards; left active it would show up as a stray card
    // on the canvas.
    tpl->SetActive(false);
    return H(tpl->GetComponent<T>());
}

void Author(SkinSelectManager* m, wh::Object* canvas) {
    const SkinCatalogues& skins = Skins();
    // Addresses into the catalogues, not copies, so the catalogues must outlive the controller.
    m->skinDataList = &skins.skins;
    m->fontSkinDataList = &skins.fontSkins;
    m->decalDataList = &skins.decals;
    m->skinSelectButtonTemplate =
        InactiveTemplate<SkinSelectButton>("skinSelectButtonTemplate", canvas);
    m->fontSkinSelectButtonTemplate =
        InactiveTemplate<DecalSelectButton>("fontSkinSelectButtonTemplate", canvas);
    m->decalSelectButtonTemplate =
        InactiveTemplate<DecalSelectButton>("decalSelectButtonTemplate", canvas);
}

}  // namespace

void RegisterSkinSelectTemplates(wh::Runtime& rt) {
    rt.RegisterTemplate("skinSelectButtonTemplate", BuildSkinButton);
    // The callback receives only a parent, so a lambda supplies the name that tells this template
    // from the decal one.
    rt.RegisterTemplate("fontSkinSelectButtonTemplate", [](wh::Object* parent) {
        return BuildDecalButton(parent, "fontSkinSelectButtonTemplate");
    });
    rt.RegisterTemplate("decalSelectButtonTemplate", [](wh::Object* parent) {
        return BuildDecalButton(parent, "decalSelectButtonTemplate");
    });
}

void BuildSkinSelectScene(wh::Scene&) {
    wh::Runtime& rt = wh::Runtime::Get();
    // Covers a scene built without the module's registration. One name is enough to test, as the
    // three are registered together.
    if (!rt.HasTemplate("skinSelectButtonTemplate")) RegisterSkinSelectTemplates(rt);
    wh::Object* canvas = wh::UiFactory::CreateCanvas("SkinSelectCanvas");
    // Created before the builders run, because they write into its fields and bind its methods. It
    // is no child of the canvas.
    auto* m = wh::Object::Create("SkinSelectManager")->AddComponent<SkinSelectManager>();
    BuildPage(canvas, "skinPage", "skinScroll", "buttonRoot", m->skinPage, m->skinScroll,
              m->buttonRoot);
    BuildPage(canvas, "fontSkinPage", "fontSkinScroll", "fontSkinButtonRoot", m->fontSkinPage,
              m->fontSkinScroll, m->fontSkinButtonRoot);
    BuildPage(canvas, "decalPage", "decalScroll", "decalButtonRoot", m->decalPage, m->decalScroll,
              m->decalButtonRoot);
    BuildHeader(m, canvas);
    // After the pages, whose handles the tabs copy.
    BuildTabs(m, canvas);
    BuildBack(m, canvas);
    BuildDialogs(m);
    // The templates need the canvas as parent and their builders registered, both of which hold by
    // now.
    Author(m, canvas);
}

}  // namespace wordhook
