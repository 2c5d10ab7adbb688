#pragma once
// The stage catalogue: ordered blocks of nine stages, each with its theme word, the id of
// its hook template and optionally the id of its star template. Read-only at run time.
#include "base/DataRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace wh {
class ContentErrors;
}

namespace wordhook {

struct StageData {
    std::string theme;         ///< the theme word, as authored
    std::string hookTemplate;  ///< id of the hook template ("hook_peg")
    std::string starTemplate;  ///< id of the star template, empty for no star

    /// Exchanges theme, hook template and star template with `other`.
    void Swap(StageData& other);
};

struct StageBlock {
    StageData stage1, stage2, stage3, stage4, stage5, stage6, stage7, stage8, stage9;

    /// Cell 0–8 gives stage1–stage9; any other id gives nullptr.
    const StageData* GetStageData(int id) const;
    StageData* GetStageData(int id);
};

struct StageListData : DataRecord {
    std::vector<StageBlock> stageBlocks;
    StageData currentStageData;  ///< played when the play scene has no stage id

    /// The stage with global id block × 9 + cell; nullptr for ids −1…−8, and nullptr with an
    /// error line for an id outside the catalogue.
    const StageData* GetStageData(int stageId) const;
    int StageCount() const { return int(stageBlocks.size()) * 9; }

    /// Reads `contentDir`/stages.json; every problem goes to `errors`. Template ids are
    /// checked against content/hooks and content/stars once those exist.
    static std::shared_ptr<StageListData> Load(const std::string& contentDir,
                                               wh::ContentErrors& errors);
};

}  // namespace wordhook
