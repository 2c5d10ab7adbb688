// The shop catalogues: current choice by name, clamped prices, open/buyable order, badge.
#include "SkinFixture.h"

using namespace wordhook;
using wordhook::test::SkinFixture;

namespace {

// The choice is stored as a name, not a position, so it survives reordering of the catalogue. The
// match is exact and takes the earliest record: "Night" gives index 1 although index 2 has the
// same name, and "night" or a removed name falls back to index 0.
TEST_F(SkinFixture, CurrentSkinIsFoundByNameElseTheFirst) {
    SkinDataList list = Skins({"Classic", "Night", "Night", "Candy"}, {0, 10});
    struct Case {
        const char* stored;
        int expected;
    };
    EXPECT_EQ(list.GetCurrentSkinData(), list.skinDataList[0].get()) << "fresh install";
    for (Case c :
         {Case{"Candy", 3}, Case{"Night", 1}, Case{"night", 0}, Case{"Gone", 0}, Case{"", 0}}) {
        // Writes the preference directly, because SetCurrentSkinData takes a record and so could
        // not store a name the catalogue lacks.
        wh::Prefs::Store().SetString("CURRENT_SKIN_NAME", c.stored);
        EXPECT_EQ(list.GetCurrentSkinData(), list.skinDataList[c.expected].get()) << c.stored;
    }
    EXPECT_EQ(wh::Prefs::Store().GetString("CURRENT_SKIN_NAME"), "")
        << "a miss leaves the stored name alone";
}

TEST_F(SkinFixture, SettingTheCurrentSkinFlushesAtOnce) {
    SkinDataList list = Skins({"Classic", "Night"}, {0, 10});
    list.SetCurrentSkinData(list.skinDataList[1].get());
    std::string path = wh::Prefs::Store().Path();
    // A separate store on the same path knows only what is in the file, so a value still waiting
    // in memory would not be found.
    wh::PreferenceStore reopened(path);  // a second reader sees the flushed state
    EXPECT_EQ(reopened.GetString("CURRENT_SKIN_NAME"), "Night");
    EXPECT_FALSE(wh::Prefs::Store().Dirty());
}

// The price list may be shorter than the catalogue. An id is clamped to the list, so -3 uses the
// first price and 2 or 99 the last. A record from outside the catalogue has id -1, which the same
// clamping turns into the first price, 5.
TEST_F(SkinFixture, PricesAreClampedAndForeignRecordsCountAsOpen) {
    SkinDataList list = Skins({"A", "B", "C", "D"}, {5, 10});
    SkinData stranger;
    struct Case {
        int id;
        int32_t price;
    };
    for (Case c : {Case{-3, 5}, Case{0, 5}, Case{1, 10}, Case{2, 10}, Case{99, 10}})
        EXPECT_EQ(list.RequireCoin(c.id), c.price) << c.id;
    EXPECT_EQ(list.GetSkinId(&stranger), -1);
    EXPECT_TRUE(list.IsOpen(&stranger));
    EXPECT_EQ(list.RequireCoin(&stranger), 5);
}

// CanOpen is about order only: it is true for a closed skin whose predecessor is open, whatever
// the coins. HasNewItem adds the price, so 99 coins against 100 leave a deficit of 1 and no badge.
TEST_F(SkinFixture, SkinsOpenInOrderAndTheBadgeNeedsTheCoins) {
    SkinDataList list = Skins({"A", "B", "C"}, {0, 100, 250});
    EXPECT_TRUE(list.IsOpen(0));
    EXPECT_FALSE(list.CanOpen(0));
    EXPECT_TRUE(list.CanOpen(1));
    // Skin 2 has to wait until skin 1 has been opened.
    EXPECT_FALSE(list.CanOpen(2));
    PlayerRecord::SetCoin(99);
    EXPECT_EQ(list.DeficitCoin(1), 1);
    EXPECT_FALSE(list.HasNewItem());
    PlayerRecord::SetCoin(100);
    EXPECT_EQ(list.DeficitCoin(1), 0);
    EXPECT_TRUE(list.HasNewItem()) << "coins equal to the price are enough";
    PlayerRecord::AddUnlockSkin(2);  // a gap: 2 bought, 1 not
    EXPECT_TRUE(list.IsOpen(2));
    EXPECT_TRUE(list.CanOpen(1));
    PlayerRecord::AddUnlockSkin(1);
    // With every skin open there is nothing left to buy, so the 100 coins no longer raise the
    // badge.
    EXPECT_FALSE(list.HasNewItem());
}

// The true deficit is INT32_MAX + 5, which 32 bits cannot hold. A wrapped result would be negative
// and make the dearest skin look affordable.
TEST_F(SkinFixture, DeficitNeverWrapsAtTheLimits) {
    SkinDataList list = Skins({"A", "B"}, {0, INT32_MAX});
    PlayerRecord::SetCoin(-5);
    EXPECT_EQ(list.DeficitCoin(1), INT32_MAX) << "saturates instead of wrapping negative";
    EXPECT_FALSE(list.HasNewItem());
}

// One class serves both kinds, and its type selects the preference key and the unlocked list. The
// stars are shared, so the 2 set below count for fonts and decals alike.
TEST_F(SkinFixture, FontSkinsAndDecalsKeepSeparateChoicesAndLists) {
    FontSkinDataList fonts = Fonts(FontSkinDataList::Type::Skin, 3, {0, 2, 5});
    FontSkinDataList decals = Fonts(FontSkinDataList::Type::Decal, 3, {0, 1});
    EXPECT_STREQ(fonts.GetSaveId(), "CURRENT_FONT_SKIN_NAME");
    EXPECT_STREQ(decals.GetSaveId(), "CURRENT_FONT_DECAL_NAME");
    decals.SetCurrentData(decals.dataList[2].get());
    EXPECT_EQ(decals.GetCurrentData(), decals.dataList[2].get());
    EXPECT_EQ(fonts.GetCurrentData(), fonts.dataList[0].get())
        << "a decal choice leaves the font skin";
    PlayerRecord::AddUnlockDecal(1);
    EXPECT_TRUE(decals.IsOpen(1));
    EXPECT_FALSE(fonts.IsOpen(1)) << "each kind reads its own unlocked list";
    EXPECT_TRUE(fonts.CanOpen(1));
    PlayerRecord::SetStar(2);
    EXPECT_EQ(fonts.DeficitStar(1), 0);
    EXPECT_TRUE(fonts.HasNewItem());
    EXPECT_EQ(decals.RequireStar(7), 1);
    // Decal 1 is open, so decal 2 is next. Its index lies past the two prices and is clamped to
    // the last one, 1, which 2 stars cover.
    EXPECT_TRUE(decals.HasNewItem()) << "decal 2 costs the last price, 1";
}

// Entries are tried in order, and an id matches if it occurs in the entry's letters. "A" is in
// both entries and takes red from the first. An empty id occurs in any text, so it matches the
// first entry too.
TEST(AlphabetColors, FontSkinFallbacksAndSkinWhite) {
    FontSkinData f;
    f.alphabetColors = {{"AEIOU", {1, 0, 0, 1}}, {"ABC", {0, 1, 0, 1}}};
    EXPECT_EQ(f.GetAlphabetColor("A").color, (wh::Color{1, 0, 0, 1})) << "the earlier entry wins";
    EXPECT_EQ(f.GetAlphabetColor("B").color, (wh::Color{0, 1, 0, 1}));
    EXPECT_EQ(f.GetAlphabetColor("").color, (wh::Color{1, 0, 0, 1}))
        << "an empty id matches the first";
    EXPECT_EQ(f.GetAlphabetColor("a").color, (wh::Color{1, 1, 1, 1}))
        << "case-sensitive; no default: white";
    // The lookup of "a" above has a side effect: finding no default, it stores white as one, so
    // later misses use the stored value.
    ASSERT_TRUE(f.defaultColor.has_value()) << "the white fallback becomes the default for the run";
    f.defaultColor = AlphabetColor{"", {0, 0, 0, 0}};
    EXPECT_EQ(f.GetAlphabetColor("Z").color, (wh::Color{1, 1, 1, 1}))
        << "transparent default replaced";
    EXPECT_EQ(f.defaultColor->color, (wh::Color{1, 1, 1, 1}));
    // A default that is not transparent is used as it stands, which separates this case from the
    // replaced one above.
    f.defaultColor = AlphabetColor{"", {0, 0, 1, 1}};
    EXPECT_EQ(f.GetAlphabetColor("Z").color, (wh::Color{0, 0, 1, 1}));
    SkinData s;
    // A skin's lookup returns the plain colour rather than an entry, and a miss gives white.
    s.alphabetColors = {{"XYZ", {0, 0, 1, 1}}};
    EXPECT_EQ(s.GetAlphabetColor("Y"), (wh::Color{0, 0, 1, 1}));
    EXPECT_EQ(s.GetAlphabetColor("Q"), (wh::Color{1, 1, 1, 1}));
}

}  // namespace
