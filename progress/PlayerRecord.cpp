#include "progress/PlayerRecord.h"

#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/CoinValueSetting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace wordhook {
namespace {
using json = nlohmann::json;
constexpr int64_t INT_MIN_ = std::numeric_limits<int>::min();
constexpr int64_t INT_MAX_ = std::numeric_limits<int>::max();

const char* const INT_KEYS[] = {"TOTAL_START_COUNT",
                                "TOTAL_CLEAR_COUNT",
                                "TOTAL_RETRY_COUNT",
                                "TOTAL_SKIP_COUNT",
                                "UNLOCKED_BLOCK",
                                "COIN",
                                "STAR"};
const char* const LIST_KEYS[] = {"CLEAR_STAGE_LIST",         "STAR_EARNED_STAGE_LIST",
                                 "UNLOCKED_SKIN_LIST",       "UNLOCKED_FONT_SKIN_LIST",
                                 "UNLOCKED_DECAL_LIST",      "ACQUIRED_FREE_COIN_LIST",
                                 "ACQUIRED_REWARD_COIN_LIST"};

// Keeps an unusable stored value under KEY_CORRUPT (or KEY_CORRUPT_2, … when an earlier,
// different one is already kept there), so no save destroys what the player had. It goes
// out with the next flush, in the same transaction as anything that overwrites the key.
void KeepCorrupt(const std::string& key, const wh::PrefValue& value, const char* why) {
    auto& store = wh::Prefs::Store();
    std::string target = key + "_CORRUPT";
    for (int n = 2; store.HasKey(target) && store.Get(target) != value; ++n)
        target = key + "_CORRUPT_" + std::to_string(n);
    if (!store.HasKey(target)) {
        if (auto* i = std::get_if<int64_t>(&value))
            store.SetInt(target, *i);
        else
            store.SetString(target, std::get<std::string>(value));
    }
    wh::Log::Error("player record: the stored \"{}\" {}; it reads as empty and is kept as \"{}\"",
                   key, why, target);
}

// An integer key: absent reads 0; a text or a number outside the int range reads as absent.
int ReadInt(const char* key) {
    auto& store = wh::Prefs::Store();
    auto v = store.Get(key);
    if (!v) return 0;
    if (auto* i = std::get_if<int64_t>(&*v)) {
        if (*i >= INT_MIN_ && *i <= INT_MAX_) return int(*i);
        KeepCorrupt(key, *v, "is outside the 32-bit range");
        return 0;
    }
    KeepCorrupt(key, *v, "holds a text where a number belongs");
    return 0;
}

// Parses {"value":[ints]}; false for any other shape.
bool ParseList(const std::string& text, std::vector<int>& out) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.size() != 1 || !j.contains("value") ||
        !j["value"].is_array())
        return false;
    std::unordered_set<int> seen;
    for (auto& e : j["value"]) {
        if (!e.is_number_integer()) return false;
        if (e.is_number_unsigned() ? e.get<uint64_t>() > uint64_t(INT_MAX_)
                                   : (e.get<int64_t>() < INT_MIN_ || e.get<int64_t>() > INT_MAX_))
            return false;
        int id = e.get<int>();
        if (seen.insert(id).second) out.push_back(id);
    }
    return true;
}

int Saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN_, INT_MAX_));
}
}  // namespace

// ------------------------------------------------------------------ SerializeableIntList

PlayerRecord::SerializeableIntList PlayerRecord::SerializeableIntList::GetFromStore(
    const std::string& key) {
    SerializeableIntList list;
    auto v = wh::Prefs::Store().Get(key);
    if (!v) return list;
    auto* text = std::get_if<std::string>(&*v);
    if (!text) {
        KeepCorrupt(key, *v, "holds a number where a list belongs");
        return list;
    }
    if (text->empty()) return list;
    if (!ParseList(*text, list.value)) {
        list.value.clear();
        KeepCorrupt(key, *v, "is not a list of the form {\"value\":[…]}");
    }
    return list;
}

void PlayerRecord::SerializeableIntList::SetToStore(const std::string& key) const {
    wh::Prefs::Store().SetString(key, ToJson());
}

std::string PlayerRecord::SerializeableIntList::ToJson() const {
    return json{{"value", value}}.dump();
}

