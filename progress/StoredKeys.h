#pragma once
// Every key the game keeps in the preference store, with the form its reader takes and the
// range of whole numbers it accepts. The record reads its own keys by these ranges (a value
// outside one is kept aside and reads as absent), and `wordhook prefs` writes no value that
// a reader would set aside or misread. The keys of the current skin, font skin and decal,
// of the lessons, of analytics, of the debug hook switch and of the sound switches stand
// here beside the record's: their readers live in folders that this one may not include.
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace wordhook {

struct StoredKey {
    enum class Form {
        Whole,  ///< an integer entry in [min, max]
        List,   ///< the text {"value":[ids]}, each id once and in [min, max]
        Text,   ///< a text (a name or an id): a number stored there is never read
    };
    static constexpr int64_t MAX_INT = std::numeric_limits<int32_t>::max();

    const char* key;
    Form form;
    int64_t min = 0;        ///< Whole: the least value; List: the least id
    int64_t max = MAX_INT;  ///< Whole: the greatest value; List: the greatest id
    /// Whole: the reader also takes the number written as decimal text ("500"), as the
    /// record's loader does; other readers see a text as absent.
    bool readsText = false;
};

/// The record's whole numbers, in load and save order.
inline constexpr StoredKey RECORD_INT_KEYS[] = {
    {"TOTAL_START_COUNT", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
    {"TOTAL_CLEAR_COUNT", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
    {"TOTAL_RETRY_COUNT", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
    {"TOTAL_SKIP_COUNT", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
    {"UNLOCKED_BLOCK", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
    {"COIN", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
    {"STAR", StoredKey::Form::Whole, 0, StoredKey::MAX_INT, true},
};
/// The record's id lists, in load and save order.
inline constexpr StoredKey RECORD_LIST_KEYS[] = {
    {"CLEAR_STAGE_LIST", StoredKey::Form::List},
    {"STAR_EARNED_STAGE_LIST", StoredKey::Form::List},
    {"UNLOCKED_SKIN_LIST", StoredKey::Form::List},
    {"UNLOCKED_FONT_SKIN_LIST", StoredKey::Form::List},
    {"UNLOCKED_DECAL_LIST", StoredKey::Form::List},
    {"ACQUIRED_FREE_COIN_LIST", StoredKey::Form::List},
    {"ACQUIRED_REWARD_COIN_LIST", StoredKey::Form::List},
};
/// The record's format version (read at load, written by every save).
inline constexpr StoredKey SAVE_VERSION_KEY = {"SAVE_VERSION", StoredKey::Form::Whole, 0,
                                               StoredKey::MAX_INT, true};

/// The rule for `key`, or nullptr for a key no reader of the game knows.
const StoredKey* FindStoredKey(const std::string& key);
/// What the key takes, in words: "a whole number from 0 to 2147483647".
std::string Describe(const StoredKey& k);
/// The key's range in words: "0 to 2147483647".
std::string RangeText(const StoredKey& k);

/// The whole number a stored value holds for `k`: an integer entry, or (when the key reads
/// text) a text of decimal digits, one past the 64-bit range giving that range's nearest end;
/// nullopt for anything else. The range is not checked here.
std::optional<int64_t> StoredWhole(const StoredKey& k, const wh::PrefValue& value,
                                   wh::StoredKind kind);

/// A list text as the record reads it.
struct StoredList {
    bool ok = false;                 ///< of the form {"value":[whole numbers in the int range]}
    std::vector<int> ids;            ///< distinct, in stored order, each in the key's range
    std::vector<int> outside;        ///< ids outside the key's range, left out
    std::vector<int> repeated;       ///< ids found again after their first place, read once
    std::vector<std::string> extra;  ///< members besides "value", passed over
};
/// Reads {"value":[ids]}; whole numbers written as reals (4.0) count as ids. A text with NUL
/// bytes is never a list.
StoredList ReadStoredList(const StoredKey& k, const std::string& text);

/// Why `value` does not belong under `k` as its reader takes it (for example "-5 is outside
/// that range"); empty when the reader takes it as it is, losing nothing.
std::string StoredValueProblem(const StoredKey& k, const wh::PrefValue& value);

}  // namespace wordhook
