/*
 * Keeps the player's counters, balances and id lists in memory, loaded from the preference store
 * on first use and written back whole by Save. Accessors and changing methods call Initialize
 * before touching the fields, so callers need no load step. Loading checks every value: one that
 * cannot be used is copied to a separate key and logged, then replaced by a default, because the
 * next save overwrites the original key. Methods that change several fields at once do so in
 * memory and save once at the end, so that the stored fields agree with one another.
 */
#include "progress/PlayerRecord.h"

#include "base/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/CoinValueSetting.h"
#include "progress/StoredKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>

namespace wordhook {
namespace {
using json = nlohmann::json;
constexpr int64_t INT_MIN_ = std::numeric_limits<int>::min();
constexpr int64_t INT_MAX_ = std::numeric_limits<int>::max();

bool HasNul(const std::string& s) {
    return s.find('\0') != std::string::npos;
}

// A stored text as a log line shows it: quoted, NUL bytes visible, long ones cut short.
std::string Quoted(const std::string& s) {
    std::string e = HasNul(s) ? PlayerRecord::EscapeNul(s) : s;
    if (e.size() > 40) e = e.substr(0, 40) + "…";
    return "\"" + e + "\"";
}

// What a stored value holds, in words: "the number 3", "a real number (5.5)", …
std::string Holds(const wh::PrefValue& v, wh::StoredKind kind) {
    if (auto* i = std::get_if<int64_t>(&v)) return "the number " + std::to_string(*i);
    // Whatever is not an integer is held as a string, real numbers and binary data included, so
    // only `kind` tells these apart.
    const auto& t = std::get<std::string>(v);
    if (kind == wh::StoredKind::Real) return "a real number (" + t + ")";
    if (kind == wh::StoredKind::Blob) return "binary data (" + std::to_string(t.size()) + " bytes)";
    if (HasNul(t)) return "a text with NUL bytes (" + Quoted(t) + ")";
    return "the text " + Quoted(t);
}

// Keeps an unusable stored value under KEY_CORRUPT (or KEY_CORRUPT_2, … when an earlier,
// different one is already kept there), so no save destroys what the player had. It goes
// out with the next flush, in the same transaction as anything that overwrites the key.
void KeepCorrupt(const std::string& key, const wh::PrefValue& value, const std::string& what,
                 const std::string& readsAs) {
    auto& store = wh::Prefs::Store();
    wh::PrefValue copy = value;
    auto* text = std::get_if<std::string>(&value);
    bool escaped = text && HasNul(*text);
    // Escaping comes before the search for a free key, since copies already kept are in escaped
    // form and would otherwise never compare equal.
    if (escaped) copy = PlayerRecord::EscapeNul(*text);
    std::string target = key + "_CORRUPT";
    // Stops at the first key that is free or already holds this very value, so loading the same
    // bad value again adds no further copy. If KEY_CORRUPT holds "abc" and "xyz" arrives, "xyz"
    // goes to KEY_CORRUPT_2.
    for (int n = 2; store.HasKey(target) && store.Get(target) != copy; ++n)
        target = key + "_CORRUPT_" + std::to_string(n);
    if (!store.HasKey(target)) {
        if (auto* i = std::get_if<int64_t>(&copy))
            store.SetInt(target, *i);
        else
            store.SetString(target, std::get<std::string>(copy));
    }
    wh::Log::Error(
        "player record: the stored \"{}\" holds {}; it reads as {} and is kept as "
        "\"{}\"{}",
        key, what, readsAs, target,
        escaped ? " (each NUL written \\u0000, each backslash doubled)" : "");
}

// Absent and Unusable are kept apart for ReadVersion, which takes a missing version as 0 but an
// unreadable one as the current format.
enum class Found { Absent, Number, Unusable };

// A whole-number key: an integer entry, or a text of decimal digits. Anything else, and a
// number outside the key's range, is kept aside and reads as `readsAs` says.
Found ReadWhole(const StoredKey& k, int& out, const std::string& readsAs) {
    auto& store = wh::Prefs::Store();
    auto v = store.Get(k.key);
    if (!v) return Found::Absent;
    wh::StoredKind kind = store.Kind(k.key);
    std::optional<int64_t> n = StoredWhole(k, *v, kind);
    if (!n) {
        KeepCorrupt(k.key, *v, Holds(*v, kind) + " where a whole number belongs", readsAs);
        return Found::Unusable;
    }
    // Checked apart from the key's own limits, so the cast to int below cannot lose bits whatever
    // those limits are. On every early return `out` keeps the caller's value.
    if (*n < INT_MIN_ || *n > INT_MAX_) {
        KeepCorrupt(k.key, *v, Holds(*v, kind) + ", outside the 32-bit range", readsAs);
        return Found::Unusable;
    }
    if (*n < k.min || *n > k.max) {
        KeepCorrupt(k.key, *v, Holds(*v, kind) + ", outside its range (" + RangeText(k) + ")",
                    readsAs);
        return Found::Unusable;
    }
    if (kind == wh::StoredKind::Text)
        wh::Log::Info("player record: the stored \"{}\" is the number {} written as text", k.key,
                      *n);
    out = int(*n);
    return Found::Number;
}

// An absent and an unusable value both read as 0; the unusable one has been kept aside by then.
int ReadInt(const StoredKey& k) {
    int v = 0;
    return ReadWhole(k, v, "0") == Found::Number ? v : 0;
}

// The format version. One that cannot be read is taken as this build's own: taking it as an
// older one would recount the star balance and overwrite it at the next save.
int ReadVersion() {
    const int current = PlayerRecord::SAVE_VERSION;
    int v = 0;
    switch (
        ReadWhole(SAVE_VERSION_KEY, v, "this build's format (" + std::to_string(current) + ")")) {
        // A store without a version counts as older than every numbered format, so Initialize
        // recounts its stars.
        case Found::Absent:
            return 0;
        case Found::Unusable:
            return current;
        case Found::Number:
            break;
    }
    // A newer format is only reported; loading carries on with the values as they were read.
    if (v > current)
        wh::Log::Warning(
            "player record: the store was written by a newer version of the game "
            "(format {}; this build reads and writes format {})",
            v, current);
    return v;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

// Limits a 64-bit result to what an int field can hold, instead of letting it wrap.
int Saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN_, INT_MAX_));
}
}  // namespace

