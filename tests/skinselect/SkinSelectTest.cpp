// The shop scene as the app builds it, over the shipped catalogues, in a runtime of its own
// with a fresh record per test: what the screen never offers (buying an entry already held),
// what a stored choice does to the cursor and the scroll, how a skin choice restyles the
// screen, and the looks and badges after purchases.
#include "counters/CoinCounter.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/SceneFixture.h"

#include "analytics/AnalyticsManager.h"
#include "base/BaseModule.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"
#include "skins/SkinEffectObject.h"
#include "skinselect/DecalSelectButton.h"
#include "skinselect/PriceRow.h"
#include "skinselect/SkinSelectButton.h"
#include "skinselect/SkinSelectManager.h"
#include "skinselect/SkinSelectScene.h"
#include "skinselect/SkinSelectSceneLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace wordhook::test {
namespace {

// An event's parameters as name and printed value, in order.
std::vector<std::pair<std::string, std::string>> Pairs(const LoggedEvent& e) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : e.parameters)
        out.emplace_back(
            p.name, std::visit(
                        [](const auto& v) {
                            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                                return v;
                            else
                                return std::to_string(v);
                        },
                        p.value));
    return out;
}

class ShopFixture : public SceneFixture {
  protected:
    void SetUp() override {
        AnalyticsManager::Reset();
        AnalyticsManager::TakeLoggedEvents();
        StartRuntime("shop", [](wh::Runtime& r) {
            r.RegisterScene("Empty", 0, [](wh::Scene&) {});
            r.RegisterScene(STAGE_SELECT_SCENE, STAGE_SELECT_SCENE_INDEX, [](wh::Scene&) {});
            r.RegisterScene(SKIN_SELECT_SCENE, SKIN_SELECT_SCENE_INDEX, BuildSkinSelectScene);
        });
    }
    void TearDown() override {
        StopRuntime();
        PlayerRecord::PrevAddCoin = PlayerRecord::PrevAddStar = 0;
        AnalyticsManager::TakeLoggedEvents();
        AnalyticsManager::Reset();
    }
    /// Loads the shop and runs its set-up; the controller, or null.
    SkinSelectManager* Open() {
        LoadAndStart(SKIN_SELECT_SCENE);
        EXPECT_EQ(rt->ActiveScene().Name(), SKIN_SELECT_SCENE);
        return SkinSelectManager::Instance();
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (auto& e : AnalyticsManager::TakeLoggedEvents()) out.push_back(e.name);
        return out;
    }
    static bool Active(const wh::Handle<wh::Object>& o) { return o && o->ActiveSelf(); }
};

// What the screen never offers: the confirm of an entry the record already holds. Nothing is
// charged, both events go out with the same parameters, the entry is applied and the
// counter is refreshed (it shows the balance, which did not change).
TEST_F(ShopFixture, UnlockingAnEntryAlreadyHeldChargesNothingButSendsBothEventsAndAppliesIt) {
    struct Case {
        const char* name;
        void (*hold)();
        void (*confirm)(SkinSelectManager&);
        const char* saveKey;
        const char* entry;
    };
    const Case cases[] = {
        {"skin", [] { PlayerRecord::AddUnlockSkin(1); },
         [](SkinSelectManager& m) {
             m.dialogSkinData = m.skinDataList->GetAllSkinData()[1].get();
             m.OnPressUnlockSkin();
         },
         "CURRENT_SKIN_NAME", "Midnight"},
        {"font skin", [] { PlayerRecord::AddUnlockFontSkin(1); },
         [](SkinSelectManager& m) {
             m.dialogFontSkinData = m.fontSkinDataList->GetAllData()[1].get();
             m.OnPressUnlockFontSkin();
         },
         "CURRENT_FONT_SKIN_NAME", "Wood"},
        {"decal", [] { PlayerRecord::AddUnlockDecal(1); },
         [](SkinSelectManager& m) {
             m.dialogDecalData = m.decalDataList->GetAllData()[1].get();
             m.OnPressUnlockDecal();
         },
         "CURRENT_FONT_DECAL_NAME", "Dots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord::SetCoin(500);
        PlayerRecord::SetStar(20);
        PlayerRecord::PrevAddCoin = PlayerRecord::PrevAddStar = 0;  // as from an earlier run
        c.hold();
        SkinSelectManager* m = Open();
        ASSERT_NE(m, nullptr);
        AnalyticsManager::TakeLoggedEvents();
        c.confirm(*m);
        EXPECT_EQ(PlayerRecord::Coin(), 500);
        EXPECT_EQ(PlayerRecord::Star(), 20);
        auto events = AnalyticsManager::TakeLoggedEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].name.substr(events[0].name.find('_')), "_select");
        EXPECT_EQ(events[1].name.substr(events[1].name.find('_')), "_unlock");
        EXPECT_EQ(Pairs(events[0]), Pairs(events[1]));
        EXPECT_EQ(std::get<std::string>(events[0].parameters.back().value), c.entry);
        EXPECT_EQ(Pairs(events[0]).front().first, "total_start") << "the common parameters first";
        EXPECT_EQ(wh::Prefs::Store().GetString(c.saveKey), c.entry) << "applied and kept";
        rt->Frame();
        EXPECT_EQ(m->coinCounter->coinText->GetText(), "500");
        EXPECT_EQ(m->coinCounter->starText->GetText(), "20");
    }
}

