/*
 * Drives PlayerRecord through its static functions and checks both what it reports afterwards and
 * what reaches the preference store. The fixture starts each case with an empty store and an
 * unloaded record, so a case plants its values first and lets the first call that needs them do
 * the load; many cases never call Initialize. Setters and successful adds save the whole record at
 * once, which is why one unrelated change is enough to inspect other keys. Fresh and Reopen unload
 * the record again, so a single case can play several runs of the app.
 */
#include "RecordFixture.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "progress/StageListData.h"
#include "progress/StoredKeys.h"

#include <climits>

using namespace wordhook;
using wordhook::test::RecordFixture;

TEST_F(RecordFixture, AFreshInstallStartsEmptyAndTheFirstSaveWritesEveryKey) {
    PlayerRecord::Initialize();
    // An absent version reads as 0, unlike a stored but unreadable one, which reads as
    // SAVE_VERSION.
    EXPECT_EQ(PlayerRecord::SaveVersion(), 0);
    EXPECT_EQ(PlayerRecord::TotalStartCount() + PlayerRecord::TotalClearCount() +
                  PlayerRecord::TotalRetryCount() + PlayerRecord::TotalSkipCount() +
                  PlayerRecord::UnlockedBlock() + PlayerRecord::Coin() + PlayerRecord::Star(),
              0);
    for (auto& [name, ids] : PlayerRecord::Lists()) EXPECT_TRUE(ids.empty()) << name;
    EXPECT_TRUE(Store().Entries().empty()) << "loading writes nothing";

    // One setter must write the whole record, not just its own key. Reopening afterwards reads the
    // file again, so the checks below see what was flushed rather than values still in memory.
    PlayerRecord::SetTotalStartCount(1);
    wh::PreferenceStore& s = Reopen();
    EXPECT_EQ(s.GetInt("SAVE_VERSION"), PlayerRecord::SAVE_VERSION);
    EXPECT_EQ(s.GetInt("TOTAL_START_COUNT"), 1);
    for (const StoredKey& k : RECORD_INT_KEYS) EXPECT_EQ(s.Type(k.key), wh::PrefType::Int) << k.key;
    for (const StoredKey& k : RECORD_LIST_KEYS)
        EXPECT_EQ(s.GetString(k.key), R"({"value":[]})") << k.key;
    // Reopen unloaded the record, so this call loads it again and finds the version that the save
    // wrote in place of the earlier 0.
    EXPECT_EQ(PlayerRecord::SaveVersion(), PlayerRecord::SAVE_VERSION);
}

TEST_F(RecordFixture, OlderFormatsRecountTheStarBalanceAtLoad) {
    struct Case {
        std::optional<int> version;
        int starAfterLoad;
    };
    // The star list planted below holds three ids, so 3 means the balance was recounted from the
    // list and 5 means the stored balance was kept. 10102 and 10103 sit on the two sides of that
    // boundary, and an absent version counts as older.
    const Case cases[] = {{std::nullopt, 3}, {10101, 3}, {10102, 3}, {10103, 5}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.version ? std::to_string(*c.version) : "absent");
        // Each row needs an unloaded record; otherwise Star would answer from the values loaded
        // for the row before.
        wh::PreferenceStore& s = Fresh();
        if (c.version) s.SetInt("SAVE_VERSION", *c.version);
        s.SetInt("STAR", 5);
        s.SetString("STAR_EARNED_STAGE_LIST", R"({"value":[0,4,13]})");
        s.Save();
        EXPECT_EQ(PlayerRecord::Star(), c.starAfterLoad);
        EXPECT_EQ(s.GetInt("STAR"), 5) << "nothing is written until a save";
        // No key at all is pending, so the recounted balance exists only in the loaded record
        // until the next save.
        EXPECT_FALSE(s.Dirty());
        // The change has nothing to do with stars, yet its save carries the recounted balance and
        // the current version to the store.
        PlayerRecord::SetTotalRetryCount(1);
        EXPECT_EQ(s.GetInt("STAR"), c.starAfterLoad);
        EXPECT_EQ(s.GetInt("SAVE_VERSION"), PlayerRecord::SAVE_VERSION);
        EXPECT_EQ(PlayerRecord::SaveVersion(), c.version.value_or(0))
            << "a save leaves the loaded version";
    }
}

