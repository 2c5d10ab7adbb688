#pragma once
// The stage catalogue: ordered blocks of nine stages, each with its theme word, the id of
// its hook template and optionally the id of its star template. Read-only at run time.
#include "base/DataRecord.h"

#include <functional>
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
    std::string starTemplate;  ///< id of the star template, empty for no star (authored as
                               ///< absent, null or "")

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
    /// checked against the files of content/hooks and content/stars once those exist. A
    /// theme's characters that get no panel are a warning; a theme without any is an error.
    static std::shared_ptr<StageListData> Load(const std::string& contentDir,
                                               wh::ContentErrors& errors);
    /// stages.json of `contentDir` for this run, read once (wh::ContentCache); its errors and
    /// warnings are added to `errors` on every call.
    static std::shared_ptr<StageListData> Cached(const std::string& contentDir,
                                                 wh::ContentErrors* errors = nullptr);
    /// Cached for loaders after the content check: the problems of the reading go to the log.
    static std::shared_ptr<StageListData> CachedLogged(const std::string& contentDir);

    /// Which upper-cased theme characters have a letter template and so get a panel.
    using LetterRule = std::function<bool(char32_t)>;
    /// Sets the rule the theme check uses (the play module's letter font); nullptr goes back
    /// to the default, any Unicode letter. Set before the catalogue is read.
    static void SetLetterRule(LetterRule rule);
};

}  // namespace wordhook
