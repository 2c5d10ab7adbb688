#pragma once
// Collider pairs that touch, each with the number of its shape pairs touching: one flat
// open-addressing table (linear probing, removal by shifting the run back), so a pair that
// begins costs no allocation once the table has grown to the most pairs that ever touched at
// once, and a pair that ends leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wh {

class PairTable {
  public:
    /// Adds one touching shape pair to `key`; returns how many touched before (0: it begins).
    int Increment(uint64_t key);
    /// Removes one touching shape pair from `key`; returns how many still touch (0: it ends
    /// and the key leaves the table), or -1 when `key` was not in the table.
    int Decrement(uint64_t key);
    /// Shape pairs touching for `key` (0 when absent).
    int Count(uint64_t key) const;
    /// Pairs in the table.
    size_t Size() const { return size_; }
    /// Slots allocated: a power of two, at most 64 or four times the most pairs held at once.
    size_t Capacity() const { return slots_.size(); }
    /// Empties the table, keeping its slots.
    void Clear();

  private:
    struct Slot {
        uint64_t key = 0;
        int count = 0;  // 0: empty
    };
    size_t Home(uint64_t key) const;
    size_t Find(uint64_t key) const;  // its slot, or the empty slot where it would go
    void Grow();
    void RemoveAt(size_t i);
    std::vector<Slot> slots_;
    size_t size_ = 0;
};

}  // namespace wh