TEST_F(RecordFixture, ListsAreStoredCompactlyAndAnEmptyOrAbsentListLoadsEmpty) {
    // Covers a stored list that is empty; the decal list checked two lines down has no key at all.
    Store().SetString("UNLOCKED_SKIN_LIST", R"({"value":[]})");
    EXPECT_FALSE(PlayerRecord::IsUnlockedSkin(0));
    EXPECT_FALSE(PlayerRecord::IsUnlockedDecal(0));
    for (int id : {0, 4, 13}) EXPECT_TRUE(PlayerRecord::AddClearStage(id));
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST"), R"({"value":[0,4,13]})");
    EXPECT_EQ(PlayerRecord::GetClearedList(), (std::vector<int>{0, 4, 13}));
    EXPECT_EQ(PlayerRecord::GetClearedCount(), 3);
    // The skin list planted at the top was never saved by hand, so a clean store also shows that
    // the adds flushed everything pending.
    EXPECT_FALSE(Store().Dirty()) << "every change flushes at once";
}

TEST_F(RecordFixture, AddingAnIdTwiceReturnsFalseAndSavesNothing) {
    // Ties a stored key to the functions that add to its list and look an id up in it.
    struct Op {
        const char* key;
        bool (*add)(int);
        bool (*is)(int);
    };
    const Op ops[] = {
        {"CLEAR_STAGE_LIST", PlayerRecord::AddClearStage, PlayerRecord::IsClearedStage},
        {"STAR_EARNED_STAGE_LIST", PlayerRecord::AddStarEarnedStage,
         PlayerRecord::IsStarEarnedStage},
        {"UNLOCKED_SKIN_LIST", PlayerRecord::AddUnlockSkin, PlayerRecord::IsUnlockedSkin},
        {"UNLOCKED_FONT_SKIN_LIST", PlayerRecord::AddUnlockFontSkin,
         PlayerRecord::IsUnlockedFontSkin},
        {"UNLOCKED_DECAL_LIST", PlayerRecord::AddUnlockDecal, PlayerRecord::IsUnlockedDecal},
        {"ACQUIRED_FREE_COIN_LIST", PlayerRecord::AddAcquiredFreeCoin,
         PlayerRecord::IsAcquiredFreeCoin},
        {"ACQUIRED_REWARD_COIN_LIST", PlayerRecord::AddAcquiredRewardCoin,
         PlayerRecord::IsAcquiredRewardCoin},
    };
    for (auto& op : ops) {
        SCOPED_TRACE(op.key);
        // The rows share one record and all use id 7, so this also catches an add that leaked into
        // the list of a later row.
        EXPECT_FALSE(op.is(7));
        EXPECT_TRUE(op.add(7));
        EXPECT_TRUE(op.is(7));
        EXPECT_EQ(Store().GetString(op.key), R"({"value":[7]})");
        // Taken after the first add, because clearing a stage can pay coins and earning a star
        // raises the balance; a repeated add must do neither again.
        int coin = PlayerRecord::Coin(), star = PlayerRecord::Star();
        // The key is foreign to the record and only serves as a probe: any save would flush it and
        // leave the store clean.
        Store().SetInt("SENTINEL", 1);  // pending until somebody saves
        EXPECT_FALSE(op.add(7));
        EXPECT_TRUE(Store().Dirty()) << "a repeated add must not save";
        EXPECT_EQ(PlayerRecord::Coin(), coin);
        EXPECT_EQ(PlayerRecord::Star(), star);
        Store().Save();
    }
}

TEST_F(RecordFixture, BalanceSettersRememberTheUnshownChange) {
    PlayerRecord::SetCoin(120);
    EXPECT_EQ(PlayerRecord::PrevAddCoin, 120);
    PlayerRecord::SetCoin(20);
    // The latest change replaces the one before: 20 - 120 = -100, where a running sum would give
    // 20.
    EXPECT_EQ(PlayerRecord::PrevAddCoin, -100);
    EXPECT_EQ(Store().GetInt("COIN"), 20);

    PlayerRecord::SetStar(10);
    EXPECT_EQ(PlayerRecord::PrevAddStar, 10);
    // PrevAddStar still holds 10 from SetStar, so the 1 expected next tells replacing from adding,
    // while the balance itself goes from 10 to 11.
    EXPECT_TRUE(PlayerRecord::AddStarEarnedStage(4));
    EXPECT_EQ(PlayerRecord::PrevAddStar, 1) << "set to 1, not increased";
    EXPECT_EQ(PlayerRecord::Star(), 11);
    EXPECT_EQ(Store().GetInt("STAR"), 11);
}

