// The shipped stage catalogue (label content): it loads clean, in authored order, its themes
// unique and the first block's the shortest, on sixteen structures or more.
#include "engine/core/JsonReader.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace wordhook;

namespace {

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

}  // namespace
