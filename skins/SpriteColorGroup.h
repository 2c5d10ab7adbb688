#pragma once
// One colour for a group of world sprite displays: the sprites on its object and every
// descendant, inactive ones included, collected once when the component is created.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace wh {
class SpriteRenderer;
}

namespace wordhook {

class SpriteColorGroup : public wh::Component {
  public:
    wh::Color color{1, 1, 1, 1};
    std::vector<wh::Handle<wh::SpriteRenderer>> spriteDisplays;

    wh::Color Color() const { return color; }
    /// Stores the colour and pushes it to every collected sprite display at once.
    void SetColor(wh::Color c);
    /// Pushes `color` to every collected sprite display that still exists.
    void OnChangeColor();
    /// Collects the sprite displays again (after the group's children changed).
    void Collect();

    void Awake() override { Collect(); }
};

}  // namespace wordhook
