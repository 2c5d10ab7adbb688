#pragma once
// The skin catalogue: every skin in display order with its price in coins. A skin's id is
// its position; the current skin persists by record name under "CURRENT_SKIN_NAME".
#include "skins/SkinData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wordhook {

class SkinDataList {
  public:
    std::vector<std::shared_ptr<SkinData>> skinDataList;
    std::vector<int32_t> requireCoins;

    static constexpr const char* SAVE_KEY = "CURRENT_SKIN_NAME";

    /// The first skin whose name is stored under "CURRENT_SKIN_NAME"; skin 0 when none matches.
    const SkinData* GetCurrentSkinData() const;
    /// Stores the skin's name as the current one and flushes the store at once.
    void SetCurrentSkinData(const SkinData* skinData) const;
    const std::vector<std::shared_ptr<SkinData>>& GetAllSkinData() const { return skinDataList; }
    /// Position of this very record (by identity), or -1.
    int GetSkinId(const SkinData* skinData) const;
    int32_t RequireCoin(int id) const;
    int32_t RequireCoin(const SkinData* s) const { return RequireCoin(GetSkinId(s)); }
    /// Price minus the coins held; zero or less means affordable.
    int32_t DeficitCoin(int id) const;
    bool IsOpen(int id) const;
    bool IsOpen(const SkinData* s) const { return IsOpen(GetSkinId(s)); }
    bool CanOpen(int id) const;
    bool CanOpen(const SkinData* s) const { return CanOpen(GetSkinId(s)); }
    /// Some buyable skin costs no more than the coins held.
    bool HasNewItem() const;
};

}  // namespace wordhook
