#pragma once
// A catalogue of font skins or of decals, bought with stars; the current entry of each kind
// persists by record name.
#include "skins/FontSkinData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wordhook {

class FontSkinDataList {
  public:
    enum class Type : int32_t { Skin = 0, Decal = 1 };

    Type type = Type::Skin;
    std::vector<std::shared_ptr<FontSkinData>> dataList;
    std::vector<int32_t> requireStars;

    Type GetSkinType() const { return type; }
    /// "CURRENT_FONT_SKIN_NAME" for font skins, "CURRENT_FONT_DECAL_NAME" for decals.
    const char* GetSaveId() const;
    /// The first entry whose name is stored under GetSaveId(); entry 0 when none matches.
    const FontSkinData* GetCurrentData() const;
    /// Stores the entry's name under GetSaveId() and flushes the store at once.
    void SetCurrentData(const FontSkinData* data) const;
    const std::vector<std::shared_ptr<FontSkinData>>& GetAllData() const { return dataList; }
    int GetID(const FontSkinData* data) const;
    int32_t RequireStar(int id) const;
    int32_t RequireStar(const FontSkinData* d) const { return RequireStar(GetID(d)); }
    int32_t DeficitStar(int id) const;
    bool IsOpen(int id) const;
    bool IsOpen(const FontSkinData* d) const { return IsOpen(GetID(d)); }
    bool CanOpen(int id) const;
    bool CanOpen(const FontSkinData* d) const { return CanOpen(GetID(d)); }
    bool HasNewItem() const;

  private:
    bool Unlocked(int id) const;
};

}  // namespace wordhook
