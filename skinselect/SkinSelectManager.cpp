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

void ShowPicture(const wh::Handle<wh::Image>& image, const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}

void ShowPrice(const std::vector<wh::Handle<wh::Text>>& labels, int32_t price) {
    for (const auto& label : labels)
        if (label) label->SetText(std::to_string(price));
}

// The unlock dialog when the balance covers the price, else the reward dialog; both show
// the entry's picture.
void OpenDialog(bool affordable, const std::string& picture,
                const wh::Handle<wh::CanvasGroup>& unlock, const wh::Handle<wh::Image>& unlockImage,
                const wh::Handle<wh::CanvasGroup>& reward,
                const wh::Handle<wh::Image>& rewardImage) {
    ShowPicture(affordable ? unlockImage : rewardImage, picture);
    MyExtensions::Show(affordable ? unlock.Get() : reward.Get());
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
    BuildSkinButtons();
    currentFontSkinData = fontSkinDataList->GetCurrentData();
    BuildFontButtons(fontSkinDataList, fontSkinSelectButtonTemplate, fontSkinButtonRoot,
                     "fontSkinSelectButtons", currentFontSkinData, fontSkinSelectButtons,
                     fontSkinCursorButton_);
    currentDecalData = decalDataList->GetCurrentData();
    BuildFontButtons(decalDataList, decalSelectButtonTemplate, decalButtonRoot,
                     "decalSelectButtons", currentDecalData, decalSelectButtons,
                     decalCursorButton_);
    CloseDialog();
    OpenPage(skinPage);
    FitContent(buttonRoot);
    FitContent(fontSkinButtonRoot);
    FitContent(decalButtonRoot);
    wh::UiSystem::ForceLayout();  // the new buttons have their positions from here on
    ScrollTo(skinScroll, skinCursorButton_);
    ScrollTo(fontSkinScroll, fontSkinCursorButton_);
    ScrollTo(decalScroll, decalCursorButton_);
    UpdateNewBadge();
}

void SkinSelectManager::BuildSkinButtons() {
    const auto& skins = skinDataList->GetAllSkinData();
    for (size_t i = 0; i < skins.size(); ++i) {
        SkinSelectButton* b = Copy(skinSelectButtonTemplate, buttonRoot, "skinSelectButtons", i);
        if (!b) continue;
        b->Initialize(skins[i].get(), *skinDataList);
        if (b->SetCursor(currentSkinData)) skinCursorButton_ = b->GetObject()->GetHandle();
        skinSelectButtons.push_back(b->HandleAs<SkinSelectButton>());
    }
}

void SkinSelectManager::BuildFontButtons(const FontSkinDataList* list,
                                         const wh::Handle<DecalSelectButton>& tpl,
                                         const wh::Handle<wh::RectTransform>& root,
                                         const char* field, const FontSkinData* current,
                                         std::vector<wh::Handle<DecalSelectButton>>& out,
                                         wh::Handle<wh::Object>& cursorButton) {
    const auto& entries = list->GetAllData();
    for (size_t i = 0; i < entries.size(); ++i) {
        DecalSelectButton* b = Copy(tpl, root, field, i);
        if (!b) continue;
        b->Initialize(entries[i].get(), *list);
        if (b->SetCursor(current)) cursorButton = b->GetObject()->GetHandle();
        out.push_back(b->HandleAs<DecalSelectButton>());
    }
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
    if (!skinData) return;
    int id = skinDataList->GetSkinId(skinData);
    if (skinDataList->IsOpen(id)) {
        LogSelect("skin", skinData->name);
        ApplySkin(skinData);
        return;
    }
    int32_t price = skinDataList->RequireCoin(id);
    dialogSkinData = skinData;
    dialogSkinButton =
        skinButton ? skinButton->HandleAs<SkinSelectButton>() : wh::Handle<SkinSelectButton>{};
    ShowPrice(unlockCoinTexts, price);
    OpenDialog(PlayerRecord::Coin() >= price, skinData->thumbnailSprite, unlockDialog,
               unlockThambnailImage, rewardDialog, rewardThambnailImage);
}

void SkinSelectManager::OnPressFontSkinButton(const FontSkinData* fontSkinData,
                                              DecalSelectButton* button) {
    if (!fontSkinData) return;
    int id = fontSkinDataList->GetID(fontSkinData);
    if (fontSkinDataList->IsOpen(id)) {
        LogSelect("fontSkin", fontSkinData->name);
        ApplyFontSkin(fontSkinData);
        return;
    }
    int32_t price = fontSkinDataList->RequireStar(id);
    dialogFontSkinData = fontSkinData;
    dialogFontSkinButton =
        button ? button->HandleAs<DecalSelectButton>() : wh::Handle<DecalSelectButton>{};
    ShowPrice(unlockFontSkinStarTexts, price);
    OpenDialog(PlayerRecord::Star() >= price, fontSkinData->thumbnailSprite, unlockFontSkinDialog,
               unlockFontSkinThambnailImage, rewardFontSkinDialog, rewardFontSkinThambnailImage);
}

