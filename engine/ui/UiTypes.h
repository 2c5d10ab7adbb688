#pragma once
// Small value types of the UI toolkit: rectangles, nine-slice borders, 2D affine maps,
// text alignment and the event type used for notices (click, value changed).
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace wh {

/// Axis-aligned rectangle: x, y of its min corner (screen: top-left), width, height.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    /// True when p lies inside or on the edge.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
    /// The overlap (zero size when none).
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    /// The centre point.
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

/// Nine-slice borders in sprite pixels.
struct Border {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Border&) const = default;
    /// True when some border is set.
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

/// p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// Maps a point.
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Maps a direction (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// Composition: first o, then this.
    Affine2 operator*(const Affine2& o) const {  // this ∘ o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// The inverse map (all zero when singular).
    Affine2 Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// Scale, then turn counter-clockwise by degrees, then move.
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * DEG2RAD, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A notice with listeners (click, value changed); listeners run in the order added.
template <class... A>
class UiEvent {
  public:
    /// Adds a listener; returns an id for RemoveListener.
    int AddListener(std::function<void(A...)> fn) {
        listeners_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    /// Removes the listener with this id.
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    /// Removes every listener.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Calls every listener; listeners added meanwhile wait for the next call.
    void Invoke(A... args) {
        auto copy = listeners_;
        for (auto& l : copy) l.second(args...);
    }
    /// Number of listeners.
    size_t ListenerCount() const { return listeners_.size(); }

  private:
    std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
    int next_ = 0;
};

}  // namespace wh
