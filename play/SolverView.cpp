/*
 * Copies colliders of the live field into plain world-space polygons and circles, then answers
 * from those copies how high things reach and how far they extend. A field view is a snapshot: a
 * letter that moves afterwards does not move in it, so a new view has to be taken after stepping
 * the game. The screen view instead keeps a pointer to the camera and maps through it at every
 * call. Height queries give minus infinity where nothing lies, which lets callers combine results
 * with max and no special case.
 */
#include "play/SolverView.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RectTransform.h"
#include "play/AlphabetObject.h"
#include "play/HookObject.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"
#include "play/PlayField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wordhook::Solver {
namespace {
constexpr float NONE = -std::numeric_limits<float>::infinity();

wh::Vec2 Turned(wh::Vec2 p, float degrees) {
    float c = std::cos(degrees * wh::DEG2RAD), s = std::sin(degrees * wh::DEG2RAD);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

// ---------------------------------------------------------------- shapes

wh::Bounds2D WorldShape::Bounds() const {
    wh::Bounds2D b;
    if (radius > 0) {
        b.Add({{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}});
        return b;
    }
    for (wh::Vec2 p : points) b.Add({p, p});
    return b;
}

// For a circle the nearest x of the stretch to the centre gives the height. With centre (0, 2),
// radius 5 and the stretch 3 to 8, dx is 3 and the top is 2 + sqrt(25 - 9) = 6. A stretch that
// only touches the circle's side counts as a miss.
float WorldShape::TopOver(float x0, float x1) const {
    if (radius > 0) {
        float dx = center.x < x0 ? x0 - center.x : center.x > x1 ? center.x - x1 : 0;
        return dx < radius ? center.y + std::sqrt(radius * radius - dx * dx) : NONE;
    }
    // A convex polygon's highest point over the stretch is a corner inside it or where an
    // edge crosses one of its two ends.
    float top = NONE;
    for (size_t i = 0; i < points.size(); ++i) {
        wh::Vec2 p = points[i], q = points[(i + 1) % points.size()];
        if (p.x >= x0 && p.x <= x1) top = std::max(top, p.y);
        // The product is negative only when the edge's ends lie strictly on either side of x, so a
        // vertical edge never reaches the division. A corner exactly on x is taken by the test
        // above. Edge (0, 0) to (4, 2) at x = 1 gives 0 + 2 * 1 / 4 = 0.5.
        for (float x : {x0, x1})
            if ((p.x - x) * (q.x - x) < 0)
                top = std::max(top, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x));
    }
    return top;
}

wh::Bounds2D LetterShape::Extent(float degrees) const {
    wh::Bounds2D b;
    for (auto& piece : pieces)
        for (wh::Vec2 p : piece) {
            wh::Vec2 t = Turned(p, degrees);
            b.Add({t, t});
        }
    return b;
}

float LetterShape::Radius() const {
    float r = 0;
    for (auto& piece : pieces)
        for (wh::Vec2 p : piece) r = std::max(r, p.Length());
    return r;
}

// Appends to `out` without clearing it; FieldView::Of relies on this to gather many colliders in
// one list.
void AddWorldShapes(const wh::Collider2D& collider, std::vector<WorldShape>& out) {
    wh::Mat4 m = collider.GetObject()->WorldMatrix();
    auto world = [&m](wh::Vec2 p) { return m.TransformPoint({p, 0}).XY(); };
    for (const wh::Shape2D& s : collider.Def().shapes) {
        WorldShape w;
        if (s.type == wh::Shape2D::Type::Circle) {
            w.center = world(s.center);
            w.radius = s.radius * collider.GetObject()->LossyScale().x;
        } else {
            for (wh::Vec2 p : s.Corners()) w.points.push_back(world(p));
        }
        out.push_back(std::move(w));
    }
}

// ---------------------------------------------------------------- the field

FieldView FieldView::Of(const PlayField& field) {
    FieldView v;
    for (auto& h : field.hookObjects) {
        if (!h) continue;
        for (auto& c : h->colliders)
            if (c && !c->IsTrigger()) AddWorldShapes(*c, v.structure);
        v.structureBounds.Add(h->WorldBounds());
    }
    // Starts true and is only ever lowered, so a field without released letters reads as all
    // hanging.
    v.allHanging = true;
    for (auto& a : field.alphabetObjects) {
        if (!a || !a->isRelease) continue;
        v.allHanging = v.allHanging && a->IsTouchingHook();
        auto* c = a->GetObject()->GetComponent<wh::Collider2D>();
        if (!c) continue;
        // One collider can add several shapes, so the index where this letter's shapes begin is
        // kept and the box spans just those.
        size_t first = v.letters.size();
        AddWorldShapes(*c, v.letters);
        wh::Bounds2D b;
        for (size_t i = first; i < v.letters.size(); ++i) b.Add(v.letters[i].Bounds());
        v.letterBounds.push_back(b);
    }
    return v;
}

float FieldView::Top(float x0, float x1) const {
    float top = NONE;
    for (auto* list : {&structure, &letters})
        for (const WorldShape& s : *list) top = std::max(top, s.TopOver(x0, x1));
    return top;
}

wh::Bounds2D FieldView::All() const {
    wh::Bounds2D b = structureBounds;
    for (const wh::Bounds2D& l : letterBounds) b.Add(l);
    return b;
}

float FieldView::PileTop() const {
    float top = NONE;
    for (const wh::Bounds2D& l : letterBounds) top = std::max(top, l.max.y);
    return top;
}

// ---------------------------------------------------------------- the screen

wh::Vec2 ScreenView::Screen(wh::Vec2 world) const {
    if (!camera) return {};
    wh::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

bool ScreenView::OnScreen(wh::Vec2 world, float margin) const {
    if (!camera) return false;
    wh::Vec2 s = Screen(world);
    return s.x >= margin && s.y >= margin && s.x <= wh::REFERENCE_WIDTH - margin &&
           s.y <= wh::REFERENCE_HEIGHT - margin;
}

wh::Vec2 ScreenView::World(wh::Vec2 screen) const {
    if (!camera) return {};
    return camera->ScreenToWorldPoint(screen, 0).XY();
}

ScreenView ScreenView::Live() {
    ScreenView v;
    auto& rt = wh::Runtime::Get();
    if (wh::Object* o = rt.FindObject("targetCamera")) v.camera = o->GetComponent<wh::Camera>();
    PanelManager* tray = rt.FindFirst<PanelManager>();
    // The panel's world point needs the camera, hence the early return. Without a tray the camera
    // still maps points, while `trayTop` keeps the full screen height and `panel` its default.
    if (!tray || !v.camera) return v;
    if (auto* r = wh::RectTransform::Of(tray->GetObject())) v.trayTop = r->ScreenRect().y;
    auto panels = tray->VisiblePanels();
    if (!panels.empty())
        if (auto* r = wh::RectTransform::Of(panels.front()->GetObject()))
            v.panel = v.World(r->ScreenCenter());
    return v;
}

}  // namespace wordhook::Solver