bool PlayerRecord::SerializeableIntList::Contains(int id) const {
    return std::find(value.begin(), value.end(), id) != value.end();
}

// ------------------------------------------------------------------ load and save

void PlayerRecord::Initialize() {
    if (isInitialized) return;
    int* ints[] = {&totalStartCount,
                   &totalClearCount,
                   &totalRetryCount,
                   &totalSkipCount,
                   &unlockedBlock,
                   &coin,
                   &star};
    for (size_t i = 0; i < std::size(INT_KEYS); ++i) *ints[i] = ReadInt(INT_KEYS[i]);
    SerializeableIntList* lists[] = {
        &clearStageList,    &starEarnedStageList,  &unlockedSkinList,      &unlockedFontSkinList,
        &unlockedDecalList, &acquiredFreeCoinList, &acquiredRewardCoinList};
    for (size_t i = 0; i < std::size(LIST_KEYS); ++i)
        *lists[i] = SerializeableIntList::GetFromStore(LIST_KEYS[i]);
    CurrentRetryCount = 0;
    saveVersion = ReadInt("SAVE_VERSION");
    // Older formats kept a star balance that could drift from the stars actually earned.
    if (saveVersion <= 10102) star = int(starEarnedStageList.value.size());
    isInitialized = true;
}

void PlayerRecord::Save() {
    Initialize();  // a save before the load would write zeros over the stored progress
    auto& store = wh::Prefs::Store();
    const int ints[] = {totalStartCount,
                        totalClearCount,
                        totalRetryCount,
                        totalSkipCount,
                        unlockedBlock,
                        coin,
                        star};
    for (size_t i = 0; i < std::size(INT_KEYS); ++i) store.SetInt(INT_KEYS[i], ints[i]);
    const SerializeableIntList* lists[] = {
        &clearStageList,    &starEarnedStageList,  &unlockedSkinList,      &unlockedFontSkinList,
        &unlockedDecalList, &acquiredFreeCoinList, &acquiredRewardCoinList};
    for (size_t i = 0; i < std::size(LIST_KEYS); ++i) lists[i]->SetToStore(LIST_KEYS[i]);
    store.SetInt("SAVE_VERSION", SAVE_VERSION);
    store.Save();
}

int PlayerRecord::SaveVersion() {
    Initialize();
    return saveVersion;
}

void PlayerRecord::Unload() {
    saveVersion = totalStartCount = totalClearCount = totalRetryCount = totalSkipCount = 0;
    unlockedBlock = coin = star = 0;
    for (auto* l : {&clearStageList, &starEarnedStageList, &unlockedSkinList, &unlockedFontSkinList,
                    &unlockedDecalList, &acquiredFreeCoinList, &acquiredRewardCoinList})
        l->value.clear();
    PrevAddCoin = PrevAddStar = CurrentRetryCount = 0;
    ResetBingoFlag();
    _logDataList.clear();
    isInitialized = false;
}

int PlayerRecord::SaturatingAdd(int a, int64_t b) {
    return Saturate(int64_t(a) + b);
}

// ------------------------------------------------------------------ counters and balances

#define WORDHOOK_COUNTER(Name, field)     \
    int PlayerRecord::Name() {            \
        Initialize();                     \
        return field;                     \
    }                                     \
    void PlayerRecord::Set##Name(int v) { \
        Initialize();                     \
        field = v;                        \
        Save();                           \
    }
WORDHOOK_COUNTER(TotalStartCount, totalStartCount)
WORDHOOK_COUNTER(TotalClearCount, totalClearCount)
WORDHOOK_COUNTER(TotalRetryCount, totalRetryCount)
WORDHOOK_COUNTER(TotalSkipCount, totalSkipCount)
#undef WORDHOOK_COUNTER

int PlayerRecord::UnlockedBlock() {
    Initialize();
    return unlockedBlock;
}

void PlayerRecord::SetUnlockedBlock(int v) {
    Initialize();
    unlockedBlock = v;
    // Inside a clear the one save at its end writes the stage, the unlock and the coins
    // together, so a killed process never keeps the stage without its reward.
    if (!evaluatingClear) Save();
}

int PlayerRecord::Coin() {
    Initialize();
    return coin;
}

void PlayerRecord::SetCoin(int v) {
    Initialize();
    int old = coin;
    coin = v;
    PrevAddCoin = Saturate(int64_t(v) - old);
    Save();
}

