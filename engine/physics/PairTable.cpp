#include "engine/physics/PairTable.h"

namespace wh {
namespace {
constexpr size_t FIRST_CAPACITY = 64;
}

size_t PairTable::Home(uint64_t key) const {
    // A 64-bit finaliser: ids of one pair differ in few bits, the slots must not.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return size_t(key) & (slots_.size() - 1);
}

size_t PairTable::Find(uint64_t key) const {
    size_t mask = slots_.size() - 1;
    size_t i = Home(key);
    while (slots_[i].count != 0 && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

void PairTable::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? FIRST_CAPACITY : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.count != 0) slots_[Find(s.key)] = s;
}

int PairTable::Increment(uint64_t key) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();  // at most half full: short probe runs
    Slot& s = slots_[Find(key)];
    if (s.count == 0) {
        s.key = key;
        ++size_;
    }
    return s.count++;
}

int PairTable::Decrement(uint64_t key) {
    if (slots_.empty()) return -1;
    size_t i = Find(key);
    if (slots_[i].count == 0) return -1;
    int left = --slots_[i].count;
    if (left == 0) RemoveAt(i);
    return left;
}

int PairTable::Count(uint64_t key) const {
    return slots_.empty() ? 0 : slots_[Find(key)].count;
}

// Empties slot i, then moves back every later slot of the run that may sit there, so each key
// stays reachable from its home without markers for removed keys.
void PairTable::RemoveAt(size_t i) {
    size_t mask = slots_.size() - 1;
    for (size_t j = (i + 1) & mask; slots_[j].count != 0; j = (j + 1) & mask) {
        size_t home = Home(slots_[j].key);
        // j's key may move to i when its home is not in the cyclic range (i, j].
        bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --size_;
}

void PairTable::Clear() {
    for (Slot& s : slots_) s = Slot{};
    size_ = 0;
}

}  // namespace wh
