#pragma once
// The colliders one hanging-check walk has reached: a list in reaching order plus a
// constant-time membership test stamped by collider id, so a walk over n pieces is linear
// and, once warm, allocates nothing.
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
    bool Contains(const wh::Collider2D* c) const {
        size_t id = size_t(c->Id());
        return id < stamps_.size() && stamps_[id] == walk_;
    }
    /// Adds `c`; false when it was already in.
    bool Add(wh::Collider2D* c) {
        size_t id = size_t(c->Id());
        if (id >= stamps_.size()) stamps_.resize(id + 64, 0u);
        if (stamps_[id] == walk_) return false;
        stamps_[id] = walk_;
        list_.push_back(c);
        return true;
    }
    const std::vector<wh::Collider2D*>& List() const { return list_; }
    size_t Count() const { return list_.size(); }

  private:
    std::vector<wh::Collider2D*> list_;
    std::vector<uint32_t> stamps_;
    uint32_t walk_ = 1;
};

}  // namespace wordhook
