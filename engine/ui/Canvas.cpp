#include "engine/ui/Canvas.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace wh {

void Canvas::SetUnitsPerPixel(float u) {
    if (std::isfinite(u) && u > 0) unitsPerPixel_ = u;
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    Vec2 c = ScreenToCanvas(screen);
    return planeOrigin_ + Vec3{c.x * unitsPerPixel_, c.y * unitsPerPixel_, 0};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    Vec3 d = world - planeOrigin_;
    return CanvasToScreen({d.x / unitsPerPixel_, d.y / unitsPerPixel_});
}

namespace {
// Every created canvas, in creation order; walks read it instead of searching all components.
// Never destroyed, like the grids': a runtime that outlives static destruction still destroys
// its canvases.
std::vector<Canvas*>& Canvases() {
    static auto* list = new std::vector<Canvas*>;
    return *list;
}
}  // namespace

void Canvas::Awake() {
    Canvases().push_back(this);
}

void Canvas::OnDestroy() {
    std::erase(Canvases(), this);
}

void Canvas::Collect(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvases())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it never allocates (few canvases).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->SortOrder() < out[k - 1]->SortOrder(); --k)
            std::swap(out[k], out[k - 1]);
}

}  // namespace wh
