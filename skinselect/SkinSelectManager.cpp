#include "skinselect/SkinSelectManager.h"

#include "counters/CoinCounter.h"

#include "analytics/AnalyticsManager.h"
#include "base/SceneManager.h"
#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "progress/CoinValueSetting.h"
#include "progress/PlayerRecord.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"
#include "skinselect/DecalSelectButton.h"
#include "skinselect/SkinSelectButton.h"
#include "sound/GameSounds.h"
#include "ui/MyExtensions.h"

namespace wordhook {
namespace {

template <class T>
T* Copy(const wh::Handle<T>& tpl, const wh::Handle<wh::RectTransform>& root, const char* field,
        size_t i) {
    if (!tpl || !root) return nullptr;
    wh::Object* copy = wh::Runtime::Get().Instantiate(*tpl->GetObject(), root->GetObject());
    T* button = copy ? copy->GetComponent<T>() : nullptr;
    if (button) copy->SetName(wh::ListName(field, i));
    return button;
}

wh::Handle<wh::Object> HandleOf(wh::Object* o) {
    return o ? o->GetHandle() : wh::Handle<wh::Object>{};
}

// The common parameters followed by ("<kind>_id", the entry's record name).
std::vector<LogParameter> EntryParameters(const std::string& kind, const std::string& name) {
    std::vector<LogParameter> params;
    for (auto& [key, value] : PlayerRecord::GetLogData()) params.emplace_back(key, value);
    params.emplace_back(kind + "_id", name);
    return params;
}

void LogSelect(const std::string& kind, const std::string& name) {
    AnalyticsManager::LogEvent(kind + "_select", EntryParameters(kind, name));
}

// "<kind>_select" then "<kind>_unlock", from one list: their parameters are identical by
// construction.
void LogSelectAndUnlock(const std::string& kind, const std::string& name) {
    std::vector<LogParameter> params = EntryParameters(kind, name);
    AnalyticsManager::LogEvent(kind + "_select", params);
    AnalyticsManager::LogEvent(kind + "_unlock", params);
}

void ShowPicture(const wh::Handle<wh::Image>& image, const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}

void ShowPrice(const std::vector<wh::Handle<wh::Text>>& labels, int32_t price) {
    for (const auto& label : labels)
        if (label) label->SetText(std::to_string(price));
}

// What a catalogue is paid in: the balance, its setter (which keeps the change for the
// counter) and the header counter's count to the new balance.
struct Currency {
    const char* unit;  // "coins" or "stars", for the log
    int (*balance)();
    void (*setBalance)(int);
    wh::Tween (CoinCounter::*countTo)();
};
const Currency COINS{"coins", &PlayerRecord::Coin, &PlayerRecord::SetCoin,
                     &CoinCounter::UpdateCoinTextWithAnimation};
const Currency STARS{"stars", &PlayerRecord::Star, &PlayerRecord::SetStar,
                     &CoinCounter::UpdateStarTextWithAnimation};

// The skin catalogue and the font-skin catalogue (font skins and decals) say the same things
// in other words.
int IdOf(const SkinDataList& list, const SkinData* d) {
    return list.GetSkinId(d);
}
int IdOf(const FontSkinDataList& list, const FontSkinData* d) {
    return list.GetID(d);
}
int32_t PriceOf(const SkinDataList& list, int id) {
    return list.RequireCoin(id);
}
int32_t PriceOf(const FontSkinDataList& list, int id) {
    return list.RequireStar(id);
}
const auto& EntriesOf(const SkinDataList& list) {
    return list.GetAllSkinData();
}
const auto& EntriesOf(const FontSkinDataList& list) {
    return list.GetAllData();
}

// One catalogue's page as the shared flows see it: the catalogue and its buttons, its two
// dialogs and what opened them last, what it is paid in and how a purchase is recorded, the
// names its events carry and how a choice is applied. It refers to the controller's fields.
template <class Data, class List, class Button>
struct Page {
    using DataType = Data;
    using ButtonType = Button;

    const List* list;
    const wh::Handle<Button>& buttonTemplate;
    const wh::Handle<wh::RectTransform>& root;
    const char* buttonsField;  // the copies are named "<field>_<i>"
    const Data*& current;
    std::vector<wh::Handle<Button>>& buttons;

    const Data*& dialogData;
    wh::Handle<Button>& dialogButton;
    const std::vector<wh::Handle<wh::Text>>& priceTexts;
    const wh::Handle<wh::CanvasGroup>& unlockDialog;
    const wh::Handle<wh::Image>& unlockImage;
    const wh::Handle<wh::CanvasGroup>& rewardDialog;
    const wh::Handle<wh::Image>& rewardImage;

