/*
 * Builds the whole shop screen in code from the shared layout table and wires it to its
 * controller. Small helpers copy a table entry, name it, parent it and create the element; larger
 * builders combine them and store handles to the results in the controller's fields. The
 * controller therefore has to exist before any builder runs, and the pages have to exist before
 * the tabs, because a tab copies its page's handle. Presses travel back to the controller through
 * Call. The cards are registered as template factories, and one inactive instance of each is
 * handed to the controller at the end.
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
#include "skinselect/ScrollMoreHint.h"
#include "skinselect/ShopTab.h"
#include "skinselect/SkinSelectButton.h"
#include "skinselect/SkinSelectManager.h"
#include "skinselect/SkinSelectSceneLayout.h"
#include "ui/TweenUI.h"

#include <functional>
#include <iterator>
#include <string>

namespace wordhook {
namespace {

// Dialogs: each on its own canvas over the shop.
constexpr int DIALOG_ORDER = 50;

// Skins are priced in coins, font skins and decals in stars; each builder below is given the
// matching icon.
const char* const COIN_ICON = "art/icons/coin.svg";
const char* const STAR_ICON = "art/icons/star.svg";

using Layout = SkinSelectSceneLayout;
using Handler = void (SkinSelectManager::*)();

// A click that reaches the live controller.
std::function<void()> Call(SkinSelectManager* m, Handler h) {
    // Captures a handle instead of the raw pointer and resolves it on every click, so a click that
    // arrives after the controller is gone does nothing instead of calling into a destroyed
    // object.
    return [m = m->HandleAs<SkinSelectManager>(), h] {
        if (SkinSelectManager* s = m.Get()) (s->*h)();
    };
}

// Makes a typed handle from a component pointer, so that the builders can fill the controller's
// fields directly from what they create.
template <class T>
wh::Handle<T> H(T* t) {
    // Null gives an empty handle, so callers can pass a lookup's result straight in, as
    // InactiveTemplate does.
    return t ? t->template HandleAs<T>() : wh::Handle<T>{};
}

// Objects get their handle from GetHandle, not HandleAs. Being a plain function, this overload is
// preferred to the template whenever the argument is a wh::Object pointer.
wh::Handle<wh::Object> H(wh::Object* o) {
    return o ? o->GetHandle() : wh::Handle<wh::Object>{};
}

// The table's entry `def` as the element `name` under `parent`.
wh::Object* Create(wh::UiElementDef def, const std::string& name, wh::Object* parent) {
    // The definition arrives by value, so the name and parent go into a copy and the shared table
    // entry stays unchanged for the next element built from it.
    def.name = name, def.parent = parent;
    return wh::UiFactory::Create(def);
}

// The same for images, but it returns the component; callers that want to put children under it go
// through GetObject.
wh::Image* Create(wh::ImageDef def, const std::string& name, wh::Object* parent) {
    def.name = name, def.parent = parent;
    return wh::UiFactory::CreateImage(def);
}

// A label of the table saying `text`.
wh::Text* Label(wh::TextDef def, const std::string& name, wh::Object* parent,
                const std::string& text) {
    // The table fixes the font, colour and box of a label; what it says and where it hangs are
    // decided here, again on a copy.
    def.name = name, def.parent = parent, def.text = text;
    return wh::UiFactory::CreateText(def);
}

// A button of the game's rounded sprite with a caption; the caption sits a little high, over
// the face rather than its shadow.
template <class B = wh::Button>
B* CaptionButton(const wh::ButtonDef& def, const std::string& name, wh::Object* parent,
                 const std::string& caption, const Layout& layout, std::function<void()> click) {
    // Carries over the parts of the button definition that describe its face. The image sits on
    // the button's own object and serves as its target graphic further down.
    wh::Image* image = Create(wh::ImageDef{.anchors = def.anchors,
                                           .position = def.position,
                                           .sizeDelta = def.sizeDelta,
                                           .sprite = def.sprite,
                                           .color = def.color,
                                           .sliced = def.sliced},
                              name, parent);
    wh::Object* o = image->GetObject();
    if (!caption.empty()) {
        // Size and colour come from the button's definition, while the shared buttonCaption entry
        // gives the box, the raised position and the single line. An empty caption creates no Text
        // child; the skin reward button uses that to put a price there instead.
        wh::TextDef text = layout.buttonCaption;
        text.fontSize = def.labelFontSize, text.color = def.labelColor;
        Label(text, "Text", o, caption);
    }
    // B is a plain wh::Button unless the caller names another component, as BuildSkinDialogs does
    // with RewardButton. An empty click function adds no listener.
    auto* b = o->AddComponent<B>();
    b->SetTargetGraphic(image);
    if (click) b->onClick.AddListener(std::move(click));
    return b;
}

// A caption button in the skin's button look.
template <class B = wh::Button>
B* ActionButton(const wh::ButtonDef& def, const std::string& name, wh::Object* parent,
                const std::string& caption, const Layout& layout, std::function<void()> click) {
    B* b = CaptionButton<B>(def, name, parent, caption, layout, std::move(click));
    // CaptionButton returns only the button, so its image is looked up again on the same object
    // and given to the skin component. A button that should keep the colour of its table entry,
    // such as CloseButton's, calls CaptionButton directly.
    b->GetObject()->template AddComponent<SkinButtonObject>()->bgImage =
        H(b->GetObject()->template GetComponent<wh::Image>());
    return b;
}

// A price: the currency's icon with the amount beside it, centred together in `parent`.
wh::Text* PriceLabel(wh::Object* parent, const std::string& name, const char* icon,
                     const ShopPriceDef& def) {
    // The row fills whatever parent it is given, so the same code serves a card's pill, a card's
    // bare state row, a dialog's row and the face of the reward button.
    wh::Object* row = Create(def.row, "pricePair", parent);
    // The currency's sprite is set on a copy, which lets one price entry serve both coins and
    // stars.
    wh::ImageDef iconDef = def.icon;
    iconDef.sprite = icon;
    wh::Image* image = Create(iconDef, "priceIcon", row);
    wh::Text* amount = Label(def.amount, name, row, "0");
    // PriceRow gets both parts of the pair. The amount starts as "0" and is returned, so the
    // caller can keep a handle to it or set its text at once, as the skin reward button does.
    auto* pair = row->AddComponent<PriceRow>();
    pair->icon = H(image);
    pair->amount = H(amount);
    return amount;
}

// ---------------------------------------------------------------- the button template

struct CardParts {
    // The card builders collect here what the button component needs later. The lists depend on
    // the call order in BuildCard: thumbnails 0, 1 and 2 belong to the open, buyable and
    // out-of-reach looks, and prices 0 and 1 to the buyable and out-of-reach ones, since an open
    // card shows no price.
    wh::Handle<wh::Object> open, lock, hide, cursor;
    std::vector<wh::Handle<wh::Text>> prices;
    std::vector<wh::Handle<wh::Image>> thumbnails;
};

// Open: the picture in full colour and "OWNED" under it.
void CardOpen(wh::Object* card, const Layout& layout, CardParts& parts) {
    wh::Object* open = Create(layout.cardLook, "openObject", card);
    parts.thumbnails.push_back(
        H(Create(layout.thumbnail, wh::ListName("thumbnailImages", 0), open)));
    Label(layout.ownedText, "ownedText", Create(layout.stateRow, "ownedRow", open), "OWNED");
    parts.open = H(open);
}

// Buyable: the picture in full colour and the price on a bright pill.
void CardLock(wh::Object* card, const char* icon, const char* field, const Layout& layout,
              CardParts& parts) {
    wh::Object* lock = Create(layout.cardLook, "lockObject", card);
    parts.thumbnails.push_back(
        H(Create(layout.thumbnail, wh::ListName("thumbnailImages", 1), lock)));
    // The row places the pill at the foot of the card, the pill stretches over the row, and the
    // price is centred in the pill.
    wh::Image* pill =
        Create(layout.pricePill, "pricePill", Create(layout.stateRow, "priceRow", lock));
    parts.prices.push_back(
        H(PriceLabel(pill->GetObject(), wh::ListName(field, 0), icon, layout.cardPrice)));
    parts.lock = H(lock);
}

// Out of reach: the picture darkened under a padlock, the price in grey.
void CardHide(wh::Object* card, const char* icon, const char* field, const Layout& layout,
              CardParts& parts) {
    wh::Object* hide = Create(layout.cardLook, "hideObject", card);
    wh::Image* thumb = Create(layout.hiddenThumbnail, wh::ListName("thumbnailImages", 2), hide);
    parts.thumbnails.push_back(H(thumb));
    // The padlock is a child of the picture, so it is centred on the picture and not on the taller
    // card.
    Create(layout.padlock, "padlockImage", thumb->GetObject());
    // This price hangs directly in the state row, without a pill behind it. It is the second one
    // pushed, hence index 1 in its name.
    parts.prices.push_back(H(PriceLabel(Create(layout.stateRow, "priceRow", hide),
                                        wh::ListName(field, 1), icon, layout.hiddenPrice)));
    parts.hide = H(hide);
}

// In use: a frame round the card in the accent colour and "IN USE" over the state row.
void CardCursor(wh::Object* card, const Layout& layout, CardParts& parts) {
    wh::Image* frame = Create(layout.cursor, "cursorObject", card);
    // The pill has the same bottom offset of 28 and the same 400 by 96 size as the state row, so
    // it covers exactly the place of "OWNED". As a child of the frame it appears and disappears
    // together with the cursor object.
    wh::Image* pill = Create(layout.inUsePill, "inUsePill", frame->GetObject());
    Label(layout.inUseText, "inUseText", pill->GetObject(), "IN USE");
    parts.cursor = H(frame->GetObject());
}

// The card: a white panel that clicks, the three looks over it and the cursor on top.
template <class ButtonKind>
ButtonKind* BuildCard(wh::Object* parent, const char* name, const char* icon,
                      const char* priceField, const Layout& layout, CardParts& parts) {
    // This image is the card's root and the button's target graphic; the looks and the cursor
    // become its children.
    wh::Image* base = Create(layout.card, name, parent);
    wh::Object* card = base->GetObject();
    card->AddComponent<wh::Button>()->SetTargetGraphic(base);
    CardOpen(card, layout, parts);
    CardLock(card, icon, priceField, layout, parts);
    CardHide(card, icon, priceField, layout, parts);
    // Later siblings are drawn over earlier ones, so the cursor has to come after the three looks
    // or they would hide it.
    CardCursor(card, layout, parts);
    // The component is returned with its fields still unset. The two button kinds name their price
    // list differently, so each caller copies the collected parts across itself.
    return card->AddComponent<ButtonKind>();
}

// Builds one skin card, priced in coins. The price elements are named after the coinTexts list
// that receives them.
wh::Object* BuildSkinButton(wh::Object* parent, const Layout& layout) {
    CardParts p;
    auto* b = BuildCard<SkinSelectButton>(parent, "skinSelectButtonTemplate", COIN_ICON,
                                          "coinTexts", layout, p);
    b->openObject = p.open, b->lockObject = p.lock, b->hideObject = p.hide;
    b->cursorObject = p.cursor;
    b->coinTexts = p.prices;
    b->thumbnailImages = p.thumbnails;
    return b->GetObject();
}

// Serves the font skin and the decal template alike: both use DecalSelectButton and star prices,
// and only the object's name differs.
wh::Object* BuildDecalButton(wh::Object* parent, const char* name, const Layout& layout) {
    CardParts p;
    auto* b = BuildCard<DecalSelectButton>(parent, name, STAR_ICON, "starTexts", layout, p);
    b->openObject = p.open, b->lockObject = p.lock, b->hideObject = p.hide;
    b->cursorObject = p.cursor;
    b->starTexts = p.prices;
    b->thumbnailImages = p.thumbnails;
    return b->GetObject();
}

// ---------------------------------------------------------------- header, tabs, pages

// The three pages, one per catalogue, and their tabs: what each is named and which fields of
// the controller hold it. Pages, tabs and their badges share the table's entries.
struct ShopPage {
    const char* page;
    const char* scroll;
    const char* root;  ///< the scroll view's content, where the cards go
    // Pointers to members name a controller field without an instance, so one builder can fill a
    // different field for each row of the table through m->*.
    wh::Handle<wh::Object> SkinSelectManager::*pageField;
    wh::Handle<wh::ScrollRect> SkinSelectManager::*scrollField;
    wh::Handle<wh::RectTransform> SkinSelectManager::*rootField;
    const char* tab;  ///< named after its handler
    const char* caption;
    Handler open;
    const char* badge;
    wh::Handle<wh::Object> SkinSelectManager::*badgeField;
};

using M = SkinSelectManager;
// The order here is the order of the tabs from left to right. BuildTabs treats the second entry as
// the middle one, so a fourth row would need a new offset there.
const ShopPage PAGES[] = {
    {"skinPage", "skinScroll", "buttonRoot", &M::skinPage, &M::skinScroll, &M::buttonRoot,
     "OnPressOpenSkinPage", "SKINS", &M::OnPressOpenSkinPage, "skinNewBadgeObject",
     &M::skinNewBadgeObject},
    {"fontSkinPage", "fontSkinScroll", "fontSkinButtonRoot", &M::fontSkinPage, &M::fontSkinScroll,
     &M::fontSkinButtonRoot, "OnPressOpenFontSkinPage", "LETTERS", &M::OnPressOpenFontSkinPage,
     "fontSkinNewBadgeObject", &M::fontSkinNewBadgeObject},
    {"decalPage", "decalScroll", "decalButtonRoot", &M::decalPage, &M::decalScroll,
     &M::decalButtonRoot, "OnPressOpenDecalPage", "DECALS", &M::OnPressOpenDecalPage,
     "decalNewBadgeObject", &M::decalNewBadgeObject},
};

// Across the top: coins and stars.
void BuildHeader(SkinSelectManager* m, wh::Object* canvas, const Layout& layout) {
    // The header comes back as loose parts: the plate and the two texts go to the skin component,
    // and only the counter is kept by the controller.
    CounterHeader h = BuildCounterHeader(canvas, layout.header);
    SkinPlateObject::Attach(h.plate, {h.coinText, h.starText});
    m->coinCounter = H(h.counter);
}

// One page: a full-width scroll view between the tabs and the back control, its content a
// grid that grows downwards, and a shade over its lower edge while more cards lie below.
void BuildPage(SkinSelectManager* m, wh::Object* canvas, const ShopPage& page,
               const Layout& layout) {
    wh::Object* p = Create(layout.page, page.page, canvas);
    wh::Image* view = Create(layout.pageScroll, page.scroll, p);
    wh::Object* content = Create(layout.pageContent, page.root, view->GetObject());
    auto* grid = content->AddComponent<wh::GridLayout>();
    grid->SetColumns(layout.pageColumns);
    // The cell takes its size from the card entry, so resizing the card in the table resizes the
    // grid as well. Two columns of 460 with 40 between them make a row 960 wide.
    grid->SetCellSize(layout.card.sizeDelta);
    grid->SetSpacing(layout.cardSpacing);
    grid->SetPadding(layout.pagePadding);
    grid->SetCenterRows(true);
    auto* s = view->GetObject()->AddComponent<wh::ScrollRect>();
    // The scroll image acts as its own viewport, and the grid inside it is what moves.
    s->SetViewport(wh::RectTransform::Of(view->GetObject()));
    s->SetContent(wh::RectTransform::Of(content));
    // The hint and its shade belong to the page, not to the content, so the shade stays at the
    // lower edge while the cards scroll. It is created after the scroll view and is therefore
    // drawn over it.
    auto* hint = p->AddComponent<ScrollMoreHint>();
    hint->scroll = H(s);
    hint->shade = H(Create(layout.pageMoreShade, "moreShade", p)->GetObject());
    // BuildTab reads the page handle stored here, so this has to have run for a page before its
    // tab is built.
    m->*page.pageField = H(p);
    m->*page.scrollField = H(s);
    m->*page.rootField = H(wh::RectTransform::Of(content));
}

// A tab, `x` pixels beside the middle one: the skin's button look, faded while its page is
// not the one shown; its badge beside it at the top-right corner, unfaded.
void BuildTab(SkinSelectManager* m, wh::Object* tabs, const ShopPage& page, float x,
              const Layout& layout) {
    wh::ButtonDef def = layout.tab;
    // The shift is applied to a copy of the tab entry, which describes the middle tab.
    def.position.x += x;
    wh::Button* b = ActionButton(def, page.tab, tabs, page.caption, layout, Call(m, page.open));
    auto* group = b->GetObject()->AddComponent<wh::CanvasGroup>();
    auto* tab = b->GetObject()->AddComponent<ShopTab>();
    // Copies the handle as it is now; with the tabs built before the pages it would be empty.
    tab->page = m->*page.pageField;
    tab->group = H(group);
    // The badge is a sibling of the tab, because the tab's CanvasGroup would fade a child along
    // with it. That is why it needs the shift a second time: for the right tab its x is 150 + 340
    // = 490.
    wh::ImageDef badge = layout.tabBadge;
    badge.position.x += x;
    wh::Image* dot = Create(badge, page.badge, tabs);
    Label(layout.tabBadgeText, "badgeText", dot->GetObject(), "!");
    m->*page.badgeField = H(dot->GetObject());
}

// Lays the tabs out around the centre of the bar.
void BuildTabs(SkinSelectManager* m, wh::Object* canvas, const Layout& layout) {
    wh::Object* tabs = Create(layout.tabs, "tabs", canvas);
    // The step is 320 + 20 = 340, so indices 0, 1 and 2 land at -340, 0 and 340. The index is made
    // a float before subtracting, since an unsigned 0 - 1 would wrap round.
    float dx = layout.tab.sizeDelta.x + layout.tabGap;
    for (size_t i = 0; i < std::size(PAGES); ++i)
        BuildTab(m, tabs, PAGES[i], (float(i) - 1) * dx, layout);
}

void BuildBack(SkinSelectManager* m, wh::Object* canvas, const Layout& layout) {
    // The arrow is a child of the button, beside the caption, and moves with it.
    wh::Button* b = ActionButton(layout.backButton, "OnPressBack", canvas, "BACK", layout,
                                 Call(m, &SkinSelectManager::OnPressBack));
    Create(layout.backIcon, "backIcon", b->GetObject());
}

// ---------------------------------------------------------------- dialogs

struct DialogText {
    const char* field;
    const char* picture;  ///< the picture's field
    const char* title;
    const char* caption;  ///< under the price; may be empty
};

// A dialog: its own canvas over the shop, a dimmed screen that catches every press, a
// panel that pops in with the title, the entry's picture and a price row.
wh::Object* BuildDialog(const DialogText& text, const char* icon, const std::string& priceName,
                        const Layout& layout, wh::Handle<wh::CanvasGroup>& group,
                        wh::Handle<wh::Image>& picture, std::vector<wh::Handle<wh::Text>>& prices) {
    // The dialog's field name becomes the canvas name. With a canvas and CanvasGroup of its own, a
    // dialog can be shown or hidden without touching the shop behind it.
    wh::Object* canvas = wh::UiFactory::CreateCanvas(text.field, DIALOG_ORDER);
    group = H(canvas->AddComponent<wh::CanvasGroup>());
    Create(layout.dialogBackdrop, "dialogBackdrop", canvas);
    // Looks at the first character, so the caption may be empty but not null. A captioned dialog
    // gets the taller panel, which leaves room for the text above the controls.
    bool captioned = *text.caption;
    wh::Image* panel =
        Create(captioned ? layout.captionDialogPanel : layout.dialogPanel, "dialogPanel", canvas);
    wh::Object* p = panel->GetObject();
    auto* pop = p->AddComponent<TweenUI>();
    // The tween is prepared but not set to play by itself. It overshoots to 1.05 and must end at
    // 1.0, the size the layout is made for.
    pop->autoPlay = false;
    pop->tweenParams = {{TweenType::Scale, 1.05f, 0.12f, wh::Ease::OutQuad},
                        {TweenType::Scale, 1.0f, 0.1f, wh::Ease::InOutSine}};
    Label(layout.dialogTitle, "titleText", p, text.title);
    picture = H(Create(layout.dialogPicture, text.picture, p));
    wh::Object* row = Create(layout.dialogPriceRow, "priceRow", p);
    // Appends to the list, so when two dialogs share one, the order in which they are built
    // decides the index. Unlock dialogs come first and hold index 0; reward dialogs hold index 1.
    prices.push_back(H(PriceLabel(row, priceName, icon, layout.dialogPrice)));
    if (captioned) Label(layout.dialogCaption, "captionText", p, text.caption);
    // Returns the panel, not the canvas, so that the caller's controls are placed on the panel and
    // scale with it.
    return p;
}

// The control that closes a dialog: a quiet grey button.
void CloseButton(SkinSelectManager* m, wh::Object* panel, const wh::ButtonDef& def,
                 const char* caption, const Layout& layout) {
    // Every dialog's close control leads to the same handler, which hides all six, so it needs no
    // word on which dialog it belongs to.
    CaptionButton(def, "CloseDialog", panel, caption, layout,
                  Call(m, &SkinSelectManager::CloseDialog));
}

// The unlock dialog: the price and a confirm control beside the close control.
void UnlockDialog(SkinSelectManager* m, const DialogText& text, const char* icon,
                  const std::string& priceName, const char* confirm, Handler h,
                  const Layout& layout, wh::Handle<wh::CanvasGroup>& group,
                  wh::Handle<wh::Image>& picture, std::vector<wh::Handle<wh::Text>>& prices) {
    // The prices list is passed through to BuildDialog, which adds this dialog's amount to it.
    wh::Object* p = BuildDialog(text, icon, priceName, layout, group, picture, prices);
    CloseButton(m, p, layout.closeButton, "CANCEL", layout);
    ActionButton(layout.confirmButton, confirm, p, "UNLOCK", layout, Call(m, h));
}

// Builds the two skin dialogs. Unlike the star dialogs, the reward one offers a rewarded video,
// and rewardCoins is used for both its caption and its button.
void BuildSkinDialogs(SkinSelectManager* m, int rewardCoins, const Layout& layout) {
    UnlockDialog(m, {"unlockDialog", "unlockThambnailImage", "NEW SKIN", ""}, COIN_ICON,
                 "unlockCoinTexts_0", "OnPressUnlockSkin", &SkinSelectManager::OnPressUnlockSkin,
                 layout, m->unlockDialog, m->unlockThambnailImage, m->unlockCoinTexts);
    // The string has to be a named local: DialogText keeps only the pointer from c_str(), which
    // must stay valid until BuildDialog has made the label.
    std::string caption =
        "Not enough coins yet. Watch a video to get " + std::to_string(rewardCoins) + " coins.";
    wh::Object* p = BuildDialog(
        {"rewardDialog", "rewardThambnailImage", "MORE COINS", caption.c_str()}, COIN_ICON,
        "unlockCoinTexts_1", layout, m->rewardDialog, m->rewardThambnailImage, m->unlockCoinTexts);
    CloseButton(m, p, layout.closeButton, "LATER", layout);
    // The caption is left empty because the price label below takes its place on the button's
    // face.
    auto* reward = ActionButton<RewardButton>(layout.confirmButton, "OnPressRward", p, "", layout,
                                              Call(m, &SkinSelectManager::OnPressRward));
    reward->adTag = AdTag::RewardSkinSelectCoin;
    // With rewardCoins at 50 the button reads "+50", matching the 50 coins in the caption above.
    PriceLabel(reward->GetObject(), "rewardCoinText", COIN_ICON, layout.rewardPrice)
        ->SetText("+" + std::to_string(rewardCoins));
}

// Stars have no reward of their own: the dialog says where they come from.
void StarDialogs(SkinSelectManager* m, const DialogText& unlock, const DialogText& reward,
                 const char* field, const char* confirm, Handler h, const Layout& layout,
                 wh::Handle<wh::CanvasGroup>& unlockGroup, wh::Handle<wh::Image>& unlockImage,
                 wh::Handle<wh::CanvasGroup>& rewardGroup, wh::Handle<wh::Image>& rewardImage,
                 std::vector<wh::Handle<wh::Text>>& prices) {
    // Built before the reward dialog so that its amount takes index 0 of prices, in step with the
    // 0 and 1 in the element names.
    UnlockDialog(m, unlock, STAR_ICON, wh::ListName(field, 0), confirm, h, layout, unlockGroup,
                 unlockImage, prices);
    wh::Object* p = BuildDialog(reward, STAR_ICON, wh::ListName(field, 1), layout, rewardGroup,
                                rewardImage, prices);
    // There is nothing to confirm here, so a single centred control closes the dialog.
    CloseButton(m, p, layout.okButton, "OK", layout);
}

// Shared by the font skin and decal reward dialogs, since both are paid in the same stars.
const char* const STAR_CAPTION =
    "Not enough stars yet. Stars come from clearing stages: hang a letter on a stage's star "
    "when you clear it.";

// Creates all six dialogs, two per catalogue, and fills the matching fields of the controller.
void BuildDialogs(SkinSelectManager* m, const Layout& layout) {
    // Without a coin setting the amount falls back to 0, and the dialog's texts then show 0 coins.
    auto setting = SettingManager::Instance()->Get<CoinValueSetting>();
    BuildSkinDialogs(m, setting ? setting->skinSelectDialog : 0, layout);
    StarDialogs(
        m, {"unlockFontSkinDialog", "unlockFontSkinThambnailImage", "NEW LETTERS", ""},
        {"rewardFontSkinDialog", "rewardFontSkinThambnailImage", "MORE STARS", STAR_CAPTION},
        "unlockFontSkinStarTexts", "OnPressUnlockFontSkin",
        &SkinSelectManager::OnPressUnlockFontSkin, layout, m->unlockFontSkinDialog,
        m->unlockFontSkinThambnailImage, m->rewardFontSkinDialog, m->rewardFontSkinThambnailImage,
        m->unlockFontSkinStarTexts);
    StarDialogs(m, {"unlockDecalDialog", "unlockDecalThambnailImage", "NEW DECAL", ""},
                {"rewardDecalDialog", "rewardDecalThambnailImage", "MORE STARS", STAR_CAPTION},
                "unlockDecalStarTexts", "OnPressUnlockDecal",
                &SkinSelectManager::OnPressUnlockDecal, layout, m->unlockDecalDialog,
                m->unlockDecalThambnailImage, m->rewardDecalDialog, m->rewardDecalThambnailImage,
                m->unlockDecalStarTexts);
}

// ---------------------------------------------------------------- the controller

template <class T>
wh::Handle<T> InactiveTemplate(const char* name, wh::Object* parent) {
    // Instantiating works by name, so the templates must be registered first; an unsuccessful call
    // leaves the controller with an empty handle.
    wh::Object* tpl = wh::Runtime::Get().Instantiate(name, parent);
    if (!tpl) return {};
    // Kept inactive so that the pattern card itself does not show up in the shop.
    tpl->SetActive(false);
    return H(tpl->GetComponent<T>());
}

// Gives the controller its data and its card templates.
void Author(SkinSelectManager* m, wh::Object* canvas) {
    // The controller stores addresses inside these catalogues, not copies, so they have to stay in
    // place for as long as it uses them.
    const SkinCatalogues& skins = Skins();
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

// The factories run later, after this function has returned. They may still refer to the layout
// because Portrait returns a reference to a table with static lifetime; a local copy would leave
// them dangling.
void RegisterSkinSelectTemplates(wh::Runtime& rt) {
    const Layout& layout = Layout::Portrait();
    rt.RegisterTemplate("skinSelectButtonTemplate",
                        [&layout](wh::Object* parent) { return BuildSkinButton(parent, layout); });
    rt.RegisterTemplate("fontSkinSelectButtonTemplate", [&layout](wh::Object* parent) {
        return BuildDecalButton(parent, "fontSkinSelectButtonTemplate", layout);
    });
    // Uses the same builder as the font skin template, under its own name, so a change to that
    // builder affects both pages.
    rt.RegisterTemplate("decalSelectButtonTemplate", [&layout](wh::Object* parent) {
        return BuildDecalButton(parent, "decalSelectButtonTemplate", layout);
    });
}

// Puts the scene together. The scene argument is not used by name; objects are made through the
// factory and Object::Create.
void BuildSkinSelectScene(wh::Scene&) {
    wh::Runtime& rt = wh::Runtime::Get();
    // The three templates are registered together, so the presence of the first stands for all of
    // them.
    if (!rt.HasTemplate("skinSelectButtonTemplate")) RegisterSkinSelectTemplates(rt);
    const Layout& layout = Layout::Portrait();
    wh::Object* canvas = wh::UiFactory::CreateCanvas("SkinSelectCanvas");
    // Created ahead of the builders because each of them writes handles into it or binds clicks to
    // it.
    auto* m = wh::Object::Create("SkinSelectManager")->AddComponent<SkinSelectManager>();
    // The pages come before BuildTabs, which copies their handles into the tabs.
    for (const ShopPage& page : PAGES) BuildPage(m, canvas, page, layout);
    BuildHeader(m, canvas, layout);
    BuildTabs(m, canvas, layout);
    BuildBack(m, canvas, layout);
    BuildDialogs(m, layout);
    Author(m, canvas);
}

}  // namespace wordhook
