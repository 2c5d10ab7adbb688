/*
 * Ties a shop button to one catalogue entry. Initialize stores the entry and its type, UpdateState
 * copies the open and buyable flags from the catalogue, and OnPress acts on those copies, so a
 * press follows the last UpdateState rather than the catalogue's present state.
 */
#include "skinselect/DecalSelectButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "skinselect/ShopButtonLook.h"
#include "skinselect/SkinSelectManager.h"

namespace wordhook {

void DecalSelectButton::Awake() {
    if (auto* b = GetObject()->GetComponent<wh::Button>())
        b->onClick.AddListener([h = HandleAs<DecalSelectButton>()] {
            if (h) h->OnPress();
        });
}

void DecalSelectButton::Initialize(const FontSkinData* data,
                                   const FontSkinDataList& decalDataList) {
    type = decalDataList.GetSkinType();
    // Set before UpdateState, which finds the entry's ID by this pointer.
    decalData = data;
    UpdateState(decalDataList);
    ShopButtonLook::ShowCursor(cursorObject, false);
}

void DecalSelectButton::UpdateState(const FontSkinDataList& decalDataList) {
    int id = decalDataList.GetID(decalData);
    isOpen = decalDataList.IsOpen(id);
    canOpen = decalDataList.CanOpen(id);
    ShopButtonLook::Show(openObject, lockObject, hideObject, isOpen, canOpen);
    requireStar = decalDataList.RequireStar(id);
    ShopButtonLook::ShowPrice(starTexts, requireStar);
    if (decalData) ShopButtonLook::ShowPicture(thumbnailImages, decalData->thumbnailSprite);
}

bool DecalSelectButton::SetCursor(const FontSkinData* current) {
    // The null test keeps a button without an entry from matching a null `current`.
    return ShopButtonLook::ShowCursor(cursorObject, decalData && decalData == current);
}

void DecalSelectButton::OnPress() {
    if (!isOpen && !canOpen) return;
    auto* m = SkinSelectManager::Instance();
    if (!m) return;
    if (type == FontSkinDataList::Type::Decal)
        m->OnPressDecalButton(decalData, this);
    else
        m->OnPressFontSkinButton(decalData, this);
}

}  // namespace wordhook
