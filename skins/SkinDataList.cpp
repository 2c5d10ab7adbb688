/*
 * Finds and stores the player's current skin and answers price and unlock questions against the
 * coins held. Each method hands its list, prices or coin count to the shared catalogue helpers,
 * with SkinUnlocked as the test for skins already owned.
 */
#include "skins/SkinDataList.h"

#include "engine/prefs/Prefs.h"
#include "progress/PlayerRecord.h"
#include "skins/Catalogue.h"

namespace wordhook {
namespace {
// Needs no object state, unlike the test in FontSkinDataList, which depends on that list's type.
bool SkinUnlocked(int id) {
    return PlayerRecord::IsUnlockedSkin(id);
}
}  // namespace

const SkinData* SkinDataList::GetCurrentSkinData() const {
    std::string stored = wh::Prefs::Store().GetString(SAVE_KEY);
    // When no record bears the stored name the index is negative and skin 0 is returned, so the
    // list must not be empty.
    int id = catalogue::IndexOfName(skinDataList, stored);
    return skinDataList[id < 0 ? 0 : size_t(id)].get();
}

void SkinDataList::SetCurrentSkinData(const SkinData* skinData) const {
    if (!skinData) return;
    auto& store = wh::Prefs::Store();
    store.SetString(SAVE_KEY, skinData->name);
    store.Save();
}

int SkinDataList::GetSkinId(const SkinData* skinData) const {
    return catalogue::IndexOfRecord(skinDataList, skinData);
}

int32_t SkinDataList::RequireCoin(int id) const {
    return catalogue::Price(requireCoins, id);
}

int32_t SkinDataList::DeficitCoin(int id) const {
    return catalogue::Deficit(requireCoins, id, PlayerRecord::Coin());
}

bool SkinDataList::IsOpen(int id) const {
    return catalogue::IsOpen(id, SkinUnlocked);
}

bool SkinDataList::CanOpen(int id) const {
    return catalogue::CanOpen(id, SkinUnlocked);
}

bool SkinDataList::HasNewItem() const {
    return catalogue::HasNewItem(int(skinDataList.size()), requireCoins, PlayerRecord::Coin(),
                                 SkinUnlocked);
}

}  // namespace wordhook
