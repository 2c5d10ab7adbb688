/*
 * Checks how a stage id finds its cell in the catalogue, what ids and cells out of range give, and
 * how two stage entries exchange their contents. The lists are built in memory, so no content file
 * is needed.
 */
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

using namespace wordhook;

namespace {
// Two full blocks whose themes spell their own ids, so a lookup that lands on the wrong cell shows
// by name: block 1, cell 4 holds S13.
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
    // 13 is 1 * 9 + 4, the fifth cell of the second block. Comparing addresses shows that the
    // lookup points into the list and not at a copy, so the pointer is good only while the list
    // lives.
    EXPECT_EQ(list.GetStageData(13), &list.stageBlocks[1].stage5);
    // Integer division cuts toward zero, so -1 / 9 and -8 / 9 both give block 0 with a negative
    // cell; -9, tried below, is the first id to give block -1.
    for (int id : {-1, -8}) EXPECT_EQ(list.GetStageData(id), nullptr) << id;

    wh::LogCapture log;
    for (int id : {18, -9, 1000}) EXPECT_EQ(list.GetStageData(id), nullptr) << id;
    EXPECT_EQ(log.Count(wh::LogLevel::Error, "no stage"), 3)
        << "out of the catalogue: an error line, not a crash";
}

TEST(StageListData, BlockCellsOutsideTheGridGiveNone) {
    // Cells count from 0 while the members count from 1, so cell 8 is stage9 and 9 is the first
    // cell outside.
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
    // Swapping an entry with itself must leave it whole; b holds the CAT values since the first
    // swap.
    b.Swap(b);
    EXPECT_EQ(b.theme, "CAT");
    EXPECT_EQ(b.hookTemplate, "hook_peg");
    EXPECT_EQ(b.starTemplate, "star_low");
}
