#pragma once
// The rules every shop catalogue shares: ids are positions, prices sit in a parallel table
// read with a clamped lookup, entry 0 is free, entry n can be bought once n - 1 is open, and
// the new-item badge lights when some buyable entry is affordable.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wordhook::catalogue {

/// prices[id] for ids in range; the first price below 0, the last at or past the end.
inline int32_t Price(const std::vector<int32_t>& prices, int id) {
    if (prices.empty()) return 0;  // content check refuses an empty table
    return prices[std::clamp<size_t>(id < 0 ? 0 : size_t(id), 0, prices.size() - 1)];
}

/// Entry 0 (and any id below it) is always open; others when the player bought them.
inline bool IsOpen(int id, const std::function<bool(int)>& unlocked) {
    return id <= 0 || unlocked(id);
}

inline bool CanOpen(int id, const std::function<bool(int)>& unlocked) {
    return IsOpen(id - 1, unlocked) && !IsOpen(id, unlocked);
}

/// Price minus balance; computed wide and saturated, so a huge price and a negative balance
/// cannot wrap into an "affordable" negative number.
inline int32_t Deficit(const std::vector<int32_t>& prices, int id, int32_t balance) {
    int64_t d = int64_t(Price(prices, id)) - int64_t(balance);
    return int32_t(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

inline bool HasNewItem(int count, const std::vector<int32_t>& prices, int32_t balance,
                       const std::function<bool(int)>& unlocked) {
    for (int id = 0; id < count; ++id)
        if (CanOpen(id, unlocked) && Deficit(prices, id, balance) <= 0) return true;
    return false;
}

/// Position of the record with this name (first match), or -1.
template <class Record>
int IndexOfName(const std::vector<Record>& records, const std::string& name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]->name == name) return int(i);
    return -1;
}

/// Position of this very record (by identity, first match), or -1.
template <class Record, class T>
int IndexOfRecord(const std::vector<Record>& records, const T* record) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].get() == record) return int(i);
    return -1;
}

}  // namespace wordhook::catalogue
