#pragma once
// Whether a built element sits as its scene's layout table says: its anchors, pivot, position
// and size are the entry's, so that a table for another screen shape would move it.
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace wordhook::test {

/// An element by its full path from a scene root, and the placement its entry gives it.
struct Placed {
    template <class Def>
    Placed(std::string path, const Def& def, wh::Vec2 shift = {})
        : path(std::move(path)),
          anchors(def.anchors),
          position(def.position + shift),
          size(def.sizeDelta) {}
    std::string path;
    wh::UiAnchors anchors;
    wh::Vec2 position;  ///< the entry's, moved by `shift` where the builder spaces copies out
    wh::Vec2 size;
};

inline std::string Show(wh::Vec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

/// Success when the element at `p.path` in the active scene, shown or not, is placed exactly
/// as `p` says.
inline ::testing::AssertionResult SitsAsPlaced(wh::Runtime& rt, const Placed& p) {
    wh::Object* o = rt.ActiveScene().Find(p.path);
    if (!o) return ::testing::AssertionFailure() << p.path << ": no such element";
    const wh::RectTransform* r = wh::RectTransform::Of(o);
    if (!r) return ::testing::AssertionFailure() << p.path << ": no rectangle";
    auto fail = [&](const char* what, wh::Vec2 got, wh::Vec2 want) {
        return ::testing::AssertionFailure()
               << p.path << ": " << what << " " << Show(got) << ", the table says " << Show(want);
    };
    if (r->AnchorMin() != p.anchors.min) return fail("anchor min", r->AnchorMin(), p.anchors.min);
    if (r->AnchorMax() != p.anchors.max) return fail("anchor max", r->AnchorMax(), p.anchors.max);
    if (r->Pivot() != p.anchors.pivot) return fail("pivot", r->Pivot(), p.anchors.pivot);
    if (r->AnchoredPosition() != p.position)
        return fail("position", r->AnchoredPosition(), p.position);
    if (r->SizeDelta() != p.size) return fail("size", r->SizeDelta(), p.size);
    return ::testing::AssertionSuccess();
}

}  // namespace wordhook::test