void SkinSelectManager::OnPressDecalButton(const FontSkinData* decalData,
                                           DecalSelectButton* decalButton) {
    if (!decalData) return;
    int id = decalDataList->GetID(decalData);
    if (decalDataList->IsOpen(id)) {
        LogSelect("decal", decalData->name);
        ApplyDecal(decalData);
        return;
    }
    int32_t price = decalDataList->RequireStar(id);
    dialogDecalData = decalData;
    dialogDecalButton =
        decalButton ? decalButton->HandleAs<DecalSelectButton>() : wh::Handle<DecalSelectButton>{};
    ShowPrice(unlockDecalStarTexts, price);
    OpenDialog(PlayerRecord::Star() >= price, decalData->thumbnailSprite, unlockDecalDialog,
               unlockDecalThambnailImage, rewardDecalDialog, rewardDecalThambnailImage);
}

void SkinSelectManager::ApplySkin(const SkinData* skinData) {
    if (!skinData) return;
    skinDataList->SetCurrentSkinData(skinData);
    if (bgObject) wh::Object::Destroy(bgObject.Get());
    currentSkinData = skinData;
    bgObject = HandleOf(skinData->Initialize());
    for (auto& b : skinSelectButtons)
        if (b) b->SetCursor(currentSkinData);
}

void SkinSelectManager::ApplyFontSkin(const FontSkinData* fontSkinData) {
    if (!fontSkinData) return;
    fontSkinDataList->SetCurrentData(fontSkinData);
    currentFontSkinData = fontSkinData;
    for (auto& b : fontSkinSelectButtons)
        if (b) b->SetCursor(currentFontSkinData);
}

void SkinSelectManager::ApplyDecal(const FontSkinData* decalData) {
    if (!decalData) return;
    decalDataList->SetCurrentData(decalData);
    currentDecalData = decalData;
    for (auto& b : decalSelectButtons)
        if (b) b->SetCursor(currentDecalData);
}

// ---------------------------------------------------------------- buying

void SkinSelectManager::UnlockSkin() {
    if (!dialogSkinData) return;
    int id = skinDataList->GetSkinId(dialogSkinData);
    int32_t price = skinDataList->RequireCoin(id);
    if (!PlayerRecord::IsUnlockedSkin(id) && PlayerRecord::Coin() < price) {
        // The dialog is only offered when the coins cover the price; a balance never goes
        // below zero for a skin.
        wh::Log::Warning("skin {} costs {} coins, {} held: not bought", dialogSkinData->name, price,
                         PlayerRecord::Coin());
        return;
    }
    if (PlayerRecord::AddUnlockSkin(id)) {
        PlayerRecord::SetCoin(PlayerRecord::SaturatingAdd(PlayerRecord::Coin(), -int64_t(price)));
        UpdateNewBadge();
    }
    if (coinCounter) coinCounter->UpdateCoinTextWithAnimation();
    for (auto& b : skinSelectButtons)
        if (b) b->UpdateState(*skinDataList);
    LogSelectAndUnlock("skin", dialogSkinData->name);
    ApplySkin(dialogSkinData);
}

void SkinSelectManager::UnlockFontSkin() {
    if (!dialogFontSkinData) return;
    int id = fontSkinDataList->GetID(dialogFontSkinData);
    int32_t price = fontSkinDataList->RequireStar(id);
    if (!PlayerRecord::IsUnlockedFontSkin(id) && PlayerRecord::Star() < price) {
        wh::Log::Warning("font skin {} costs {} stars, {} held: not bought",
                         dialogFontSkinData->name, price, PlayerRecord::Star());
        return;
    }
    if (PlayerRecord::AddUnlockFontSkin(id)) {
        PlayerRecord::SetStar(PlayerRecord::SaturatingAdd(PlayerRecord::Star(), -int64_t(price)));
        UpdateNewBadge();
    }
    if (coinCounter) coinCounter->UpdateStarTextWithAnimation();
    for (auto& b : fontSkinSelectButtons)
        if (b) b->UpdateState(*fontSkinDataList);
    LogSelectAndUnlock("fontSkin", dialogFontSkinData->name);
    ApplyFontSkin(dialogFontSkinData);
}

void SkinSelectManager::UnlockDecal() {
    if (!dialogDecalData) return;
    int id = decalDataList->GetID(dialogDecalData);
    int32_t price = decalDataList->RequireStar(id);
    if (!PlayerRecord::IsUnlockedDecal(id) && PlayerRecord::Star() < price) {
        wh::Log::Warning("decal {} costs {} stars, {} held: not bought", dialogDecalData->name,
                         price, PlayerRecord::Star());
        return;
    }
    if (PlayerRecord::AddUnlockDecal(id)) {
        PlayerRecord::SetStar(PlayerRecord::SaturatingAdd(PlayerRecord::Star(), -int64_t(price)));
        UpdateNewBadge();
    }
    if (coinCounter) coinCounter->UpdateStarTextWithAnimation();
    for (auto& b : decalSelectButtons)
        if (b) b->UpdateState(*decalDataList);
    LogSelectAndUnlock("decal", dialogDecalData->name);
    ApplyDecal(dialogDecalData);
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

// ---------------------------------------------------------------- events

void SkinSelectManager::LogSelect(const std::string& kind, const std::string& name) {
    AnalyticsManager::LogEvent(kind + "_select", EntryParameters(kind, name));
}

void SkinSelectManager::LogSelectAndUnlock(const std::string& kind, const std::string& name) {
    // One list for both events: their parameters are identical by construction.
    std::vector<LogParameter> params = EntryParameters(kind, name);
    AnalyticsManager::LogEvent(kind + "_select", params);
    AnalyticsManager::LogEvent(kind + "_unlock", params);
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
