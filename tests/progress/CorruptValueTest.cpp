// Stored values the record cannot use: they read as absent, one error line names the key and
// says what it holds, and the original is kept under KEY_CORRUPT before any save can
// overwrite it. Values another program could have written (NUL bytes, real numbers, binary
// data) are planted straight into the file.
#include "RecordFixture.h"

#include "engine/core/Log.h"
#include "progress/StoredKeys.h"

#include <functional>
#include <map>

using namespace wordhook;
using wordhook::test::RecordFixture;
using json = nlohmann::json;

namespace {
// A stored value as `prefs dump` shows it; null when the key is absent.
json Entry(const std::optional<wh::PrefValue>& v) {
    if (!v) return nullptr;
    // The type is part of the result, so a stored 500 and a stored "500" do not compare equal.
    if (auto* i = std::get_if<int64_t>(&*v)) return {{"type", "int"}, {"value", *i}};
    return {{"type", "text"}, {"value", std::get<std::string>(*v)}};
}
// Int and Text build the same shape as Entry, which lets the tables state expected entries
// directly.
json Int(int64_t v) {
    return {{"type", "int"}, {"value", v}};
}
json Text(const std::string& v) {
    return {{"type", "text"}, {"value", v}};
}

// What the loaded record shows for the field stored under `key`.
json Shown(const std::string& key) {
    static const std::map<std::string, std::function<int()>> ints = {
        {"TOTAL_START_COUNT", PlayerRecord::TotalStartCount},
        {"TOTAL_CLEAR_COUNT", PlayerRecord::TotalClearCount},
        {"TOTAL_RETRY_COUNT", PlayerRecord::TotalRetryCount},
        {"TOTAL_SKIP_COUNT", PlayerRecord::TotalSkipCount},
        {"UNLOCKED_BLOCK", PlayerRecord::UnlockedBlock},
        {"COIN", PlayerRecord::Coin},
        {"STAR", PlayerRecord::Star},
        {"SAVE_VERSION", PlayerRecord::SaveVersion}};
    static const std::map<std::string, std::string> lists = {
        {"CLEAR_STAGE_LIST", "clearStageList"},
        {"STAR_EARNED_STAGE_LIST", "starEarnedStageList"},
        {"UNLOCKED_SKIN_LIST", "unlockedSkinList"},
        {"UNLOCKED_FONT_SKIN_LIST", "unlockedFontSkinList"},
        {"UNLOCKED_DECAL_LIST", "unlockedDecalList"},
        {"ACQUIRED_FREE_COIN_LIST", "acquiredFreeCoinList"},
        {"ACQUIRED_REWARD_COIN_LIST", "acquiredRewardCoinList"}};
    if (auto it = ints.find(key); it != ints.end()) return it->second();
    for (auto& [name, ids] : PlayerRecord::Lists())
        if (name == lists.at(key)) return ids;
    return nullptr;
}

// A list that was read as empty is saved in this form, not as an empty text or a missing key.
const json EMPTY_LIST = Text(R"({"value":[]})");
}  // namespace

// Every key of the record's tables is read into the loaded record, and the cases below can
// show it: a key added to the tables without a reader, or left out of Shown, fails here.
TEST_F(RecordFixture, EveryKeyOfTheRecordsTablesLoads) {
    int n = 0;
    for (const StoredKey& k : RECORD_INT_KEYS) {
        SCOPED_TRACE(k.key);
        wh::PreferenceStore& s = Fresh();
        s.SetInt(SAVE_VERSION_KEY.key, PlayerRecord::SAVE_VERSION);
        s.SetInt(k.key, ++n);
        s.Save();
        EXPECT_EQ(Shown(k.key), n);
    }
    for (const StoredKey& k : RECORD_LIST_KEYS) {
        SCOPED_TRACE(k.key);
        wh::PreferenceStore& s = Fresh();
        s.SetInt(SAVE_VERSION_KEY.key, PlayerRecord::SAVE_VERSION);
        s.SetString(k.key, R"({"value":[2,1]})");
        s.Save();
        EXPECT_EQ(Shown(k.key), json({2, 1}));
    }
}

