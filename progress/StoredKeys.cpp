#include "progress/StoredKeys.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace wordhook {
namespace {
using json = nlohmann::json;
using Form = StoredKey::Form;
constexpr int64_t INT_MIN_ = std::numeric_limits<int>::min();
constexpr int64_t INT_MAX_ = std::numeric_limits<int>::max();

// The keys of readers above the record: the skin and font-skin catalogues (names), the
// stage-select lessons, analytics, the debug hook switch and the sound switches. Their
// readers take a number only as an integer entry.
const StoredKey OTHER_KEYS[] = {
    {"CURRENT_SKIN_NAME", Form::Text},
    {"CURRENT_FONT_SKIN_NAME", Form::Text},
    {"CURRENT_FONT_DECAL_NAME", Form::Text},
    // 0: no lesson yet; 1: the stages lesson ran; 2: the bingo-line lesson ran too.
    {"STAGE_SELECT_TUTORIAL", Form::Whole, 0, 2},
    // 1: the shop lesson ran.
    {"STAGE_SELECT_TUTORIAL_NEWSKIN", Form::Whole, 0, 1},
    {"USER_ID", Form::Text},
    // 1: the first start-up was reported.
    {"FIRST_STARTUP", Form::Whole, 0, 1},
    {"DEBUG_HOOK_TYPE", Form::Text},
    // 0: sound effects off, 1: on (absent: on).
    {"SOUND_ON", Form::Whole, 0, 1},
    // 0: music off, 1: on (absent: on).
    {"MUSIC_ON", Form::Whole, 0, 1},
};

// A whole number written as decimal text, as another program may store it; a text out of
// the 64-bit range gives that range's nearest end.
std::optional<int64_t> WholeNumberText(const std::string& t) {
    int64_t n = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    if (r.ptr != t.data() + t.size() || t.empty()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range)
        return t[0] == '-' ? std::numeric_limits<int64_t>::min()
                           : std::numeric_limits<int64_t>::max();
    if (r.ec != std::errc()) return std::nullopt;
    return n;
}

// An id as a stored list may hold it: a whole number in the int range, also when written
// as a real number (4.0).
std::optional<int> WholeId(const json& e) {
    if (e.is_number_unsigned()) {
        auto u = e.get<uint64_t>();
        return u <= uint64_t(INT_MAX_) ? std::optional<int>(int(u)) : std::nullopt;
    }
    if (e.is_number_integer()) {
        auto i = e.get<int64_t>();
        return i >= INT_MIN_ && i <= INT_MAX_ ? std::optional<int>(int(i)) : std::nullopt;
    }
    if (e.is_number_float()) {
        double d = e.get<double>();
        if (d >= double(INT_MIN_) && d <= double(INT_MAX_) && d == std::floor(d)) return int(d);
    }
    return std::nullopt;
}

std::string Ids(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : ", ") + std::to_string(id);
    return out;
}

std::string ListProblem(const StoredKey& k, const std::string& text) {
    StoredList list = ReadStoredList(k, text);
    if (!list.ok) return "the text is not of the form {\"value\":[ids]} with whole-number ids";
    bool one = list.outside.size() == 1;
    if (!list.outside.empty())
        return (one ? "the id " : "the ids ") + Ids(list.outside) + (one ? " is" : " are") +
               " outside that range";
    if (!list.repeated.empty()) return "the list holds " + Ids(list.repeated) + " more than once";
    if (!list.extra.empty()) {
        std::string names;
        for (auto& n : list.extra) names += (names.empty() ? "\"" : ", \"") + n + "\"";
        return "the next save would drop its members besides \"value\" (" + names + ")";
    }
    return "";
}
}  // namespace

const StoredKey* FindStoredKey(const std::string& key) {
    for (auto& k : RECORD_INT_KEYS)
        if (key == k.key) return &k;
    for (auto& k : RECORD_LIST_KEYS)
        if (key == k.key) return &k;
    if (key == SAVE_VERSION_KEY.key) return &SAVE_VERSION_KEY;
    for (auto& k : OTHER_KEYS)
        if (key == k.key) return &k;
    return nullptr;
}

std::string RangeText(const StoredKey& k) {
    return std::to_string(k.min) + " to " + std::to_string(k.max);
}

std::string Describe(const StoredKey& k) {
    switch (k.form) {
        case Form::Whole:
            return "a whole number from " + RangeText(k);
        case Form::List:
            return "a list {\"value\":[ids]} of distinct ids from " + RangeText(k);
        case Form::Text:
            break;
    }
    return "a text";
}

std::optional<int64_t> StoredWhole(const StoredKey& k, const wh::PrefValue& value,
                                   wh::StoredKind kind) {
    if (auto* i = std::get_if<int64_t>(&value)) return *i;
    if (k.readsText && kind == wh::StoredKind::Text)
        return WholeNumberText(std::get<std::string>(value));
    return std::nullopt;
}

StoredList ReadStoredList(const StoredKey& k, const std::string& text) {
    StoredList list;
    // The JSON reader takes a NUL for the end of its input and would read only what is
    // before it: a text with NUL is never a list this game wrote.
    if (text.find('\0') != std::string::npos) return list;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return list;
    auto value = j.find("value");
    if (value == j.end() || !value->is_array()) return list;
    for (auto& item : j.items())
        if (item.key() != "value") list.extra.push_back(item.key());
    std::unordered_set<int> seen;
    for (auto& e : *value) {
        auto id = WholeId(e);
        if (!id) return StoredList{};
        if (*id < k.min || *id > k.max)
            list.outside.push_back(*id);
        else if (seen.insert(*id).second)
            list.ids.push_back(*id);
        else
            list.repeated.push_back(*id);
    }
    list.ok = true;
    return list;
}

std::string StoredValueProblem(const StoredKey& k, const wh::PrefValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    switch (k.form) {
        case Form::Text:
            return text ? "" : "a number there is never read (set-string stores a text)";
        case Form::List:
            return text ? ListProblem(k, *text) : "a number is no list (set-string stores one)";
        case Form::Whole:
            break;
    }
    if (text && !k.readsText)
        return "its reader takes no text, not even a number written as one (set-int stores a "
               "number)";
    auto n = StoredWhole(k, value, text ? wh::StoredKind::Text : wh::StoredKind::Integer);
    if (!n) return "\"" + *text + "\" is not a whole number";
    if (*n < k.min || *n > k.max)
        return (text ? *text : std::to_string(*n)) + " is outside that range";
    return "";
}

}  // namespace wordhook
