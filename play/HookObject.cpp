/*
 * Keeps handles to a hook structure's colliders and meshes. SetComponents fills both lists; the
 * bounds, the recolouring and the hanging walk then read them and skip handles that no longer
 * resolve. The walk itself runs in HangingCheck, with this object's overlapResults and
 * checkedColliders as its working lists.
 */
#include "play/HookObject.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "play/HangingCheck.h"
#include "skins/SkinData.h"

namespace wordhook {
namespace {
// Indexed by the enumeration's value, so the order must match TutorialPos; a new entry also needs
// the bound of 7 raised in both functions below.
constexpr const char* NAMES[] = {"Default", "Below", "Below2", "Under", "Left", "Right", "None"};
}

const char* HookObject::TutorialPosName(TutorialPos p) {
    int i = int(p);
    return i >= 0 && i < 7 ? NAMES[i] : NAMES[0];
}

HookObject::TutorialPos HookObject::TutorialPosFromName(const std::string& name) {
    for (int i = 0; i < 7; ++i)
        if (name == NAMES[i]) return TutorialPos(i);
    return TutorialPos::Default;
}

wh::Bounds2D HookObject::WorldBounds() const {
    wh::Bounds2D b;
    for (auto& c : colliders)
        if (c) b.Add(c->WorldBounds());
    return b;
}

void HookObject::SetSkin(const SkinData& skinData) {
    for (auto& r : meshRenderers)
        if (r) r->GetMaterial().SetMainColor(skinData.hookColor);
}

void HookObject::CheckTouching() {
    HangingCheck::Shared().WalkFromHook(*this);
}

void HookObject::SetComponents() {
    // Emptied first, so a repeated call replaces the handles instead of doubling them.
    meshRenderers.clear();
    colliders.clear();
    std::vector<wh::MeshRenderer*> renderers;
    std::vector<wh::Collider2D*> found;
    // By the structure's own flags: a copy placed under a parent that is switched on later
    // keeps every part its template has.
    GetObject()->GetComponentsInActiveSubtree(renderers);
    GetObject()->GetComponentsInActiveSubtree(found);
    for (auto* r : renderers) meshRenderers.push_back(r->HandleAs<wh::MeshRenderer>());
    for (auto* c : found) colliders.push_back(c->HandleAs<wh::Collider2D>());
}

}  // namespace wordhook