TEST_F(RecordFixture, BadStoredValuesAreReadSafelyKeptAsideAndNeverOverwrittenBySaves) {
    struct Case {
        const char* name;
        const char* key;
        const char* sql;   // the stored value, as an SQL literal
        json shown;        // what the record reads
        json kept;         // KEY_CORRUPT afterwards; null: nothing is kept
        const char* says;  // part of the one error line ("" when the value is usable)
        json saved;        // KEY after the next save
    };
    const Case cases[] = {
        // NUL bytes: a text cannot hold them, so they are kept escaped as \u0000.
        {"NUL in a number", "COIN", "CAST(X'3132003334' AS TEXT)", 0, Text("12\\u000034"), "NUL",
         Int(0)},
        {"NUL after a list", "CLEAR_STAGE_LIST",
         "CAST(X'7B2276616C7565223A5B315D7D006A756E6B' AS TEXT)", json::array(),
         Text(R"({"value":[1]}\u0000junk)"), "NUL", EMPTY_LIST},
        {"NUL beside a backslash", "UNLOCKED_DECAL_LIST", "CAST(X'5C0041' AS TEXT)", json::array(),
         Text("\\\\\\u0000A"), "NUL", EMPTY_LIST},
        {"NUL in the version", "SAVE_VERSION", "CAST(X'00' AS TEXT)", PlayerRecord::SAVE_VERSION,
         Text("\\u0000"), "NUL", Int(PlayerRecord::SAVE_VERSION)},
        // Numbers.
        {"a number past 32 bits", "COIN", "5000000000", 0, Int(5'000'000'000),
         "5000000000, outside the 32-bit range", Int(0)},
        {"a count below 32 bits", "TOTAL_START_COUNT", "-3000000000", 0, Int(-3'000'000'000),
         "outside the 32-bit range", Int(0)},
        {"a text number past 32 bits", "COIN", "'99999999999'", 0, Text("99999999999"),
         "outside the 32-bit range", Int(0)},
        // Counts, balances and the block start at 0: a negative one would be shown as it is.
        {"a negative balance", "COIN", "-5", 0, Int(-5),
         "the number -5, outside its range (0 to 2147483647)", Int(0)},
        {"a negative block", "UNLOCKED_BLOCK", "-1", 0, Int(-1), "outside its range", Int(0)},
        {"a whole number written as text", "COIN", "'500'", 500, nullptr, "", Int(500)},
        {"a negative whole number written as text", "TOTAL_RETRY_COUNT", "'-3'", 0, Text("-3"),
         "the text \"-3\", outside its range", Int(0)},
        {"a real number", "COIN", "5.5", 0, Text("5.5"), "a real number (5.5)", Int(0)},
        {"a whole real number", "COIN", "500.0", 0, Text("500.0"), "a real number (500.0)", Int(0)},
        {"binary data", "COIN", "X'0102'", 0, Text("\x01\x02"), "binary data", Int(0)},
        {"a word", "COIN", "'twelve'", 0, Text("twelve"), "the text \"twelve\"", Int(0)},
        // Lists.
        {"a number where a list belongs", "UNLOCKED_SKIN_LIST", "3", json::array(), Int(3),
         "the number 3", EMPTY_LIST},
        {"not JSON", "CLEAR_STAGE_LIST", "'not json at all'", json::array(),
         Text("not json at all"), "not a list of the form", EMPTY_LIST},
        {"a bare array", "CLEAR_STAGE_LIST", "'[1,2]'", json::array(), Text("[1,2]"),
         "not a list of the form", EMPTY_LIST},
        {"a value that is no array", "CLEAR_STAGE_LIST", R"('{"value":"x"}')", json::array(),
         Text(R"({"value":"x"})"), "not a list of the form", EMPTY_LIST},
        {"a fraction", "CLEAR_STAGE_LIST", R"('{"value":[1.5]}')", json::array(),
         Text(R"({"value":[1.5]})"), "not a list of the form", EMPTY_LIST},
        {"a text id", "CLEAR_STAGE_LIST", R"('{"value":[1,"2"]}')", json::array(),
         Text(R"({"value":[1,"2"]})"), "not a list of the form", EMPTY_LIST},
        {"an id past 32 bits", "CLEAR_STAGE_LIST", R"('{"value":[4294967296]}')", json::array(),
         Text(R"({"value":[4294967296]})"), "not a list of the form", EMPTY_LIST},
        {"an id below 32 bits", "CLEAR_STAGE_LIST", R"('{"value":[-2147483649]}')", json::array(),
         Text(R"({"value":[-2147483649]})"), "not a list of the form", EMPTY_LIST},
        {"no value member", "CLEAR_STAGE_LIST", R"('{"values":[1]}')", json::array(),
         Text(R"({"values":[1]})"), "not a list of the form", EMPTY_LIST},
        {"text after the list", "CLEAR_STAGE_LIST", R"('{"value":[1]} trailing')", json::array(),
         Text(R"({"value":[1]} trailing)"), "not a list of the form", EMPTY_LIST},
        {"extra members", "CLEAR_STAGE_LIST", R"('{"value":[0,4],"extra":1}')", json::array({0, 4}),
         nullptr, "", Text(R"({"value":[0,4]})")},
        {"whole numbers written as reals", "UNLOCKED_SKIN_LIST", R"('{"value":[0,4.0,1e1]}')",
         json::array({0, 4, 10}), nullptr, "", Text(R"({"value":[0,4,10]})")},
        {"a negative stage id", "CLEAR_STAGE_LIST", R"('{"value":[-1,0]}')", json::array({0}),
         Text(R"({"value":[-1,0]})"), "the id -1, outside the ids' range (0 to 2147483647)",
         Text(R"({"value":[0]})")},
        // The format version: unreadable reads as this build's format.
        {"a word for the version", "SAVE_VERSION", "'abc'", PlayerRecord::SAVE_VERSION, Text("abc"),
         "the text \"abc\"", Int(PlayerRecord::SAVE_VERSION)},
        {"a real version", "SAVE_VERSION", "10103.0", PlayerRecord::SAVE_VERSION, Text("10103.0"),
         "a real number (10103.0)", Int(PlayerRecord::SAVE_VERSION)},
        {"a version written as text", "SAVE_VERSION", "'10102'", 10102, nullptr, "",
         Int(PlayerRecord::SAVE_VERSION)},
        {"a negative version", "SAVE_VERSION", "-1", PlayerRecord::SAVE_VERSION, Int(-1),
         "outside its range", Int(PlayerRecord::SAVE_VERSION)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        wh::PreferenceStore& s = PlantRaw(c.key, c.sql);
        const std::string kept = std::string(c.key) + "_CORRUPT";
        wh::LogCapture log;
        PlayerRecord::Initialize();
        EXPECT_EQ(Shown(c.key), c.shown);
        EXPECT_EQ(Entry(s.Get(kept)), c.kept);
        if (*c.says) {
            EXPECT_EQ(log.Count(wh::LogLevel::Error), 1) << "one line";
            EXPECT_EQ(log.Count(wh::LogLevel::Error, std::string("\"") + c.key + "\""), 1);
            EXPECT_EQ(log.Count(wh::LogLevel::Error, c.says), 1) << "says what the value holds";
        } else {
            EXPECT_EQ(log.Count(wh::LogLevel::Error), 0);
        }

        PlayerRecord::SetTotalSkipCount(1);  // the next save
        wh::PreferenceStore file(s.Path());  // what reached the disk
        EXPECT_EQ(Entry(file.Get(c.key)), c.saved);
        EXPECT_EQ(Entry(file.Get(kept)), c.kept) << "the kept copy survives the save";
        EXPECT_FALSE(file.HasKey(kept + "_2"));
    }
}

TEST_F(RecordFixture, AnUnreadableOrNewerVersionKeepsTheStoredStarBalance) {
    struct Case {
        const char* name;
        const char* sql;
        const char* says;  // part of the log line about the version
    };
    const Case cases[] = {
        {"a word", "'abc'", "the text \"abc\""},
        {"a real number", "10102.0", "a real number"},
        {"binary data", "X'01'", "binary data"},
        {"a newer format", "10200", "newer"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        wh::PreferenceStore& s = Fresh();
        // The balance of 5 does not match the three earned stages below, so a recount giving one
        // star per stage would show up as 3.
        s.SetInt("STAR", 5);
        s.SetString("STAR_EARNED_STAGE_LIST", R"({"value":[0,4,13]})");
        // Puts the balance and the list into the file before the version is planted there
        // directly.
        s.Save();
        PlantRaw("SAVE_VERSION", c.sql);
        wh::LogCapture log;
        // Initialize is not called here: this first read loads the record, which is why the log is
        // captured just before it.
        EXPECT_EQ(PlayerRecord::Star(), 5) << "stars are recounted only for older formats";
        EXPECT_TRUE(log.Contains(c.says));
        PlayerRecord::SetTotalSkipCount(1);
        EXPECT_EQ(Store().GetInt("STAR"), 5);
        // The save writes the current version over whatever was stored, even over the newer 10200.
        EXPECT_EQ(Store().GetInt("SAVE_VERSION"), PlayerRecord::SAVE_VERSION);
    }
}

TEST_F(RecordFixture, AnEarlierKeptCopyIsNeverReplaced) {
    Store().SetString("CLEAR_STAGE_LIST_CORRUPT", "from an earlier run");
    Store().SetString("CLEAR_STAGE_LIST", "garbage");
    Store().Save();
    PlayerRecord::Initialize();
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST_CORRUPT"), "from an earlier run");
    // The first name is taken by a different text, so the copy goes to the next free one and both
    // survive.
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST_CORRUPT_2"), "garbage");

    // The same text found again (the copy was flushed, the key was not yet saved) is not copied
    // twice.
    Reopen().SetString("CLEAR_STAGE_LIST", "garbage");
    // Puts the store back into the state after an interrupted run: the key holds "garbage" again,
    // and so does the copy ending in _2.
    Store().Save();
    PlayerRecord::Initialize();
    // The match is with the second copy and not the first, so the search for an existing copy has
    // to look past the first name.
    EXPECT_FALSE(Store().HasKey("CLEAR_STAGE_LIST_CORRUPT_3"));
}

TEST_F(RecordFixture, TheSameNulTextFoundTwiceIsKeptOnce) {
    PlantRaw("COIN", "CAST(X'3100' AS TEXT)");
    PlayerRecord::Initialize();
    // Writes the kept copy to the file, so that it is still there when the same value is planted
    // again.
    Store().Save();
    PlantRaw("COIN", "CAST(X'3100' AS TEXT)");  // not yet overwritten by a save
    PlayerRecord::Initialize();
    // The kept form is escaped while the stored text holds a real NUL, so the two can be matched
    // only after the new text is escaped in the same way.
    EXPECT_EQ(Store().GetString("COIN_CORRUPT"), "1\\u0000");
    EXPECT_FALSE(Store().HasKey("COIN_CORRUPT_2"));
}

TEST_F(RecordFixture, RepeatedIdsInAStoredListLoadOnce) {
    // Only the first appearance of an id counts, and the order is kept: 4, 4, 7, 4, 0 loads as 4,
    // 7, 0.
    Store().SetString("CLEAR_STAGE_LIST", R"({"value":[4,4,7,4,0]})");
    Store().SetString("STAR_EARNED_STAGE_LIST", R"({"value":[]})");
    Store().SetString("UNLOCKED_DECAL_LIST", "");
    Store().Save();
    wh::LogCapture log;
    EXPECT_EQ(PlayerRecord::GetClearedList(), (std::vector<int>{4, 7, 0}));
    // Repeats are not treated as damage: they cause no error line and no kept copy, unlike the
    // unusable lists above.
    EXPECT_EQ(log.Count(wh::LogLevel::Error), 0);
    EXPECT_FALSE(Store().HasKey("CLEAR_STAGE_LIST_CORRUPT"));
    // Writes the shortened list back, so after this the repeats are gone from the store as well.
    PlayerRecord::Save();
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST"), R"({"value":[4,7,0]})");
}
