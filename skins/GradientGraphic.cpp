/*
 * Draws a vertical gradient as a strip of quads, each band sharing its upper two vertices with the
 * band above. Update compares the current size, gradient and split with the copies kept at the
 * last build, and PopulateMesh runs again only on a difference.
 */
#include "skins/GradientGraphic.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {
// Vertex colours are stored at 8 bits per channel.
wh::Color Quantize(wh::Color c) {
    // Rounds to the nearest of 256 steps: 0.5 gives round(127.5) / 255 = 128 / 255, about 0.502.
    auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
}  // namespace

wh::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return wh::Color::White();
    if (t <= keys.front().time) return keys.front().color;
    // Keys must be in ascending time, as the first one at or past t ends the segment. With keys at
    // 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return wh::Color::Lerp(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

void GradientGraphic::Awake() {
    MeshGraphic::Awake();
    PopulateMesh();
}

void GradientGraphic::Update() {
    RefreshMesh();
}

void GradientGraphic::RefreshMesh() {
    // Without a RectTransform the size is compared with itself, so only a new gradient or split
    // causes a rebuild.
    wh::Vec2 size = GetRectTransform() ? GetRectTransform()->Size() : builtSize_;
    if (size != builtSize_ || split != builtSplit_ || !(gradient == builtGradient_)) PopulateMesh();
}

void GradientGraphic::PopulateMesh() {
    wh::Rect r = GetRectTransform() ? GetRectTransform()->LocalRect() : wh::Rect{};
    builtSize_ = {r.w, r.h};
    builtGradient_ = gradient;
    builtSplit_ = split;
    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;  // y up: y1 is the top edge
    std::vector<wh::UiVertex> v;
    std::vector<uint16_t> idx;
    wh::Color top = Quantize(gradient.Evaluate(0));
    v.push_back({{x0, y1}, top});
    v.push_back({{x1, y1}, top});
    // 16-bit indices bound the band count; no real gradient comes near it.
    const int bands = std::min(split, 30000) + 1;
    if (split >= 0) {
        for (int i = 1; i <= bands; ++i) {
            float t = float(i) / float(bands);
            float y = y0 + (y1 - y0) * (1 - t);
            wh::Color c = Quantize(gradient.Evaluate(t));
            v.push_back({{x0, y}, c});
            v.push_back({{x1, y}, c});
            int k = 2 * i + 1;
            // Two triangles per band. For the first band k is 3, giving 0, 2, 1 and 1, 2, 3, where
            // 0 and 1 are the top edge and 2 and 3 the band's lower edge.
            idx.insert(idx.end(), {uint16_t(k - 3), uint16_t(k - 1), uint16_t(k - 2),
                                   uint16_t(k - 2), uint16_t(k - 1), uint16_t(k)});
        }
    }
    SetMesh(std::move(v), std::move(idx));
}

}  // namespace wordhook
