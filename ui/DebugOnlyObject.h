#pragma once
// Marks an object that only a developer should see: it switches its own object (and so
// everything under it) off as soon as it is created, in every build.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace wordhook {

class DebugOnlyObject : public wh::Component {
  public:
    void Awake() override { GetObject()->SetActive(false); }
};

}  // namespace wordhook
