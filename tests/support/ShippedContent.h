#pragma once
// The shipped content folder as the game loads it, for the tests labelled `content`: they take
// prices and amounts from here rather than writing them down, so retuning a price or a
// reward breaks no test. Link wh_skins and wh_progress.
#include "base/SettingManager.h"
#include "engine/core/JsonReader.h"
#include "progress/CoinValueSetting.h"
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace whtest {

struct ShippedContent {
    wordhook::SkinCatalogues shop;                            ///< skins, font skins and decals
    std::shared_ptr<const wordhook::CoinValueSetting> coins;  ///< every coin amount

    /// The price in coins of the shop's second skin (the first one a new player can buy).
    int NextSkinPrice() const { return shop.skins.requireCoins.at(1); }
    /// The second skin's record name.
    std::string NextSkinName() const { return shop.skins.skinDataList.at(1)->name; }
    /// The price in stars of the second font skin and of the second decal.
    int NextFontSkinStars() const { return shop.fontSkins.requireStars.at(1); }
    int NextDecalStars() const { return shop.decals.requireStars.at(1); }
};

/// The catalogues and coin amounts of content/, read once; a reading error fails the test.
inline const ShippedContent& Shipped() {
    static const ShippedContent shipped = [] {
        const std::string dir = WORDHOOK_SOURCE_DIR "/content";
        wh::ContentErrors errors;
        wordhook::ProgressModule::RegisterContent();
        ShippedContent s{wordhook::LoadSkinCatalogues(dir, errors), nullptr};
        if (auto settings = wordhook::SettingManager::ParseSettings(dir, errors))
            for (auto& r : settings->dataRecords)
                if (auto c = std::dynamic_pointer_cast<const wordhook::CoinValueSetting>(r))
                    if (!s.coins) s.coins = c;
        EXPECT_TRUE(errors.Empty()) << errors.List().front().Text();
        return s;
    }();
    if (!shipped.coins) ADD_FAILURE() << "settings.json has no CoinValueSetting";
    return shipped;
}

}  // namespace whtest
