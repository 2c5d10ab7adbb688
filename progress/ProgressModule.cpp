/*
 * Connects the progress data to the settings loader, the content check, the resource registry and
 * the driver. RegisterContent installs a parser and a validator as callbacks, while Register reads
 * the catalogue itself and passes its stage count to PlayerRecord. Both the validator and the
 * resource go through the StageListData cache, and the state section reads PlayerRecord's static
 * state each time it is asked.
 */
#include "progress/ProgressModule.h"

#include "base/SettingManager.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "progress/CoinValueSetting.h"
#include "progress/PlayerRecord.h"
#include "progress/StageListData.h"

#include <nlohmann/json.hpp>

namespace wordhook {
namespace ProgressModule {
namespace {
using json = nlohmann::json;

// A bad field only clears `ok`, so the remaining fields are still read in the same pass; a single
// failure then makes the result nullptr instead of a half-filled record.
std::shared_ptr<const DataRecord> ParseCoinValueSetting(const wh::JsonNode& rec) {
    auto s = std::make_shared<CoinValueSetting>();
    bool ok = true;
    auto amount = [&](const char* name, int& out) {
        if (auto v = rec.Int(name, 0))
            out = int(*v);
        else
            ok = false;
    };
    amount("bingoLine", s->bingoLine);
    amount("completeLevel", s->completeLevel);
    amount("stageSelectFreeButton", s->stageSelectFreeButton);
    amount("skinSelectDialog", s->skinSelectDialog);
    wh::JsonNode reward = rec.Array("stageSelectRewardButton");
    if (!reward.Valid()) {
        ok = false;
    } else if (reward.Size() == 0) {
        // With an empty table RewardCoinsOfPassage would pay 0 for every passage.
        reward.Error("empty stageSelectRewardButton: every passage needs a reward amount");
        ok = false;
    }
    for (size_t i = 0; i < reward.Size(); ++i) {
        // Leaving out a bad amount moves the later ones down a passage, which does no harm because
        // the whole record is then dropped.
        if (auto v = reward.At(i).AsInt(0))
            s->stageSelectRewardButton.push_back(int(*v));
        else
            ok = false;
    }
    return ok ? s : nullptr;
}

// The count includes blocks whose stages had errors, since Load keeps those; entries that are not
// objects are left out.
std::string CheckStages(const std::string& contentDir, wh::ContentErrors& errors) {
    auto stages = StageListData::Cached(contentDir, &errors);
    return std::to_string(stages->stageBlocks.size()) + " blocks of stages";
}

json RecordState() {
    json r = json::object();
    r["isInitialized"] = PlayerRecord::IsInitialized();
    // The getters below load the record on first use, so stopping here keeps a mere state query
    // from loading it.
    if (!PlayerRecord::IsInitialized()) return r;
    r["saveVersion"] = PlayerRecord::SaveVersion();
    r["totalStartCount"] = PlayerRecord::TotalStartCount();
    r["totalClearCount"] = PlayerRecord::TotalClearCount();
    r["totalRetryCount"] = PlayerRecord::TotalRetryCount();
    r["totalSkipCount"] = PlayerRecord::TotalSkipCount();
    r["unlockedBlock"] = PlayerRecord::UnlockedBlock();
    r["coin"] = PlayerRecord::Coin();
    r["star"] = PlayerRecord::Star();
    for (auto& [name, ids] : PlayerRecord::Lists()) r[name] = ids;
    r["PrevAddCoin"] = PlayerRecord::PrevAddCoin;
    r["PrevAddStar"] = PlayerRecord::PrevAddStar;
    r["CurrentRetryCount"] = PlayerRecord::CurrentRetryCount;
    // The two iterators come from separate range objects, which works because a range holds
    // nothing and both iterators index the same static list.
    std::vector<int> ids(PlayerRecord::CurrentBingoIds().begin(),
                         PlayerRecord::CurrentBingoIds().end());
    r["currentBingoNum"] = PlayerRecord::CurrentBingoNum();
    r["currentBingoIds"] = ids;
    r["currentUnlockFlag"] = PlayerRecord::CurrentUnlockFlag();
    return r;
}
}  // namespace

void RegisterContent() {
    SettingManager::RegisterRecordType("CoinValueSetting", ParseCoinValueSetting);
    wh::AddContentValidator("stages", CheckStages);
}

// The catalogue is read during this call for its stage count, so a custom letter rule has to be
// set earlier. The loader keeps its own copy of the directory because it can run after this
// function returns.
int Register(wh::Runtime& rt) {
    std::string dir = rt.Config().contentDir;
    rt.RegisterResource<StageListData>("StageListData",
                                       [dir]() { return StageListData::CachedLogged(dir); });
    // The record refuses stage ids past the catalogue (the content check has passed).
    PlayerRecord::SetStageCount(StageListData::CachedLogged(dir)->StageCount());
    wh::Driver::AddStateSection("record", RecordState);
    return 0;
}

}  // namespace ProgressModule
}  // namespace wordhook