TEST_F(RecordFixture, CountersAreIndependentAndTheLogDataListIsReused) {
    PlayerRecord::SetTotalStartCount(3);
    PlayerRecord::SetTotalClearCount(2);
    PlayerRecord::SetTotalRetryCount(1);
    PlayerRecord::SetTotalStartCount(4);
    EXPECT_EQ(PlayerRecord::TotalClearCount(), 2);
    EXPECT_EQ(PlayerRecord::TotalSkipCount(), 0);

    // GetLogData refills one shared list on every call. The entry appended through the first
    // reference is gone after the second call, so a caller must finish with the list before asking
    // for it again.
    auto& first = PlayerRecord::GetLogData();
    first.emplace_back("stage_id", "1_5");
    auto& second = PlayerRecord::GetLogData();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second, (PlayerRecord::LogData{{"total_start", "4"},
                                             {"total_clear", "2"},
                                             {"total_retry", "1"},
                                             {"total_skip", "0"}}));
}

TEST_F(RecordFixture, CurrentRetryCountLivesOnlyForTheRun) {
    PlayerRecord::Initialize();
    PlayerRecord::CurrentRetryCount = 2;
    // This saves while CurrentRetryCount is 2, so a stored copy of it would have been written
    // here.
    PlayerRecord::SetTotalRetryCount(2);
    Reopen();
    PlayerRecord::Initialize();
    EXPECT_EQ(PlayerRecord::CurrentRetryCount, 0);
    EXPECT_EQ(PlayerRecord::TotalRetryCount(), 2);
    EXPECT_FALSE(Store().HasKey("CURRENT_RETRY_COUNT"));
}

TEST_F(RecordFixture, BalancesAndCountersSaturateInsteadOfWrapping) {
    // Without a current version the load would recount the stars from the absent star list, and
    // the INT_MAX planted below would be lost.
    Store().SetInt("SAVE_VERSION", PlayerRecord::SAVE_VERSION);
    Store().SetInt("COIN", INT_MAX - 5);
    Store().SetInt("STAR", INT_MAX);
    Store().SetString("CLEAR_STAGE_LIST", R"({"value":[0,1]})");
    EXPECT_TRUE(PlayerRecord::AddClearStage(2));  // one bingo line
    EXPECT_EQ(PlayerRecord::Coin(), INT_MAX);
    // The remembered change is the full line reward of 10, although only 5 of it fitted below
    // INT_MAX.
    EXPECT_EQ(PlayerRecord::PrevAddCoin, test::BINGO_LINE);
    EXPECT_TRUE(PlayerRecord::AddStarEarnedStage(0));
    EXPECT_EQ(PlayerRecord::Star(), INT_MAX);

    PlayerRecord::SetCoin(INT_MIN);
    EXPECT_EQ(PlayerRecord::PrevAddCoin, INT_MIN) << "the change of -4294967295 saturates";
    PlayerRecord::SetTotalStartCount(PlayerRecord::SaturatingAdd(INT_MAX, 1));
    EXPECT_EQ(PlayerRecord::TotalStartCount(), INT_MAX);
    EXPECT_EQ(PlayerRecord::SaturatingAdd(INT_MIN, -1), INT_MIN);

    // The last stage ids: their block runs past the int range and must not wrap.
    EXPECT_TRUE(PlayerRecord::AddClearStage(INT_MAX));
    // 2147483647 / 9 gives block 238609294, which starts at id 2147483646. INT_MAX is therefore
    // its second cell, and its ninth would be 2147483654, past the int range. One cleared cell
    // makes no line, hence 0.
    EXPECT_EQ(PlayerRecord::CurrentBingoNum(), 0);
    EXPECT_TRUE(PlayerRecord::IsClearedStage(INT_MAX));
}

TEST_F(RecordFixture, ASaveBeforeTheLoadNeverWritesDefaultsOverStoredProgress) {
    Store().SetInt("COIN", 300);
    Store().SetString("CLEAR_STAGE_LIST", R"({"value":[0,1]})");
    Store().Save();
    // Nothing has loaded the record yet. Writing its fields as they stand would replace the 300
    // coins with 0 and the cleared stages with an empty list.
    PlayerRecord::Save();
    EXPECT_EQ(Store().GetInt("COIN"), 300);
    EXPECT_EQ(Store().GetString("CLEAR_STAGE_LIST"), R"({"value":[0,1]})");
}

