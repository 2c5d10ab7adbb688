#pragma once
// The colliders one hanging-check walk has reached: a list in reaching order plus a
// constant-time membership test stamped by collider slot, so a walk over n pieces is linear
// and, once warm, allocates nothing. Slots are reused once colliders are gone, so the stamp
// table stays as long as the most colliders alive at once however many stages load.
#include "engine/physics/Collider2D.h"

#include <cstdint>
#include <vector>

namespace wordhook {

class ColliderSet {
  public:
    /// Empties the set (the stamp table and the list keep their capacity).
    void Clear() {
        list_.clear();
        if (++walk_ == 0) {  // the stamp wrapped: forget every old mark
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            walk_ = 1;
        }
    }
    /// True when `c` was added since the last Clear.
    bool Contains(const wh::Collider2D* c) const {
        size_t slot = c->Slot();
        return slot < stamps_.size() && stamps_[slot] == walk_;
    }
    /// Adds `c`; false when it was already in.
    bool Add(wh::Collider2D* c) {
        size_t slot = c->Slot();
        // Grown to every slot handed out so far at once: a walk meets them in any order.
        if (slot >= stamps_.size()) stamps_.resize(wh::Collider2D::SlotLimit(), 0u);
        if (stamps_[slot] == walk_) return false;
        stamps_[slot] = walk_;
        list_.push_back(c);
        return true;
    }
    /// The colliders added since the last Clear, in the order they were added.
    const std::vector<wh::Collider2D*>& List() const { return list_; }
    /// How many colliders were added since the last Clear.
    size_t Count() const { return list_.size(); }
    /// Length of the stamp table (tests: bounded by the most colliders alive at once).
    size_t StampTableSize() const { return stamps_.size(); }

  private:
    std::vector<wh::Collider2D*> list_;
    std::vector<uint32_t> stamps_;
    uint32_t walk_ = 1;
};

}  // namespace wordhook
