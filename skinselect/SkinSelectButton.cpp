/*
 * Caches what the catalogue says about one skin and sets the button's objects from it. Initialize
 * stores the skin before UpdateState looks it up; presses test the cached flags, so UpdateState
 * must run again after a purchase.
 */
#include "skinselect/SkinSelectButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "skins/SkinDataList.h"
#include "skinselect/ShopButtonLook.h"
#include "skinselect/SkinSelectManager.h"

namespace wordhook {

void SkinSelectButton::Awake() {
    if (auto* b = GetObject()->GetComponent<wh::Button>())
        b->onClick.AddListener([h = HandleAs<SkinSelectButton>()] {
            // The listener holds a handle instead of this, so a click after the button is
            // destroyed does nothing.
            if (h) h->OnPress();
        });
}

void SkinSelectButton::Initialize(const SkinData* skin, const SkinDataList& skinDataList) {
    skinData = skin;
    UpdateState(skinDataList);
    ShopButtonLook::ShowCursor(cursorObject, false);
}

void SkinSelectButton::UpdateState(const SkinDataList& skinDataList) {
    int id = skinDataList.GetSkinId(skinData);
    isOpen = skinDataList.IsOpen(id);
    canOpen = skinDataList.CanOpen(id);
    ShopButtonLook::Show(openObject, lockObject, hideObject, isOpen, canOpen);
    requireCoin = skinDataList.RequireCoin(id);
    ShopButtonLook::ShowPrice(coinTexts, requireCoin);
    if (skinData) ShopButtonLook::ShowPicture(thumbnailImages, skinData->thumbnailSprite);
}

bool SkinSelectButton::SetCursor(const SkinData* currentSkin) {
    // Without the skinData test, a button with no skin would match a null currentSkin and show the
    // cursor.
    return ShopButtonLook::ShowCursor(cursorObject, skinData && skinData == currentSkin);
}

void SkinSelectButton::OnPress() {
    if (!isOpen && !canOpen) return;
    if (auto* m = SkinSelectManager::Instance()) m->OnPressSkinButton(skinData, this);
}

}  // namespace wordhook