// A stored name is looked up in its own catalogue; one that matches no entry (renamed, or
// gone from the catalogue) puts the cursor on entry 0 and its page scrolls to it, the top.
TEST_F(ShopFixture, AStoredNameMatchingNoEntryPutsTheCursorOnEntryZeroAndScrollsThere) {
    struct Case {
        const char* name;
        const char* stored;
        int cursor;
    };
    const Case cases[] = {{"a name no decal has", "Gone", 0}, {"the last decal", "Waves", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wh::Prefs::Store().SetString("CURRENT_FONT_DECAL_NAME", c.stored);
        SkinSelectManager* m = Open();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->decalSelectButtons.size(), 6u);
        for (size_t i = 0; i < m->decalSelectButtons.size(); ++i)
            EXPECT_EQ(Active(m->decalSelectButtons[i]->cursorObject), int(i) == c.cursor) << i;
        EXPECT_EQ(m->currentDecalData, m->decalDataList->GetAllData()[size_t(c.cursor)].get());
        auto* button = wh::RectTransform::Of(m->decalSelectButtons[size_t(c.cursor)]->GetObject());
        float want = m->decalScroll->NormalizedPositionFor(button, wh::ScrollRect::Align::Center);
        ASSERT_GT(m->decalScroll->ScrollableHeight(), 0) << "six decals do not fit the page";
        EXPECT_FLOAT_EQ(m->decalScroll->VerticalNormalizedPosition(), want);
        if (c.cursor == 0)
            EXPECT_NEAR(want, 1, 1e-4) << "entry 0 is at the page's top";
        else
            EXPECT_LT(want, 0.99f) << "the last decal lies below the first screen";
        EXPECT_EQ(wh::Prefs::Store().GetString("CURRENT_FONT_DECAL_NAME"), c.stored)
            << "the stored name stays until a choice";
    }
}

wh::Image* BackgroundImage(const wh::Handle<wh::Object>& bg) {
    auto* skin = bg ? bg->GetComponent<SkinBGObject>() : nullptr;
    return skin ? skin->bgImage.Get() : nullptr;
}

// Every skin choice, the current skin's too, replaces the background with the chosen skin's
// and restyles the screen's buttons.
TEST_F(ShopFixture, ChoosingASkinReplacesTheBackgroundAndRestylesTheScreen) {
    PlayerRecord::AddUnlockSkin(1);
    SkinSelectManager* m = Open();
    ASSERT_NE(m, nullptr);
    const auto& skins = m->skinDataList->GetAllSkinData();
    wh::Handle<wh::Object> first = m->bgObject;
    ASSERT_TRUE(first);
    m->skinSelectButtons[0]->OnPress();
    rt->Frame();
    EXPECT_FALSE(first) << "the old background is gone";
    ASSERT_TRUE(m->bgObject) << "pressing the skin in use builds its background again";
    wh::Handle<wh::Object> again = m->bgObject;
    m->skinSelectButtons[1]->OnPress();
    rt->Frame();
    EXPECT_FALSE(again);
    ASSERT_NE(BackgroundImage(m->bgObject), nullptr);
    EXPECT_EQ(BackgroundImage(m->bgObject)->Sprite(), skins[1]->bg.sprite);
    EXPECT_EQ(m->currentSkinData, skins[1].get());
    std::vector<SkinButtonObject*> buttons;
    rt->FindAll(buttons);
    ASSERT_FALSE(buttons.empty());
    for (SkinButtonObject* b : buttons)
        EXPECT_EQ(b->bgImage->Sprite(), skins[1]->button.baseData.sprite) << b->GetObject()->Path();
    EXPECT_EQ(EventNames(), std::vector<std::string>({"skin_select", "skin_select"}));
}