// A text cannot hold NUL, so a value with NUL bytes is kept with each NUL written \u0000 and
// each backslash doubled; nothing else changes.
std::string PlayerRecord::EscapeNul(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\0')
            out += "\\u0000";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// ------------------------------------------------------------------ SerializeableIntList

PlayerRecord::SerializeableIntList PlayerRecord::SerializeableIntList::GetFromStore(
    const std::string& key) {
    SerializeableIntList list;
    auto& store = wh::Prefs::Store();
    auto v = store.Get(key);
    // A missing key and an empty text both mean an empty list, with nothing logged or kept aside.
    if (!v) return list;
    wh::StoredKind kind = store.Kind(key);
    if (kind != wh::StoredKind::Text) {
        KeepCorrupt(key, *v, Holds(*v, kind) + " where a list belongs", "an empty list");
        return list;
    }
    const auto& text = std::get<std::string>(*v);
    if (text.empty()) return list;
    // Under a key that is no known list, any id a list may hold.
    const StoredKey anyList{key.c_str(), StoredKey::Form::List};
    const StoredKey* rule = FindStoredKey(key);
    // A known key counts as a rule only if it is of list form; otherwise the general list rule
    // applies.
    const StoredKey& k = rule && rule->form == StoredKey::Form::List ? *rule : anyList;
    StoredList parsed = ReadStoredList(k, text);
    if (!parsed.ok) {
        KeepCorrupt(key, *v, Holds(*v, kind) + ", which is not a list of the form {\"value\":[…]}",
                    "an empty list");
        return list;
    }
    // One bad id does not cost the player the rest: the usable ids are still returned, and the
    // complete stored text is kept aside because the next save writes the shorter list.
    if (!parsed.outside.empty()) {
        std::string ids;
        for (int id : parsed.outside) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        bool one = parsed.outside.size() == 1;
        KeepCorrupt(key, *v,
                    (one ? "the id " : "the ids ") + ids + ", outside the ids' range (" +
                        RangeText(k) + (one ? "), which names nothing" : "), which name nothing"),
                    "the list without them");
    }
    if (!parsed.extra.empty())
        wh::Log::Warning(
            "player record: the stored \"{}\" has members besides \"value\" ({}); "
            "its ids are read, and the next save writes the list alone",
            key, Joined(parsed.extra));
    list.value = std::move(parsed.ids);
    return list;
}

void PlayerRecord::SerializeableIntList::SetToStore(const std::string& key) const {
    wh::Prefs::Store().SetString(key, ToJson());
}

std::string PlayerRecord::SerializeableIntList::ToJson() const {
    // The single name and value pair makes a JSON object, so ids 3 and 7 give {"value":[3,7]} and
    // an empty list gives {"value":[]}, the form GetFromStore expects.
    return json{{"value", value}}.dump();
}

bool PlayerRecord::SerializeableIntList::Contains(int id) const {
    return std::find(value.begin(), value.end(), id) != value.end();
}

// ------------------------------------------------------------------ load and save

void PlayerRecord::Initialize() {
    // Makes repeated calls free, which is why the other methods can call this without asking
    // whether the record is loaded.
    if (isInitialized) return;
    // Fields and keys are paired by position alone. The order must match RECORD_INT_KEYS here and
    // in Save, or one counter would be loaded into or stored over another; a new key needs an
    // entry in both arrays, since the loops run to the key table's size.
    int* ints[] = {&totalStartCount,
                   &totalClearCount,
                   &totalRetryCount,
                   &totalSkipCount,
                   &unlockedBlock,
                   &coin,
                   &star};
    for (size_t i = 0; i < std::size(RECORD_INT_KEYS); ++i) *ints[i] = ReadInt(RECORD_INT_KEYS[i]);
    // The same pairing by position holds for the lists and RECORD_LIST_KEYS, here and in Save.
    SerializeableIntList* lists[] = {
        &clearStageList,    &starEarnedStageList,  &unlockedSkinList,      &unlockedFontSkinList,
        &unlockedDecalList, &acquiredFreeCoinList, &acquiredRewardCoinList};
    for (size_t i = 0; i < std::size(RECORD_LIST_KEYS); ++i)
        *lists[i] = SerializeableIntList::GetFromStore(RECORD_LIST_KEYS[i].key);
    CurrentRetryCount = 0;
    // Has to follow the loading of the lists, because the recount below replaces the loaded
    // balance by the list's size. With 5 starred stages and a stored balance of 7, format 10102
    // gives 5 and format 10103 keeps 7.
    saveVersion = ReadVersion();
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
    for (size_t i = 0; i < std::size(RECORD_INT_KEYS); ++i)
        store.SetInt(RECORD_INT_KEYS[i].key, ints[i]);
    const SerializeableIntList* lists[] = {
        &clearStageList,    &starEarnedStageList,  &unlockedSkinList,      &unlockedFontSkinList,
        &unlockedDecalList, &acquiredFreeCoinList, &acquiredRewardCoinList};
    for (size_t i = 0; i < std::size(RECORD_LIST_KEYS); ++i)
        lists[i]->SetToStore(RECORD_LIST_KEYS[i].key);
    // Stamps this build's format whatever the store held before, so the next load judges the
    // balance by this number. The member `saveVersion` keeps the value found at load.
    store.SetInt(SAVE_VERSION_KEY.key, SAVE_VERSION);
    store.Save();
}

// The format found when the record was loaded; a later Save does not change it.
int PlayerRecord::SaveVersion() {
    Initialize();
    return saveVersion;
}

// Drops the memory copy without writing it, so a change that was not saved is lost, and the next
// access loads the store again. The stage count goes back to 0 too, which lifts the upper limit on
// stage and passage ids until it is set again.
void PlayerRecord::Unload() {
    saveVersion = totalStartCount = totalClearCount = totalRetryCount = totalSkipCount = 0;
    unlockedBlock = coin = star = 0;
    for (auto* l : {&clearStageList, &starEarnedStageList, &unlockedSkinList, &unlockedFontSkinList,
                    &unlockedDecalList, &acquiredFreeCoinList, &acquiredRewardCoinList})
        l->value.clear();
    PrevAddCoin = PrevAddStar = CurrentRetryCount = 0;
    ResetBingoFlag();
    _logDataList.clear();
    stageCount = 0;
    isInitialized = false;
}

// Adds in 64 bits and then clamps: 2147483600 + 100 gives 2147483647 rather than a negative
// number.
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
// Each line makes a getter and a setter, such as TotalStartCount and SetTotalStartCount. The
// setter writes the whole record to the store at once.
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

// `v` is the new balance, not an amount to add. The change is remembered with its sign, so going
// from 100 to 70 leaves -30 in PrevAddCoin; it is computed in 64 bits because two ints can differ
// by more than an int holds.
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

// Works as SetCoin does, with the signed change left in PrevAddStar. It leaves the list of starred
// stages alone, so the balance and the list's size may differ.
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

// Stage ids run from 0 to the catalogue's last stage; passage k leads into block k, so
// passages run from 1 to the last block; skins, font skins and decals are catalogue positions.
bool PlayerRecord::Accepts(const char* list, int id, int first, int64_t end) {
    // `end` is exclusive, and 0 or less means that no upper limit is known. With first 1 and end
    // 3, ids 1 and 2 pass and 3 is refused; with end 0, 3 passes.
    if (id >= first && (end <= 0 || id < end)) return true;
    if (end > 0)
        wh::Log::Error(
            "player record: {} never holds {} (its ids run from {} to {}); nothing "
            "was recorded",
            list, id, first, end - 1);
    else
        wh::Log::Error(
            "player record: {} never holds {} (its ids start at {}); nothing was "
            "recorded",
            list, id, first);
    return false;
}

int64_t PlayerRecord::PassageEnd() {
    // Integer division counts whole blocks of nine stages. 27 stages give 3, so passages 1 and 2
    // are accepted, leading into the last two of blocks 0 to 2. An unset stage count gives 0,
    // which Accepts takes as no upper limit.
    return stageCount > 0 ? stageCount / 9 : 0;
}

// True only when the id is new. A repeated id returns false and causes no write, so a caller can
// tie a one-time reward to the result.
bool PlayerRecord::AddTo(SerializeableIntList& list, int id) {
    Initialize();
    if (list.Contains(id)) return false;
    list.value.push_back(id);
    Save();
    return true;
}

bool PlayerRecord::AddClearStage(int stageId) {
    if (!Accepts("clearStageList", stageId, 0, stageCount)) return false;
    Initialize();
    // Runs before the duplicate test, so it takes effect on a repeated clear as well.
    ResetBingoFlag();
    if (clearStageList.Contains(stageId)) return false;
    // The stage joins the list before EvaluateClear runs, so an evaluation that consults the list
    // finds it already cleared.
    clearStageList.value.push_back(stageId);
    // While this is set, SetUnlockedBlock changes the field without saving. It must be lowered
    // again afterwards, or later unlocks would not be saved.
    evaluatingClear = true;
    int reward = EvaluateClear(stageId);
    evaluatingClear = false;
    // The balance saturates but PrevAddCoin keeps the full reward: 2147483640 coins plus 20 end at
    // 2147483647, with 20 remembered.
    coin = SaturatingAdd(coin, reward);
    PrevAddCoin = reward;
    Save();
    return true;
}

bool PlayerRecord::IsClearedStage(int stageId) {
    return IsIn(clearStageList, stageId);
}

bool PlayerRecord::AddStarEarnedStage(int stageId) {
    if (!Accepts("starEarnedStageList", stageId, 0, stageCount)) return false;
    Initialize();
    if (starEarnedStageList.Contains(stageId)) return false;
    // The list entry and the balance change together ahead of one save, so the store never has the
    // star without its stage. The duplicate test above keeps a stage from paying twice.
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
    // The short circuit keeps a refused id from reaching the list or the store. With an end of 0
    // only negative ids are refused here, as for font skins and decals below.
    return Accepts("unlockedSkinList", skinId, 0, 0) && AddTo(unlockedSkinList, skinId);
}
bool PlayerRecord::IsUnlockedSkin(int skinId) {
    return IsIn(unlockedSkinList, skinId);
}
bool PlayerRecord::AddUnlockFontSkin(int id) {
    return Accepts("unlockedFontSkinList", id, 0, 0) && AddTo(unlockedFontSkinList, id);
}
bool PlayerRecord::IsUnlockedFontSkin(int id) {
    return IsIn(unlockedFontSkinList, id);
}
bool PlayerRecord::AddUnlockDecal(int decalId) {
    return Accepts("unlockedDecalList", decalId, 0, 0) && AddTo(unlockedDecalList, decalId);
}
bool PlayerRecord::IsUnlockedDecal(int decalId) {
    return IsIn(unlockedDecalList, decalId);
}
bool PlayerRecord::AddAcquiredFreeCoin(int passageId) {
    // Passages start at 1, since block 0 has no passage leading into it; the upper limit follows
    // the current stage count.
    return Accepts("acquiredFreeCoinList", passageId, 1, PassageEnd()) &&
           AddTo(acquiredFreeCoinList, passageId);
}
bool PlayerRecord::IsAcquiredFreeCoin(int passageId) {
    return IsIn(acquiredFreeCoinList, passageId);
}
bool PlayerRecord::AddAcquiredRewardCoin(int passageId) {
    return Accepts("acquiredRewardCoinList", passageId, 1, PassageEnd()) &&
           AddTo(acquiredRewardCoinList, passageId);
}
bool PlayerRecord::IsAcquiredRewardCoin(int passageId) {
    return IsIn(acquiredRewardCoinList, passageId);
}

// Hands out copies under the fields' names, so changing the result does not touch the record.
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

// A copy in the order in which the stages were recorded.
std::vector<int> PlayerRecord::GetClearedList() {
    Initialize();
    return clearStageList.value;
}

// ------------------------------------------------------------------ analytics parameters

PlayerRecord::LogData& PlayerRecord::GetLogData() {
    // The returned reference is to a member that is emptied and refilled here, so the next call
    // replaces what an earlier caller still refers to, and Unload empties it.
    _logDataList.clear();
    _logDataList.emplace_back("total_start", std::to_string(totalStartCount));
    _logDataList.emplace_back("total_clear", std::to_string(totalClearCount));
    _logDataList.emplace_back("total_retry", std::to_string(totalRetryCount));
    _logDataList.emplace_back("total_skip", std::to_string(totalSkipCount));
    return _logDataList;
}

}  // namespace wordhook
