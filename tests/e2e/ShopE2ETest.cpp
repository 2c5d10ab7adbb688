// The shop through the real game binary: a record seeded with `wordhook prefs`, the shop
// opened as the stage select's button opens it, buttons and dialogs tapped by name, and the
// "shop" state section, the record, the current choices and the events read back.
#include "tests/support/DriverScript.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Each test here seeds a record in its own data folder, builds one script of driver commands,
// plays it in a single run of the game and then checks the JSON that comes back. Every State() in
// a script adds one entry to the outcome's states, so states[i] belongs to the script's i-th
// State(), counted from 0. Seeding has to come before Run, since both work on the same folder. The
// free helpers boil a page of the shop section down to short lists, so that one comparison covers
// a whole catalogue.
struct Script : whtest::ScriptOf<Script> {};

using whtest::Outcome;
using whtest::Shipped;

/// The events whose names start with `prefix`, in order.
std::vector<json> Named(const Outcome& r, const std::string& prefix) {
    std::vector<json> out;
    // A search by rfind from position 0 can match only at the very start, so "skin_" takes
    // "skin_select" and "skin_unlock" but leaves out a name that holds the prefix further in.
    for (const json& e : r.Events())
        if (e["name"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// The looks come in button order. The section is const, and operator[] on a const json must not be
// given an absent key, so `page` has to be one of "skin", "fontSkin" or "decal".
std::vector<std::string> Looks(const json& shop, const char* page) {
    std::vector<std::string> out;
    for (const json& b : shop["pages"][page]["buttons"]) out.push_back(b["look"]);
    return out;
}

// The positions of the buttons that show the cursor.
std::vector<int> Cursors(const json& shop, const char* page) {
    std::vector<int> out;
    const json& buttons = shop["pages"][page]["buttons"];
    // All positions are collected, not just the first, so a page with no cursor or with two fails
    // a comparison with {0} as surely as one with the cursor in the wrong place.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]["current"]) out.push_back(int(i));
    return out;
}

// A json object keeps its keys sorted, so the expected lists must be written in alphabetical
// order. The callers compare the full list: a field added to the section fails the test until it
// is listed there.
std::vector<std::string> Keys(const json& o) {
    std::vector<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
    return k;
}

using Strings = std::vector<std::string>;

class ShopE2E : public ::testing::Test {
  protected:
    // Set as the fixture is built, which gtest does anew for each test, so the folder carries the
    // name of the running test. The seeding helpers, Run and Get all use it, which lets Get read
    // what a run has stored.
    std::string data =
        whtest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());

    // ASSERT_ macros return from the function they stand in and so need it to be void. A failed
    // write marks the test as failed but ends only this helper, not the test body.
    void SetInt(const std::string& key, int v) {
        ASSERT_TRUE(whtest::SetPref(data, whtest::PrefKind::Int, key, std::to_string(v)));
    }
    void SetText(const std::string& key, const std::string& v) {
        ASSERT_TRUE(whtest::SetPref(data, whtest::PrefKind::Text, key, v));
    }
    /// Stars as this build stores them (an older record recounts them at load).
    void SetStars(int n) {
        SetInt("SAVE_VERSION", 10103);
        SetInt("STAR", n);
    }
    // Asks a separate process for the stored value and returns it as JSON text, so a stored text
    // comes back with its quotes and must be compared with json(x).dump(). The bare word absent,
    // for a non-zero exit, therefore can't be mistaken for a stored text.
    std::string Get(const std::string& key) {
        auto r = whtest::RunWordhook({"--data-dir", data, "prefs", "get", key});
        return r.exitCode == 0 ? json::parse(r.out)["value"].dump() : "absent";
    }
    Outcome Run(const Script& s) { return whtest::Drive(data, s.text); }
};

TEST_F(ShopE2E, AFreshRecordShowsEveryCatalogueWithItsFirstEntryInUseAndTheNextBuyable) {
    Script s;
    s.Frames(1).State().Shop().State();
    Outcome r = Run(s);
    // An ASSERT, because the states are indexed below and reading past the end of the vector would
    // be undefined.
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    EXPECT_FALSE(r.states[0].contains("shop")) << "no shop section outside the shop";
    const json& st = r.states[1];
    ASSERT_EQ(st["scene"]["name"], "SkinSelectScene");
    const json& shop = st["shop"];
    EXPECT_EQ(Keys(shop),
              Strings({"badges", "coinText", "dialog", "page", "pages", "skin", "starText"}));
    EXPECT_EQ(Keys(shop["pages"]), Strings({"decal", "fontSkin", "skin"}));
    EXPECT_EQ(Keys(shop["pages"]["skin"]["buttons"][0]),
              Strings({"current", "look", "name", "price"}));
    EXPECT_EQ(shop["page"], "skin");
    EXPECT_EQ(shop["dialog"], nullptr);
    EXPECT_EQ(shop["skin"], "Classic");
    EXPECT_EQ(shop["coinText"], "0");
    EXPECT_EQ(shop["starText"], "0");
    EXPECT_EQ(shop["badges"], json({{"skin", false}, {"fontSkin", false}, {"decal", false}}));
    EXPECT_EQ(shop["pages"]["skin"]["buttons"][1], json({{"name", Shipped().NextSkinName()},
                                                         {"look", "buyable"},
                                                         {"price", Shipped().NextSkinPrice()},
                                                         {"current", false}}));
    // "buyable" marks the next entry in the catalogue's order, not one that can be paid for: no
    // coins are held here and the badges above are all false. Entries after it stay hidden.
    EXPECT_EQ(Looks(shop, "skin"), Strings({"open", "buyable", "hidden", "hidden"}));
    EXPECT_EQ(Looks(shop, "fontSkin"), Strings({"open", "buyable", "hidden", "hidden", "hidden"}));
    EXPECT_EQ(Looks(shop, "decal"),
              Strings({"open", "buyable", "hidden", "hidden", "hidden", "hidden"}));
    for (const char* page : {"skin", "fontSkin", "decal"})
        EXPECT_EQ(Cursors(shop, page), std::vector<int>{0}) << page;
}

// The balance is the exact price, the lowest that buys. States: 0 before the press, 1 with the
// dialog open, 2 ten frames after confirming, 3 once the header has settled.
TEST_F(ShopE2E, CoinsEqualToTheNextSkinsPriceBuyItCountTheHeaderDownAndApplyIt) {
    const int price = Shipped().NextSkinPrice();
    const std::string name = Shipped().NextSkinName();
    SetInt("COIN", price);
    Script s;
    s.Shop().State().Tap("skinSelectButtons_1").State();
    s.Tap("unlockDialog/OnPressUnlockSkin").Frames(10).State().Wait(1).State();
    Outcome r = Run(s);
    ASSERT_EQ(r.states.size(), 4u) << r.err;
    // gtest evaluates the streamed message only when the check fails, so errors[0] is never read
    // from an empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    EXPECT_TRUE(r.states[0]["shop"]["badges"]["skin"]) << "the price is covered";
    EXPECT_EQ(r.states[1]["shop"]["dialog"], "unlockDialog");
    const json& counting = r.states[2];
    EXPECT_EQ(counting["record"]["coin"], 0);
    EXPECT_EQ(counting["shop"]["dialog"], nullptr) << "confirming closes the dialog";
    // The record already holds 0 while the header still shows a number strictly between 0 and the
    // price: the purchase is booked at once and only the display lags. A longer wait before this
    // state could miss the count.
    int shown = std::stoi(counting["shop"]["coinText"].get<std::string>());
    EXPECT_GT(shown, 0) << "the header counts down from the old balance";
    EXPECT_LT(shown, price);
    const json& after = r.states[3];
    EXPECT_EQ(after["shop"]["coinText"], "0");
    EXPECT_EQ(after["skin"]["skin"], name);
    EXPECT_EQ(after["shop"]["skin"], name);
    EXPECT_EQ(Looks(after["shop"], "skin"), Strings({"open", "open", "buyable", "hidden"}));
    EXPECT_EQ(Cursors(after["shop"], "skin"), std::vector<int>{1});
    EXPECT_FALSE(after["shop"]["badges"]["skin"]) << "400 coins are not held";
    // The list holds catalogue positions. Entry 0 is open without being in it, so only the bought
    // 1 appears.
    EXPECT_EQ(after["record"]["unlockedSkinList"], json({1}));
    std::vector<json> events = Named(r, "skin_");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "skin_select");
    EXPECT_EQ(events[1]["name"], "skin_unlock");
    // One purchase sends both events with the same parameters, the select before the unlock.
    EXPECT_EQ(events[0]["params"], events[1]["params"]);
    // Parameters are an array of [name, value] pairs, which keeps their order; a braced list of
    // two plain strings builds such an array, not an object.
    EXPECT_EQ(events[0]["params"].back(), json({"skin_id", name}));
    EXPECT_EQ(events[0]["params"][0], json({"total_start", "0"})) << "the common parameters first";
    EXPECT_EQ(Get("CURRENT_SKIN_NAME"), json(name).dump()) << "the choice outlives the run";
}

// One coin under the price is the other side of the limit: at a price of 150 the record holds 149.
// The same button then opens rewardDialog in place of unlockDialog.
TEST_F(ShopE2E, OneCoinShortOffersTheRewardAndAnEarnedRewardPaysTheShopsCoins) {
    const int held = Shipped().NextSkinPrice() - 1;
    const int reward = Shipped().coins->skinSelectDialog;
    SetInt("COIN", held);
    Script s;
    s.Shop().Tap("skinSelectButtons_1").State();
    // The long wait lets the ad run until it pays; the next test leaves after a wait of 2 and gets
    // nothing. The last wait gives the header time to reach the new balance.
    s.Tap("rewardDialog/OnPressRward").Wait(16).Frames(2).State().Wait(1).State();
    Outcome r = Run(s);
    ASSERT_EQ(r.states.size(), 3u) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    EXPECT_EQ(r.states[0]["shop"]["dialog"], "rewardDialog");
    EXPECT_EQ(r.states[1]["record"]["coin"], held + reward) << "skinSelectDialog of settings.json";
    EXPECT_EQ(r.states[1]["shop"]["dialog"], nullptr);
    EXPECT_EQ(r.states[2]["shop"]["coinText"], std::to_string(held + reward));
    EXPECT_EQ(r.states[2]["shop"]["skin"], "Classic") << "the reward buys nothing by itself";
    EXPECT_TRUE(Named(r, "skin_").empty());
}

TEST_F(ShopE2E, AnAdClosedBeforeItsRewardPaysNothing) {
    const int held = Shipped().NextSkinPrice() - 1;
    SetInt("COIN", held);
    Script s;
    s.Shop().Tap("skinSelectButtons_1").Tap("rewardDialog/OnPressRward").Wait(2).State();
    s.Tap("adCloseButton").Wait(1).State();
    Outcome r = Run(s);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    // Stops the test if no ad is up, since the kind and placement are read from inside this
    // object.
    ASSERT_NE(r.states[0]["ads"]["showing"], nullptr);
    EXPECT_EQ(r.states[0]["ads"]["showing"]["kind"], "Rewarded");
    EXPECT_EQ(r.states[0]["ads"]["showing"]["placement"], "RewardSkinSelectCoin");
    const json& closed = r.states[1];
    EXPECT_EQ(closed["ads"]["showing"], nullptr) << "the ad was closed";
    EXPECT_EQ(closed["record"]["coin"], held);
    EXPECT_EQ(closed["shop"]["coinText"], std::to_string(held));
    EXPECT_EQ(closed["shop"]["dialog"], "rewardDialog") << "the offer stays open";
}

// Its price in stars buys the font skin Wood; the decal Dots was bought in an earlier run. Each
// choice moves only its own page's cursor; the next stage's letters wear both.
TEST_F(ShopE2E, FontSkinAndDecalChoicesMoveOnlyTheirCursorAndShowOnTheNextStagesLetters) {
    SetStars(Shipped().NextFontSkinStars());
    // Position 1 is already unlocked, so pressing that decal needs no dialog and no stars.
    SetText("UNLOCKED_DECAL_LIST", R"({"value":[1]})");
    Script s;
    s.Shop().Tap("OnPressOpenFontSkinPage").Tap("fontSkinSelectButtons_1").State();
    s.Tap("unlockFontSkinDialog/OnPressUnlockFontSkin").Wait(1).State();
    s.Tap("OnPressOpenDecalPage").Tap("decalSelectButtons_1").State();
    s.Add({{"cmd", "play"}, {"stage", 1}}).Frames(2);
    // The drag is held so that the letter is still out of its panel, among the pieces, when the
    // last state is read.
    s.Add({{"cmd", "drag"}, {"panel", 0}, {"to", {{"world", {2, 0}}}}, {"hold", true}}).State();
    Outcome r = Run(s);
    ASSERT_EQ(r.states.size(), 4u) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    EXPECT_EQ(r.states[0]["shop"]["page"], "fontSkin");
    EXPECT_EQ(r.states[0]["shop"]["dialog"], "unlockFontSkinDialog");
    const json& bought = r.states[1];
    EXPECT_EQ(bought["record"]["star"], 0);
    EXPECT_EQ(bought["shop"]["starText"], "0");
    // Comparing the whole object also shows that the skin and the decal were left alone.
    EXPECT_EQ(bought["skin"], json({{"skin", "Classic"}, {"fontSkin", "Wood"}, {"decal", "None"}}));
    EXPECT_EQ(Cursors(bought["shop"], "fontSkin"), std::vector<int>{1});
    EXPECT_EQ(Cursors(bought["shop"], "decal"), std::vector<int>{0});
    EXPECT_EQ(Cursors(bought["shop"], "skin"), std::vector<int>{0});
    const json& chosen = r.states[2];
    EXPECT_EQ(chosen["shop"]["page"], "decal");
    EXPECT_EQ(chosen["shop"]["dialog"], nullptr) << "an open decal is chosen at once";
    EXPECT_EQ(chosen["skin"], json({{"skin", "Classic"}, {"fontSkin", "Wood"}, {"decal", "Dots"}}));
    EXPECT_EQ(Cursors(chosen["shop"], "decal"), std::vector<int>{1});
    EXPECT_EQ(Cursors(chosen["shop"], "fontSkin"), std::vector<int>{1});
    EXPECT_EQ(Cursors(chosen["shop"], "skin"), std::vector<int>{0});
    std::vector<std::string> names;
    // Login, registration and stage events don't come from the shop's choices and are dropped.
    // What remains must match exactly: the bought font skin sends select and unlock, the decal
    // that was already open sends select alone.
    for (const json& e : r.Events())
        if (e["name"] != "af_login" && e["name"] != "af_registration_method" &&
            e["name"] != "stage_start")
            names.push_back(e["name"]);
    EXPECT_EQ(names, Strings({"fontSkin_select", "fontSkin_unlock", "decal_select"}));
    EXPECT_EQ(Named(r, "decal_")[0]["params"].back(), json({"decal_id", "Dots"}));
    const json& piece = r.states[3]["play"]["pieces"][0];
    EXPECT_EQ(piece["fontSkin"], "Wood");
    EXPECT_EQ(piece["decal"], "Dots");
}

// Nothing is seeded, so the record has 0 stars and the next decal can't be paid for.
TEST_F(ShopE2E, TooFewStarsSayWhereStarsComeFromAndTheDialogOnlyCloses) {
    Script s;
    s.Shop().Tap("OnPressOpenDecalPage").Tap("decalSelectButtons_1").State();
    s.Tap("rewardDecalDialog/CloseDialog").Frames(1).State();
    Outcome r = Run(s);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    EXPECT_EQ(r.states[0]["shop"]["dialog"], "rewardDecalDialog");
    bool says = false;
    // Entries of the ui list may lack a text, so contains() has to be asked first: `e` is const
    // and must not be indexed with a missing key.
    for (const json& e : r.states[0]["ui"])
        says = says || (e.contains("text") &&
                        e["text"].get<std::string>().find("clearing stages") != std::string::npos);
    EXPECT_TRUE(says) << "the dialog tells where stars come from";
    EXPECT_EQ(r.states[1]["shop"]["dialog"], nullptr);
    EXPECT_EQ(r.states[1]["record"]["star"], 0);
    EXPECT_EQ(r.states[1]["skin"]["decal"], "None");
}

// On a fresh record the skins read open, buyable, hidden, hidden, so button 3 is the last hidden
// one. Coins are seeded to give an accepted press something to spend: the balance must stay at
// 5000 and neither the unlock nor the reward dialog may open.
TEST_F(ShopE2E, HiddenEntriesIgnorePressesAndBackReturnsToTheStageSelect) {
    SetInt("COIN", 5000);
    Script s;
    s.Shop().Tap("skinSelectButtons_3").Frames(1).State().Tap("OnPressBack").Frames(2).State();
    Outcome r = Run(s);
    ASSERT_EQ(r.states.size(), 2u) << r.err;
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].dump();
    EXPECT_EQ(r.states[0]["shop"]["dialog"], nullptr) << "Forest is two skins away";
    EXPECT_EQ(r.states[0]["record"]["coin"], 5000);
    EXPECT_EQ(r.states[1]["scene"]["name"], "StageSelectScene");
}

}  // namespace