// A stage the play scene plays without a catalogue entry (−1) or an id past the catalogue
// is never recorded: it would count as cleared and route the player to the wrong block.
TEST_F(RecordFixture, IdsOutsideTheirRangeAreRefusedWithALogLineAndChangeNothing) {
    struct Case {
        const char* name;
        bool (*add)(int);
        int id;
    };
    // With nine stages to a block the valid ids are 0 to 26 and the valid passages 1 and 2, so 27
    // and 3 are the first values refused at the upper end.
    const int stages = 27;  // three blocks: passages 1 and 2
    const Case cases[] = {
        {"the play scene's own stage", PlayerRecord::AddClearStage, -1},
        {"a stage past the catalogue", PlayerRecord::AddClearStage, stages},
        {"a star of no stage", PlayerRecord::AddStarEarnedStage, -1},
        {"a star past the catalogue", PlayerRecord::AddStarEarnedStage, stages},
        {"a negative skin", PlayerRecord::AddUnlockSkin, -1},
        {"a negative font skin", PlayerRecord::AddUnlockFontSkin, -3},
        {"a negative decal", PlayerRecord::AddUnlockDecal, INT_MIN},
        {"passage 0 (block 0 has no way in)", PlayerRecord::AddAcquiredFreeCoin, 0},
        {"a passage past the last block", PlayerRecord::AddAcquiredFreeCoin, 3},
        {"a negative passage", PlayerRecord::AddAcquiredRewardCoin, -1},
    };
    PlayerRecord::SetStageCount(stages);
    Store().SetString("CLEAR_STAGE_LIST", R"({"value":[0,1]})");
    Store().Save();
    ASSERT_TRUE(PlayerRecord::AddClearStage(2));  // a bingo: the current clear state is set
    const auto lists = PlayerRecord::Lists();
    const int coin = PlayerRecord::Coin(), star = PlayerRecord::Star();
    const int prevCoin = PlayerRecord::PrevAddCoin, prevStar = PlayerRecord::PrevAddStar;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetInt("SENTINEL", 1);  // pending until somebody saves
        // A new capture for each row keeps the error lines of earlier rows out of the count, which
        // matters because several rows share an id.
        wh::LogCapture log;
        EXPECT_FALSE(c.add(c.id));
        EXPECT_EQ(log.Count(wh::LogLevel::Error, std::to_string(c.id)), 1);
        EXPECT_TRUE(Store().Dirty()) << "nothing was saved";
        EXPECT_EQ(PlayerRecord::Lists(), lists);
        EXPECT_EQ(PlayerRecord::Coin(), coin);
        EXPECT_EQ(PlayerRecord::Star(), star);
        EXPECT_EQ(PlayerRecord::PrevAddCoin, prevCoin);
        EXPECT_EQ(PlayerRecord::PrevAddStar, prevStar);
        EXPECT_EQ(PlayerRecord::CurrentBingoNum(), 1) << "the current clear state stays";
        EXPECT_TRUE(PlayerRecord::CurrentUnlockFlag());
    }
    // The last ids inside the catalogue are recorded.
    EXPECT_TRUE(PlayerRecord::AddClearStage(stages - 1));
    EXPECT_TRUE(PlayerRecord::AddAcquiredFreeCoin(2));
}

TEST_F(RecordFixture, WithoutACatalogueOnlyNegativeStageIdsAreRefused) {
    EXPECT_FALSE(PlayerRecord::AddClearStage(-1));
    EXPECT_FALSE(PlayerRecord::AddStarEarnedStage(-9));
    EXPECT_TRUE(PlayerRecord::AddClearStage(1000));
    EXPECT_EQ(PlayerRecord::GetClearedList(), (std::vector<int>{1000}));
}

TEST_F(RecordFixture, TheProgressModuleTellsTheRecordHowManyStagesThereAre) {
    // The fixture puts only settings.json into the content directory, so the catalogue has to be
    // there before Register runs.
    std::filesystem::copy_file(std::filesystem::path(WORDHOOK_SOURCE_DIR) / "content/stages.json",
                               dir_ / "content/stages.json");
    ASSERT_EQ(ProgressModule::Register(*rt_), 0);
    wh::ContentErrors errors;
    // The count is read from the same catalogue instead of being written here, so the case holds
    // when stages are added. Ids start at 0, which makes the count itself the first id refused.
    const int stages = StageListData::Load((dir_ / "content").string(), errors)->StageCount();
    ASSERT_GT(stages, 0);
    EXPECT_FALSE(PlayerRecord::AddClearStage(stages));
    EXPECT_TRUE(PlayerRecord::AddClearStage(stages - 1));
}
