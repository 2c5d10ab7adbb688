#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

#include <set>

using namespace wordhook;

namespace {
StageListData TwoBlocks() {
    StageListData list;
    list.stageBlocks.resize(2);
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 9; ++c)
            list.stageBlocks[size_t(b)].GetStageData(c)->theme = "S" + std::to_string(b * 9 + c);
    return list;
}
}  // namespace

TEST(StageListData, StageIdsNameBlockAndCell) {
    StageListData list = TwoBlocks();
    const std::pair<int, const char*> found[] = {{0, "S0"}, {8, "S8"}, {13, "S13"}, {17, "S17"}};
    for (auto [id, theme] : found) {
        const StageData* d = list.GetStageData(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(d->theme, theme);
    }
    EXPECT_EQ(list.GetStageData(13), &list.stageBlocks[1].stage5);
    for (int id : {-1, -8}) EXPECT_EQ(list.GetStageData(id), nullptr) << id;

    wh::LogCapture log;
    for (int id : {18, -9, 1000}) EXPECT_EQ(list.GetStageData(id), nullptr) << id;
    EXPECT_EQ(log.Count(wh::LogLevel::Error, "no stage"), 3)
        << "out of the catalogue: an error line, not a crash";
}

TEST(StageListData, BlockCellsOutsideTheGridGiveNone) {
    StageBlock b;
    EXPECT_EQ(b.GetStageData(0), &b.stage1);
    EXPECT_EQ(b.GetStageData(8), &b.stage9);
    EXPECT_EQ(b.GetStageData(9), nullptr);
    EXPECT_EQ(b.GetStageData(-1), nullptr);
    EXPECT_TRUE(b.stage4.theme.empty() && b.stage4.hookTemplate.empty() &&
                b.stage4.starTemplate.empty());
}

TEST(StageListData, SwapExchangesAllThreeFields) {
    StageData a{"CAT", "hook_peg", "star_low"}, b{"FISH", "hook_bar", ""};
    a.Swap(b);
    EXPECT_EQ(a.theme, "FISH");
    EXPECT_EQ(a.hookTemplate, "hook_bar");
    EXPECT_EQ(a.starTemplate, "");
    EXPECT_EQ(b.starTemplate, "star_low");
    b.Swap(b);
    EXPECT_EQ(b.theme, "CAT");
    EXPECT_EQ(b.hookTemplate, "hook_peg");
    EXPECT_EQ(b.starTemplate, "star_low");
}

// Themes of three to nine letters, none used twice (stored records name stages by position,
// so the first block's words open the catalogue as they always did); the first block's words
// are the shortest. How hard a stage is comes from its structure as much as from its word.
TEST(StageListData, OurCatalogueLoadsInAuthoredOrderWithShortWordsFirstAndNoRepeats) {
    wh::ContentErrors errors;
    auto list = StageListData::Load(WORDHOOK_SOURCE_DIR "/content", errors);
    ASSERT_TRUE(errors.Empty()) << errors.List()[0].Text();
    ASSERT_GE(list->stageBlocks.size(), 3u);
    EXPECT_EQ(list->GetStageData(0)->theme, "CAT");
    std::set<std::string> themes;
    size_t firstBlockLongest = 0;
    for (size_t b = 0; b < list->stageBlocks.size(); ++b)
        for (int c = 0; c < 9; ++c) {
            const StageData* d = list->stageBlocks[b].GetStageData(c);
            EXPECT_GE(d->theme.size(), 3u);
            EXPECT_LE(d->theme.size(), 9u);
            EXPECT_TRUE(themes.insert(d->theme).second) << d->theme << " is used twice";
            if (b == 0) firstBlockLongest = std::max(firstBlockLongest, d->theme.size());
            if (b > 0) EXPECT_GT(d->theme.size(), firstBlockLongest) << d->theme;
            EXPECT_EQ(d->hookTemplate.rfind("hook_", 0), 0u);
        }
    EXPECT_FALSE(list->currentStageData.theme.empty());
}

// At least sixteen structures, and every block brings one that no earlier block used.
TEST(StageListData, OurCatalogueStandsOnSixteenStructuresAndEachBlockBringsANewOne) {
    wh::ContentErrors errors;
    auto list = StageListData::Load(WORDHOOK_SOURCE_DIR "/content", errors);
    ASSERT_TRUE(errors.Empty()) << errors.List()[0].Text();
    std::set<std::string> seen;
    for (size_t b = 0; b < list->stageBlocks.size(); ++b) {
        std::set<std::string> block;
        for (int c = 0; c < 9; ++c)
            block.insert(list->stageBlocks[b].GetStageData(c)->hookTemplate);
        bool fresh = false;
        for (const std::string& h : block) fresh = seen.insert(h).second || fresh;
        EXPECT_TRUE(fresh) << "block " << b + 1 << " brings no new structure";
    }
    EXPECT_GE(seen.size(), 16u);
}
