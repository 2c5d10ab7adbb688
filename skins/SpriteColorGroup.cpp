/*
 * Pushes one colour into sprites cached as handles; sprites found by a later Collect keep their
 * own colour until the next push.
 */
#include "skins/SpriteColorGroup.h"

#include "engine/core/Object.h"
#include "engine/render/RenderComponents.h"

namespace wordhook {

void SpriteColorGroup::Collect() {
    std::vector<wh::SpriteRenderer*> found;
    GetObject()->GetComponentsInChildren(found, true);
    // Cleared first, so collecting again replaces the list instead of doubling it.
    spriteDisplays.clear();
    for (auto* s : found) spriteDisplays.push_back(s->HandleAs<wh::SpriteRenderer>());
}

void SpriteColorGroup::SetColor(wh::Color c) {
    color = c;
    OnChangeColor();
}

void SpriteColorGroup::OnChangeColor() {
    for (auto& s : spriteDisplays)
        if (s) s->SetColor(color);
}

}  // namespace wordhook
