// The shipped stage catalogue (label content): it loads clean, in authored order, easier
// words first.
#include "engine/core/JsonReader.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wordhook;

namespace {

TEST(StageListData, OurCatalogueLoadsInAuthoredOrderWithEasierWordsFirst) {
    wh::ContentErrors errors;
    auto list = StageListData::Load(WORDHOOK_SOURCE_DIR "/content", errors);
    ASSERT_TRUE(errors.Empty()) << errors.List()[0].Text();
    ASSERT_GE(list->stageBlocks.size(), 3u);
    EXPECT_EQ(list->GetStageData(0)->theme, "CAT");
    size_t previous = 0;
    for (auto& block : list->stageBlocks)
        for (int c = 0; c < 9; ++c) {
            const StageData* d = block.GetStageData(c);
            EXPECT_GE(d->theme.size(), 3u);
            EXPECT_LE(d->theme.size(), 9u);
            EXPECT_GE(d->theme.size(), previous) << d->theme;
            previous = std::max(previous, d->theme.size());
            EXPECT_EQ(d->hookTemplate.rfind("hook_", 0), 0u);
        }
    EXPECT_FALSE(list->currentStageData.theme.empty());
}

}  // namespace