    const Currency& currency;
    bool (*isUnlocked)(int id);
    bool (*addUnlock)(int id);  // true for a new unlock
    const char* kind;           // events "<kind>_select", "<kind>_unlock", parameter "<kind>_id"
    const char* noun;           // for the log
    void (SkinSelectManager::*apply)(const Data*);
};
using SkinPage = Page<SkinData, SkinDataList, SkinSelectButton>;
using FontPage = Page<FontSkinData, FontSkinDataList, DecalSelectButton>;

SkinPage SkinsOf(SkinSelectManager& m) {
    return {.list = m.skinDataList,
            .buttonTemplate = m.skinSelectButtonTemplate,
            .root = m.buttonRoot,
            .buttonsField = "skinSelectButtons",
            .current = m.currentSkinData,
            .buttons = m.skinSelectButtons,
            .dialogData = m.dialogSkinData,
            .dialogButton = m.dialogSkinButton,
            .priceTexts = m.unlockCoinTexts,
            .unlockDialog = m.unlockDialog,
            .unlockImage = m.unlockThambnailImage,
            .rewardDialog = m.rewardDialog,
            .rewardImage = m.rewardThambnailImage,
            .currency = COINS,
            .isUnlocked = &PlayerRecord::IsUnlockedSkin,
            .addUnlock = &PlayerRecord::AddUnlockSkin,
            .kind = "skin",
            .noun = "skin",
            .apply = &SkinSelectManager::ApplySkin};
}

FontPage FontSkinsOf(SkinSelectManager& m) {
    return {.list = m.fontSkinDataList,
            .buttonTemplate = m.fontSkinSelectButtonTemplate,
            .root = m.fontSkinButtonRoot,
            .buttonsField = "fontSkinSelectButtons",
            .current = m.currentFontSkinData,
            .buttons = m.fontSkinSelectButtons,
            .dialogData = m.dialogFontSkinData,
            .dialogButton = m.dialogFontSkinButton,
            .priceTexts = m.unlockFontSkinStarTexts,
            .unlockDialog = m.unlockFontSkinDialog,
            .unlockImage = m.unlockFontSkinThambnailImage,
            .rewardDialog = m.rewardFontSkinDialog,
            .rewardImage = m.rewardFontSkinThambnailImage,
            .currency = STARS,
            .isUnlocked = &PlayerRecord::IsUnlockedFontSkin,
            .addUnlock = &PlayerRecord::AddUnlockFontSkin,
            .kind = "fontSkin",
            .noun = "font skin",
            .apply = &SkinSelectManager::ApplyFontSkin};
}

FontPage DecalsOf(SkinSelectManager& m) {
    return {.list = m.decalDataList,
            .buttonTemplate = m.decalSelectButtonTemplate,
            .root = m.decalButtonRoot,
            .buttonsField = "decalSelectButtons",
            .current = m.currentDecalData,
            .buttons = m.decalSelectButtons,
            .dialogData = m.dialogDecalData,
            .dialogButton = m.dialogDecalButton,
            .priceTexts = m.unlockDecalStarTexts,
            .unlockDialog = m.unlockDecalDialog,
            .unlockImage = m.unlockDecalThambnailImage,
            .rewardDialog = m.rewardDecalDialog,
            .rewardImage = m.rewardDecalThambnailImage,
            .currency = STARS,
            .isUnlocked = &PlayerRecord::IsUnlockedDecal,
            .addUnlock = &PlayerRecord::AddUnlockDecal,
            .kind = "decal",
            .noun = "decal",
            .apply = &SkinSelectManager::ApplyDecal};
}

// A button per entry, in catalogue order, the cursor on the current one; returns the object
// of the (last) button that shows it.
template <class P>
wh::Handle<wh::Object> BuildButtons(const P& page) {
    using Button = typename P::ButtonType;
    const auto& entries = EntriesOf(*page.list);
    wh::Handle<wh::Object> cursorButton;
    for (size_t i = 0; i < entries.size(); ++i) {
        Button* b = Copy(page.buttonTemplate, page.root, page.buttonsField, i);
        if (!b) continue;
        b->Initialize(entries[i].get(), *page.list);
        if (b->SetCursor(page.current)) cursorButton = b->GetObject()->GetHandle();
        page.buttons.push_back(b->template HandleAs<Button>());
    }
    return cursorButton;
}

template <class Data, class Button>
void MoveCursor(const std::vector<wh::Handle<Button>>& buttons, const Data* current) {
    for (auto& b : buttons)
        if (b) b->SetCursor(current);
}

// An open entry is logged and applied; the next one to buy opens its unlock dialog when the
// balance covers the price, else its reward dialog; both show the entry's picture.
template <class P>
void Press(SkinSelectManager& m, const P& page, const typename P::DataType* data,
           typename P::ButtonType* button) {
    if (!data) return;
    int id = IdOf(*page.list, data);
    if (page.list->IsOpen(id)) {
        LogSelect(page.kind, data->name);
        (m.*page.apply)(data);
        return;
    }
    int32_t price = PriceOf(*page.list, id);
    page.dialogData = data;
    page.dialogButton = button ? button->template HandleAs<typename P::ButtonType>()
                               : wh::Handle<typename P::ButtonType>{};
    ShowPrice(page.priceTexts, price);
    bool affordable = page.currency.balance() >= price;
    ShowPicture(affordable ? page.unlockImage : page.rewardImage, data->thumbnailSprite);
    MyExtensions::Show(affordable ? page.unlockDialog.Get() : page.rewardDialog.Get());
}

// Buys the last dialog's entry (nothing is charged when it is held already), refreshes the
// counter and the page's buttons, logs the choice and the purchase, applies it. The entry,
// its price and the choice of it reach the store in one commit: a kill between them kept
// the entry unpaid for.
template <class P>
void Unlock(SkinSelectManager& m, const P& page) {
    const auto* data = page.dialogData;
    if (!data) return;
    int id = IdOf(*page.list, data);
    int32_t price = PriceOf(*page.list, id);
    const Currency& currency = page.currency;
    if (!page.isUnlocked(id) && currency.balance() < price) {
        // The dialog is only offered when the balance covers the price; a balance never goes
        // below zero for a purchase.
        wh::Log::Warning("{} {} costs {} {}, {} held: not bought", page.noun, data->name, price,
                         currency.unit, currency.balance());
        return;
    }
    PlayerRecord::Transaction one;
    if (page.addUnlock(id)) {
        currency.setBalance(PlayerRecord::SaturatingAdd(currency.balance(), -int64_t(price)));
        m.UpdateNewBadge();
        GameSounds::Play(SoundCue::Purchase);
    }
    if (m.coinCounter) (m.coinCounter.Get()->*currency.countTo)();
    for (auto& b : page.buttons)
        if (b) b->UpdateState(*page.list);
    LogSelectAndUnlock(page.kind, data->name);
    (m.*page.apply)(data);
}

// A font skin or decal: persisted and the page's cursor moved; the letters change next stage.
void ChooseFontEntry(const FontPage& page, const FontSkinData* data) {
    if (!data) return;
    page.list->SetCurrentData(data);
    page.current = data;
    MoveCursor(page.buttons, data);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void SkinSelectManager::Start() {
    if (!skinDataList || !fontSkinDataList || !decalDataList) {
        wh::Log::Error("the shop has no skin, font-skin or decal catalogue");
        return;
    }
    currentSkinData = skinDataList->GetCurrentSkinData();
    if (currentSkinData) bgObject = HandleOf(currentSkinData->Initialize());
    wh::Handle<wh::Object> skinCursor = BuildButtons(SkinsOf(*this));
    currentFontSkinData = fontSkinDataList->GetCurrentData();
    wh::Handle<wh::Object> fontSkinCursor = BuildButtons(FontSkinsOf(*this));
    currentDecalData = decalDataList->GetCurrentData();
    wh::Handle<wh::Object> decalCursor = BuildButtons(DecalsOf(*this));
    CloseDialog();
    OpenPage(skinPage);
    FitContent(buttonRoot);
    FitContent(fontSkinButtonRoot);
    FitContent(decalButtonRoot);
    wh::UiSystem::ForceLayout();  // the new buttons have their positions from here on
    ScrollTo(skinScroll, skinCursor);
    ScrollTo(fontSkinScroll, fontSkinCursor);
    ScrollTo(decalScroll, decalCursor);
    UpdateNewBadge();
}

// The list's rectangle as tall as its grid of buttons, so the scroll view knows its extent,
// and the buttons placed in it: the forced layout pass skips the grids of the two pages that
// are not shown, yet every page scrolls to its current entry now.
void SkinSelectManager::FitContent(const wh::Handle<wh::RectTransform>& root) {
    if (!root) return;
    auto* grid = root->GetObject()->GetComponent<wh::GridLayout>();
    if (!grid) return;
    root->SetSizeDelta({root->SizeDelta().x, grid->PreferredSize().y});
    grid->LayoutNow();
}

void SkinSelectManager::ScrollTo(const wh::Handle<wh::ScrollRect>& scroll,
                                 const wh::Handle<wh::Object>& button) {
    if (!scroll || !button) return;
    auto* rect = wh::RectTransform::Of(button.Get());
    scroll->SetVerticalNormalizedPosition(
        scroll->NormalizedPositionFor(rect, wh::ScrollRect::Align::Center));
}

void SkinSelectManager::UpdateNewBadge() {
    if (skinNewBadgeObject) skinNewBadgeObject->SetActive(skinDataList->HasNewItem());
    if (fontSkinNewBadgeObject) fontSkinNewBadgeObject->SetActive(fontSkinDataList->HasNewItem());
    if (decalNewBadgeObject) decalNewBadgeObject->SetActive(decalDataList->HasNewItem());
}

// ---------------------------------------------------------------- choosing

void SkinSelectManager::OnPressSkinButton(const SkinData* skinData, SkinSelectButton* skinButton) {
    Press(*this, SkinsOf(*this), skinData, skinButton);
}

void SkinSelectManager::OnPressFontSkinButton(const FontSkinData* fontSkinData,
                                              DecalSelectButton* button) {
    Press(*this, FontSkinsOf(*this), fontSkinData, button);
}

void SkinSelectManager::OnPressDecalButton(const FontSkinData* decalData,
                                           DecalSelectButton* decalButton) {
    Press(*this, DecalsOf(*this), decalData, decalButton);
}

void SkinSelectManager::ApplySkin(const SkinData* skinData) {
    if (!skinData) return;
    skinDataList->SetCurrentSkinData(skinData);
    if (bgObject) wh::Object::Destroy(bgObject.Get());
    currentSkinData = skinData;
    bgObject = HandleOf(skinData->Initialize());
    MoveCursor(skinSelectButtons, currentSkinData);
}

void SkinSelectManager::ApplyFontSkin(const FontSkinData* fontSkinData) {
    ChooseFontEntry(FontSkinsOf(*this), fontSkinData);
}

void SkinSelectManager::ApplyDecal(const FontSkinData* decalData) {
    ChooseFontEntry(DecalsOf(*this), decalData);
}

// ---------------------------------------------------------------- buying

void SkinSelectManager::UnlockSkin() {
    Unlock(*this, SkinsOf(*this));
}

void SkinSelectManager::UnlockFontSkin() {
    Unlock(*this, FontSkinsOf(*this));
}

void SkinSelectManager::UnlockDecal() {
    Unlock(*this, DecalsOf(*this));
}

void SkinSelectManager::OnPressUnlockSkin() {
    UnlockSkin();
    CloseDialog();
}

void SkinSelectManager::OnPressUnlockFontSkin() {
    UnlockFontSkin();
    CloseDialog();
}

void SkinSelectManager::OnPressUnlockDecal() {
    UnlockDecal();
    CloseDialog();
}

void SkinSelectManager::OnPressRward() {
    auto setting = SettingManager::Instance()->Get<CoinValueSetting>();
    int reward = setting ? setting->skinSelectDialog : 0;
    PlayerRecord::SetCoin(PlayerRecord::SaturatingAdd(PlayerRecord::Coin(), reward));
    if (coinCounter) coinCounter->UpdateCoinTextWithAnimation();
    CloseDialog();
}

// ---------------------------------------------------------------- dialogs, pages, back

void SkinSelectManager::CloseDialog() {
    for (auto* d : {&unlockDialog, &rewardDialog, &unlockFontSkinDialog, &rewardFontSkinDialog,
                    &unlockDecalDialog, &rewardDecalDialog})
        MyExtensions::Hide(d->Get());
}

void SkinSelectManager::OpenPage(const wh::Handle<wh::Object>& page) {
    for (auto* p : {&skinPage, &fontSkinPage, &decalPage})
        if (*p) (*p)->SetActive(p->Get() == page.Get());
}

void SkinSelectManager::OnPressOpenSkinPage() {
    OpenPage(skinPage);
}

void SkinSelectManager::OnPressOpenFontSkinPage() {
    OpenPage(fontSkinPage);
}

void SkinSelectManager::OnPressOpenDecalPage() {
    OpenPage(decalPage);
}

void SkinSelectManager::OnPressBack() {
    SceneManager::LoadScene(STAGE_SELECT_SCENE);
}

void SkinSelectManager::OnDestroy() {
    // A change the header did not get to count is not counted again by a later screen.
    PlayerRecord::PrevAddCoin = 0;
    PlayerRecord::PrevAddStar = 0;
    SingletonComponent::OnDestroy();
}

}  // namespace wordhook
