/*
 * Looks up one catalogue, of font skins or of decals: which entry is current, what an entry costs
 * in stars and which may be opened. The `type` field picks both the preference key and the
 * PlayerRecord unlock query, so the two kinds keep separate selections and unlocks. Searching and
 * pricing are left to the shared catalogue helpers, which receive the lists, the star count and
 * Unlocked.
 */
#include "skins/FontSkinDataList.h"

#include "engine/prefs/Prefs.h"
#include "progress/PlayerRecord.h"
#include "skins/Catalogue.h"

namespace wordhook {

const char* FontSkinDataList::GetSaveId() const {
    return type == Type::Skin ? "CURRENT_FONT_SKIN_NAME" : "CURRENT_FONT_DECAL_NAME";
}

bool FontSkinDataList::Unlocked(int id) const {
    return type == Type::Skin ? PlayerRecord::IsUnlockedFontSkin(id)
                              : PlayerRecord::IsUnlockedDecal(id);
}

const FontSkinData* FontSkinDataList::GetCurrentData() const {
    std::string stored = wh::Prefs::Store().GetString(GetSaveId());
    // A negative index means the stored name matches no record, and entry 0 stands in for it, so
    // the list must hold at least one entry.
    int id = catalogue::IndexOfName(dataList, stored);
    return dataList[id < 0 ? 0 : size_t(id)].get();
}

void FontSkinDataList::SetCurrentData(const FontSkinData* data) const {
    if (!data) return;
    auto& store = wh::Prefs::Store();
    store.SetString(GetSaveId(), data->name);
    store.Save();
}

int FontSkinDataList::GetID(const FontSkinData* data) const {
    return catalogue::IndexOfRecord(dataList, data);
}

int32_t FontSkinDataList::RequireStar(int id) const {
    return catalogue::Price(requireStars, id);
}

int32_t FontSkinDataList::DeficitStar(int id) const {
    return catalogue::Deficit(requireStars, id, PlayerRecord::Star());
}

bool FontSkinDataList::IsOpen(int id) const {
    return catalogue::IsOpen(id, [this](int i) { return Unlocked(i); });
}

bool FontSkinDataList::CanOpen(int id) const {
    return catalogue::CanOpen(id, [this](int i) { return Unlocked(i); });
}

bool FontSkinDataList::HasNewItem() const {
    return catalogue::HasNewItem(int(dataList.size()), requireStars, PlayerRecord::Star(),
                                 [this](int i) { return Unlocked(i); });
}

}  // namespace wordhook
