// Stored values the record cannot use: they read as absent, one error line names the key,
// and the original is kept under KEY_CORRUPT before any save can overwrite it.
#include "RecordFixture.h"

#include "engine/core/Log.h"

using namespace wordhook;
using wordhook::test::RecordFixture;

TEST_F(RecordFixture, UnusableStoredValuesAreKeptAsideAndReadAsAbsent) {
    struct Case {
        const char* key;
        wh::PrefValue stored;
    };
    const Case cases[] = {
        {"CLEAR_STAGE_LIST", std::string("not json at all")},
        {"CLEAR_STAGE_LIST", std::string("[1,2]")},
        {"CLEAR_STAGE_LIST", std::string(R"({"value":"x"})")},
        {"CLEAR_STAGE_LIST", std::string(R"({"value":[1.5]})")},
        {"CLEAR_STAGE_LIST", std::string(R"({"value":[1,"2"]})")},
        {"CLEAR_STAGE_LIST", std::string(R"({"value":[4294967296]})")},
        {"CLEAR_STAGE_LIST", std::string(R"({"value":[-2147483649]})")},
        {"CLEAR_STAGE_LIST", std::string(R"({"values":[1]})")},
        {"CLEAR_STAGE_LIST", std::string(R"({"value":[1]} trailing)")},
        {"UNLOCKED_SKIN_LIST", int64_t(3)},
        {"COIN", std::string("12")},
        {"COIN", int64_t(5'000'000'000)},
        {"TOTAL_START_COUNT", int64_t(-3'000'000'000)},
        {"SAVE_VERSION", std::string("10103")},
    };
    for (auto& c : cases) {
        const std::string shown = std::holds_alternative<int64_t>(c.stored)
                                      ? std::to_string(std::get<int64_t>(c.stored))
                                      : std::get<std::string>(c.stored);
        SCOPED_TRACE(std::string(c.key) + " = " + shown);
        wh::PreferenceStore& s = Fresh();
        if (auto* i = std::get_if<int64_t>(&c.stored))
            s.SetInt(c.key, *i);
        else
            s.SetString(c.key, std::get<std::string>(c.stored));
        s.Save();
        wh::LogCapture log;
        PlayerRecord::Initialize();
        EXPECT_EQ(log.Count(wh::LogLevel::Error, std::string("\"") + c.key + "\""), 1);
        for (auto& [name, ids] : PlayerRecord::Lists()) EXPECT_TRUE(ids.empty()) << name;
        EXPECT_EQ(PlayerRecord::Coin(), 0);
        EXPECT_EQ(PlayerRecord::TotalStartCount(), 0);
        EXPECT_EQ(s.Get(std::string(c.key) + "_CORRUPT"), c.stored);

        PlayerRecord::AddUnlockDecal(1);  // the first save overwrites the key…
        EXPECT_EQ(s.Get(std::string(c.key) + "_CORRUPT"), c.stored) << "…but never the kept copy";
        EXPECT_NE(s.Get(c.key), c.stored);
        EXPECT_EQ(log.Count(wh::LogLevel::Error), 1) << "logged once";
    }
}

TEST_F(RecordFixture, AnEarlierKeptCopyIsNeverReplaced) {
    Store().SetString("CLEAR_STAGE_LIST_CORRUPT", "from an earlier run");
    Store().SetString("CLEAR_STAGE_LIST", "garbage");
    Store().Save();
    PlayerRecord::Initialize();
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST_CORRUPT"), "from an earlier run");
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST_CORRUPT_2"), "garbage");

    // The same text found again (the copy was flushed, the key was not yet saved) is not copied
    // twice.
    Reopen().SetString("CLEAR_STAGE_LIST", "garbage");
    Store().Save();
    PlayerRecord::Initialize();
    EXPECT_FALSE(Store().HasKey("CLEAR_STAGE_LIST_CORRUPT_3"));
}

TEST_F(RecordFixture, RepeatedIdsInAStoredListLoadOnce) {
    Store().SetString("CLEAR_STAGE_LIST", R"({"value":[4,4,7,4,0]})");
    Store().SetString("STAR_EARNED_STAGE_LIST", R"({"value":[]})");
    Store().SetString("UNLOCKED_DECAL_LIST", "");
    Store().Save();
    wh::LogCapture log;
    EXPECT_EQ(PlayerRecord::GetClearedList(), (std::vector<int>{4, 7, 0}));
    EXPECT_EQ(log.Count(wh::LogLevel::Error), 0);
    EXPECT_FALSE(Store().HasKey("CLEAR_STAGE_LIST_CORRUPT"));
    PlayerRecord::Save();
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST"), R"({"value":[4,7,0]})");
}