// With gaps in the unlocked list every locked skin after an open one is buyable.
TEST_F(ShopFixture, EachSkinButtonShowsExactlyOneLookFromTheRecord) {
    struct Case {
        const char* name;
        std::vector<int> unlocked;
        std::vector<const char*> looks;  // o open, b buyable, h hidden
    };
    const Case cases[] = {
        {"nothing bought", {}, {"o", "b", "h", "h"}},
        {"the first bought", {1}, {"o", "o", "b", "h"}},
        {"a gap", {2}, {"o", "b", "o", "b"}},
        {"all bought", {1, 2, 3}, {"o", "o", "o", "o"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord::Unload();
        wh::Prefs::Store().DeleteKey("UNLOCKED_SKIN_LIST");
        for (int id : c.unlocked) PlayerRecord::AddUnlockSkin(id);
        SkinSelectManager* m = Open();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->skinSelectButtons.size(), c.looks.size());
        for (size_t i = 0; i < c.looks.size(); ++i) {
            const SkinSelectButton& b = *m->skinSelectButtons[i];
            std::string want = c.looks[i];
            EXPECT_EQ(Active(b.openObject), want == "o") << i;
            EXPECT_EQ(Active(b.lockObject), want == "b") << i;
            EXPECT_EQ(Active(b.hideObject), want == "h") << i;
            EXPECT_EQ(b.requireCoin, m->skinDataList->RequireCoin(int(i)));
        }
    }
}

// Three stars: the decal Dots (1 star) is bought; two stars still buy the font skin Wood,
// but not the decal Stripes (3 stars).
TEST_F(ShopFixture, AfterAPurchaseABadgeStaysLitOnlyWhileItsNextEntryIsAffordable) {
    // The case's own prices over the shipped catalogues: the second decal 1 star, the third 3,
    // the second font skin 2; three stars buy the decal and leave the font skin affordable.
    auto shop = std::make_shared<SkinCatalogues>(Skins());
    shop->decals.requireStars.at(1) = 1;
    shop->decals.requireStars.at(2) = 3;
    shop->fontSkins.requireStars.at(1) = 2;
    SetSkins(shop);
    struct Restore {
        ~Restore() { SetSkins(nullptr); }
    } restore;
    PlayerRecord::SetStar(3);
    SkinSelectManager* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(Active(m->fontSkinNewBadgeObject));
    EXPECT_TRUE(Active(m->decalNewBadgeObject));
    EXPECT_FALSE(Active(m->skinNewBadgeObject));
    m->OnPressOpenDecalPage();
    m->decalSelectButtons[1]->OnPress();
    EXPECT_EQ(m->unlockDecalDialog->Alpha(), 1.0f);
    m->OnPressUnlockDecal();
    EXPECT_EQ(PlayerRecord::Star(), 2);
    EXPECT_EQ(PlayerRecord::PrevAddStar, 0) << "the counter took the change";
    EXPECT_EQ(m->unlockDecalDialog->Alpha(), 0.0f);
    EXPECT_FALSE(Active(m->decalNewBadgeObject));
    EXPECT_TRUE(Active(m->fontSkinNewBadgeObject));
    EXPECT_TRUE(m->decalSelectButtons[1]->isOpen);
    EXPECT_TRUE(m->decalSelectButtons[2]->canOpen);
    EXPECT_TRUE(Active(m->decalSelectButtons[1]->cursorObject));
    EXPECT_EQ(m->currentFontSkinData, m->fontSkinDataList->GetAllData()[0].get());
}

// A confirm that the balance does not cover (the dialog never offers one) buys nothing.
TEST_F(ShopFixture, AConfirmTheCoinsDoNotCoverBuysNothing) {
    PlayerRecord::SetCoin(10);
    SkinSelectManager* m = Open();
    ASSERT_NE(m, nullptr);
    AnalyticsManager::TakeLoggedEvents();
    m->dialogSkinData = m->skinDataList->GetAllSkinData()[1].get();
    m->OnPressUnlockSkin();
    EXPECT_EQ(PlayerRecord::Coin(), 10);
    EXPECT_FALSE(PlayerRecord::IsUnlockedSkin(1));
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(m->currentSkinData, m->skinDataList->GetAllSkinData()[0].get());
}

// A price's icon and amount are centred together in their row, for one digit and for three.
TEST_F(ShopFixture, APricesIconAndAmountAreCentredTogether) {
    SkinSelectManager* m = Open();
    ASSERT_NE(m, nullptr);
    rt->Frame();
    m->OnPressOpenFontSkinPage();  // a page's prices are placed once it shows
    rt->Frame();
    struct Case {
        const char* name;
        wh::Text* amount;
    };
    const Case cases[] = {
        {"the second skin's coins", m->skinSelectButtons[1]->coinTexts[0].Get()},
        {"the fourth skin's coins", m->skinSelectButtons[3]->coinTexts[1].Get()},
        {"the second font skin's stars", m->fontSkinSelectButtons[1]->starTexts[0].Get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.amount, nullptr);
        auto* row = c.amount->GetObject()->Parent();
        auto* pair = row->GetComponent<PriceRow>();
        ASSERT_NE(pair, nullptr);
        wh::Rect icon = pair->icon->GetRectTransform()->ScreenRect();
        wh::Rect text = c.amount->GetRectTransform()->ScreenRect();
        float right = text.x + c.amount->PreferredSize().x;
        float middle = wh::RectTransform::Of(row)->ScreenCenter().x;
        EXPECT_NEAR((icon.x + right) / 2, middle, 1.0f);
        EXPECT_NEAR(text.x - (icon.x + icon.w), PriceRow::GAP, 1.0f);
    }
}

// The screen as its layout table places it: the three pages and their tabs share one page's
// entries, the tabs spaced out from the middle one; every dialog, every card (built from the
// template) and the back control take theirs.
TEST_F(ShopFixture, EveryElementSitsWhereTheLayoutTableSays) {
    ASSERT_NE(Open(), nullptr);
    const SkinSelectSceneLayout& l = SkinSelectSceneLayout::Portrait();
    const wh::Vec2 beside{l.tab.sizeDelta.x + l.tabGap, 0};
    const std::string canvas = "SkinSelectCanvas/", tabs = canvas + "tabs/";
    const std::string card = canvas +
                             "fontSkinPage/fontSkinScroll/fontSkinButtonRoot/"
                             "fontSkinSelectButtons_1/";
    const Placed cases[] = {
        {canvas + "skinPage", l.page},
        {canvas + "decalPage/decalScroll", l.pageScroll},
        {canvas + "tabs", l.tabs},
        {tabs + "OnPressOpenSkinPage", l.tab, -beside},
        {tabs + "OnPressOpenFontSkinPage", l.tab},
        {tabs + "OnPressOpenDecalPage", l.tab, beside},
        {tabs + "OnPressOpenDecalPage/Text", l.buttonCaption},
        {tabs + "skinNewBadgeObject", l.tabBadge, -beside},
        {tabs + "decalNewBadgeObject", l.tabBadge, beside},
        {canvas + "OnPressBack", l.backButton},
        {canvas + "OnPressBack/backIcon", l.backIcon},
        {card + "openObject", l.cardLook},
        {card + "openObject/thumbnailImages_0", l.thumbnail},
        {card + "lockObject/priceRow", l.stateRow},
        {card + "lockObject/priceRow/pricePill", l.pricePill},
        {card + "hideObject/thumbnailImages_2", l.hiddenThumbnail},
        {card + "hideObject/thumbnailImages_2/padlockImage", l.padlock},
        {card + "cursorObject/inUsePill", l.inUsePill},
        {"unlockDialog/dialogPanel", l.dialogPanel},
        {"rewardDialog/dialogPanel", l.captionDialogPanel},
        {"rewardDialog/dialogPanel/captionText", l.dialogCaption},
        {"unlockDecalDialog/dialogPanel/titleText", l.dialogTitle},
        {"unlockDecalDialog/dialogPanel/unlockDecalThambnailImage", l.dialogPicture},
        {"unlockDecalDialog/dialogPanel/priceRow", l.dialogPriceRow},
        {"unlockDialog/dialogPanel/CloseDialog", l.closeButton},
        {"unlockDialog/dialogPanel/OnPressUnlockSkin", l.confirmButton},
        {"rewardDialog/dialogPanel/OnPressRward", l.confirmButton},
        {"rewardFontSkinDialog/dialogPanel/CloseDialog", l.okButton},
    };
    for (const Placed& c : cases) EXPECT_TRUE(SitsAsPlaced(*rt, c));
}

}  // namespace
}  // namespace wordhook::test
