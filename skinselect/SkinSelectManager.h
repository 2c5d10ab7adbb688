#pragma once
// The shop's controller: three pages of buttons, one per catalogue (skins bought with coins,
// font skins and decals bought with stars), a new-item badge per page's tab, and for each
// catalogue an unlock dialog (the balance covers the next entry's price) and a reward dialog
// (it does not). Choosing an open entry applies it at once and keeps the choice; a skin
// restyles the whole screen, a font skin or decal shows on the letters of the next stage.
#include "base/SingletonComponent.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace wh {
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace wh

namespace wordhook {

class CoinCounter;
class DecalSelectButton;
class FontSkinData;
class FontSkinDataList;
class SkinData;
class SkinDataList;
class SkinSelectButton;

class SkinSelectManager : public SingletonComponent<SkinSelectManager> {
  public:
    // Skins. Catalogues, templates, roots, dialogs and pages are authored by the scene.
    const SkinDataList* skinDataList = nullptr;
    wh::Handle<SkinSelectButton> skinSelectButtonTemplate;
    wh::Handle<wh::RectTransform> buttonRoot;
    wh::Handle<CoinCounter> coinCounter;
    const SkinData* currentSkinData = nullptr;
    wh::Handle<wh::Object> bgObject;
    std::vector<wh::Handle<SkinSelectButton>> skinSelectButtons;
    const SkinData* dialogSkinData = nullptr;
    wh::Handle<SkinSelectButton> dialogSkinButton;
    wh::Handle<wh::CanvasGroup> unlockDialog;
    wh::Handle<wh::Image> unlockThambnailImage;
    std::vector<wh::Handle<wh::Text>> unlockCoinTexts;
    wh::Handle<wh::CanvasGroup> rewardDialog;
    wh::Handle<wh::Image> rewardThambnailImage;

    // Font skins.
    const FontSkinDataList* fontSkinDataList = nullptr;
    wh::Handle<DecalSelectButton> fontSkinSelectButtonTemplate;
    const FontSkinData* currentFontSkinData = nullptr;
    std::vector<wh::Handle<DecalSelectButton>> fontSkinSelectButtons;
    const FontSkinData* dialogFontSkinData = nullptr;
    wh::Handle<DecalSelectButton> dialogFontSkinButton;
    wh::Handle<wh::RectTransform> fontSkinButtonRoot;
    wh::Handle<wh::CanvasGroup> unlockFontSkinDialog;
    wh::Handle<wh::Image> unlockFontSkinThambnailImage;
    std::vector<wh::Handle<wh::Text>> unlockFontSkinStarTexts;
    wh::Handle<wh::CanvasGroup> rewardFontSkinDialog;
    wh::Handle<wh::Image> rewardFontSkinThambnailImage;

    // Decals.
    const FontSkinDataList* decalDataList = nullptr;
    wh::Handle<DecalSelectButton> decalSelectButtonTemplate;
    const FontSkinData* currentDecalData = nullptr;
    std::vector<wh::Handle<DecalSelectButton>> decalSelectButtons;
    const FontSkinData* dialogDecalData = nullptr;
    wh::Handle<DecalSelectButton> dialogDecalButton;
    wh::Handle<wh::RectTransform> decalButtonRoot;
    wh::Handle<wh::CanvasGroup> unlockDecalDialog;
    wh::Handle<wh::Image> unlockDecalThambnailImage;
    std::vector<wh::Handle<wh::Text>> unlockDecalStarTexts;
    wh::Handle<wh::CanvasGroup> rewardDecalDialog;
    wh::Handle<wh::Image> rewardDecalThambnailImage;

    // Pages and badges.
    wh::Handle<wh::Object> skinPage;
    wh::Handle<wh::ScrollRect> skinScroll;
    wh::Handle<wh::Object> fontSkinPage;
    wh::Handle<wh::ScrollRect> fontSkinScroll;
    wh::Handle<wh::Object> decalPage;
    wh::Handle<wh::ScrollRect> decalScroll;
    wh::Handle<wh::Object> skinNewBadgeObject;
    wh::Handle<wh::Object> fontSkinNewBadgeObject;
    wh::Handle<wh::Object> decalNewBadgeObject;

    /// Applies the current skin, builds the three pages' buttons with the cursor on the
    /// entries in use, hides the dialogs, opens the skin page, scrolls each page to its
    /// current entry and lights the badges.
    void Start() override;

    /// Each tab's badge lit exactly when its catalogue has an affordable buyable entry.
    void UpdateNewBadge();
    /// Persists the skin, replaces the background (restyling the screen) and moves the cursor.
    void ApplySkin(const SkinData* skinData);
    /// Persists the font skin and moves its page's cursor; the letters change next stage.
    void ApplyFontSkin(const FontSkinData* fontSkinData);
    /// Persists the decal and moves its page's cursor.
    void ApplyDecal(const FontSkinData* decalData);
    /// Buys the last dialog's skin (nothing is charged when it is held already), refreshes
    /// the counter and buttons, logs "skin_select" and "skin_unlock", applies it.
    void UnlockSkin();
    /// The same for the last dialog's font skin, paid in stars.
    void UnlockFontSkin();
    /// The same for the last dialog's decal, paid in stars.
    void UnlockDecal();

    /// An open skin is logged and applied; the next one to buy opens its unlock dialog when
    /// the coins cover the price, else its reward dialog.
    void OnPressSkinButton(const SkinData* skinData, SkinSelectButton* skinButton);
    /// The same for font skins, with stars.
    void OnPressFontSkinButton(const FontSkinData* fontSkinData, DecalSelectButton* button);
    /// The same for decals, with stars.
    void OnPressDecalButton(const FontSkinData* decalData, DecalSelectButton* decalButton);
    /// The unlock dialogs' confirm controls: buy, then close the dialog.
    void OnPressUnlockSkin();
    void OnPressUnlockFontSkin();
    void OnPressUnlockDecal();
    /// The skin reward dialog's reward (after an earned rewarded ad): the coin setting's
    /// skinSelectDialog coins, counted up in the header; the dialog closes.
    void OnPressRward();
    /// Hides all six dialogs at once.
    void CloseDialog();
    /// The tabs: one page active, the other two not; scroll positions and dialogs stay.
    void OnPressOpenSkinPage();
    void OnPressOpenFontSkinPage();
    void OnPressOpenDecalPage();
    /// Back to "StageSelectScene".
    void OnPressBack();
    /// Debug controls; they do nothing.
    void DEBUG_AddCoin() {}
    void DEBUG_AddStar() {}

    void OnDestroy() override;

  private:
    void OpenPage(const wh::Handle<wh::Object>& page);
    static void FitContent(const wh::Handle<wh::RectTransform>& root);
    static void ScrollTo(const wh::Handle<wh::ScrollRect>& scroll,
                         const wh::Handle<wh::Object>& button);
};

}  // namespace wordhook