int PlayerRecord::Star() {
    Initialize();
    return star;
}

void PlayerRecord::SetStar(int v) {
    Initialize();
    int old = star;
    star = v;
    PrevAddStar = Saturate(int64_t(v) - old);
    Save();
}

// ------------------------------------------------------------------ id lists

bool PlayerRecord::IsIn(const SerializeableIntList& list, int id) {
    Initialize();
    return list.Contains(id);
}

bool PlayerRecord::AddTo(SerializeableIntList& list, int id) {
    Initialize();
    if (list.Contains(id)) return false;
    list.value.push_back(id);
    Save();
    return true;
}

bool PlayerRecord::AddClearStage(int stageId) {
    Initialize();
    ResetBingoFlag();
    if (clearStageList.Contains(stageId)) return false;
    clearStageList.value.push_back(stageId);
    evaluatingClear = true;
    int reward = EvaluateClear(stageId);
    evaluatingClear = false;
    coin = SaturatingAdd(coin, reward);
    PrevAddCoin = reward;
    Save();
    return true;
}

bool PlayerRecord::IsClearedStage(int stageId) {
    return IsIn(clearStageList, stageId);
}

bool PlayerRecord::AddStarEarnedStage(int stageId) {
    Initialize();
    if (starEarnedStageList.Contains(stageId)) return false;
    starEarnedStageList.value.push_back(stageId);
    star = SaturatingAdd(star, 1);
    PrevAddStar = 1;
    Save();
    return true;
}

bool PlayerRecord::IsStarEarnedStage(int stageId) {
    return IsIn(starEarnedStageList, stageId);
}
bool PlayerRecord::AddUnlockSkin(int skinId) {
    return AddTo(unlockedSkinList, skinId);
}
bool PlayerRecord::IsUnlockedSkin(int skinId) {
    return IsIn(unlockedSkinList, skinId);
}
bool PlayerRecord::AddUnlockFontSkin(int id) {
    return AddTo(unlockedFontSkinList, id);
}
bool PlayerRecord::IsUnlockedFontSkin(int id) {
    return IsIn(unlockedFontSkinList, id);
}
bool PlayerRecord::AddUnlockDecal(int decalId) {
    return AddTo(unlockedDecalList, decalId);
}
bool PlayerRecord::IsUnlockedDecal(int decalId) {
    return IsIn(unlockedDecalList, decalId);
}
bool PlayerRecord::AddAcquiredFreeCoin(int passageId) {
    return AddTo(acquiredFreeCoinList, passageId);
}
bool PlayerRecord::IsAcquiredFreeCoin(int passageId) {
    return IsIn(acquiredFreeCoinList, passageId);
}
bool PlayerRecord::AddAcquiredRewardCoin(int passageId) {
    return AddTo(acquiredRewardCoinList, passageId);
}
bool PlayerRecord::IsAcquiredRewardCoin(int passageId) {
    return IsIn(acquiredRewardCoinList, passageId);
}

std::vector<std::pair<std::string, std::vector<int>>> PlayerRecord::Lists() {
    Initialize();
    return {{"clearStageList", clearStageList.value},
            {"starEarnedStageList", starEarnedStageList.value},
            {"unlockedSkinList", unlockedSkinList.value},
            {"unlockedFontSkinList", unlockedFontSkinList.value},
            {"unlockedDecalList", unlockedDecalList.value},
            {"acquiredFreeCoinList", acquiredFreeCoinList.value},
            {"acquiredRewardCoinList", acquiredRewardCoinList.value}};
}

int PlayerRecord::GetClearedCount() {
    Initialize();
    return int(clearStageList.value.size());
}

std::vector<int> PlayerRecord::GetClearedList() {
    Initialize();
    return clearStageList.value;
}

// ------------------------------------------------------------------ analytics parameters

PlayerRecord::LogData& PlayerRecord::GetLogData() {
    _logDataList.clear();
    _logDataList.emplace_back("total_start", std::to_string(totalStartCount));
    _logDataList.emplace_back("total_clear", std::to_string(totalClearCount));
    _logDataList.emplace_back("total_retry", std::to_string(totalRetryCount));
    _logDataList.emplace_back("total_skip", std::to_string(totalSkipCount));
    return _logDataList;
}

}  // namespace wordhook
