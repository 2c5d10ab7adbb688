// A stored choice the catalogue no longer knows: the first entry is used, and the stored
// name is left exactly as it was (a skin renamed back, or restored, finds the player's choice).
#include "SkinFixture.h"

using namespace wordhook;
using wordhook::test::SkinFixture;

namespace {

TEST_F(SkinFixture, AnUnknownStoredSkinNameFallsBackAndStaysStored) {
    SkinDataList list = Skins({"Classic", "Night"}, {0, 10});
    wh::Prefs::Store().SetString("CURRENT_SKIN_NAME", "Gone");
    wh::Prefs::Store().Save();
    EXPECT_EQ(list.GetCurrentSkinData(), list.skinDataList[0].get());
    EXPECT_EQ(wh::Prefs::Store().GetString("CURRENT_SKIN_NAME"), "Gone");
    EXPECT_FALSE(wh::Prefs::Store().Dirty()) << "the lookup writes nothing";
    list.SetCurrentSkinData(list.skinDataList[1].get());
    EXPECT_EQ(wh::Prefs::Store().GetString("CURRENT_SKIN_NAME"), "Night")
        << "only a choice replaces it";
}

TEST_F(SkinFixture, UnknownStoredFontSkinAndDecalNamesFallBackAndStayStored) {
    for (auto type : {FontSkinDataList::Type::Skin, FontSkinDataList::Type::Decal}) {
        FontSkinDataList list = Fonts(type, 2, {0, 1});
        SCOPED_TRACE(list.GetSaveId());
        wh::Prefs::Store().SetString(list.GetSaveId(), "Gone");
        wh::Prefs::Store().Save();
        EXPECT_EQ(list.GetCurrentData(), list.dataList[0].get());
        EXPECT_EQ(wh::Prefs::Store().GetString(list.GetSaveId()), "Gone");
        EXPECT_FALSE(wh::Prefs::Store().Dirty());
    }
}

}  // namespace
