#pragma once
// A fixed pile of letter-shaped bodies dropped onto a static bar: the golden test's scene and
// the benchmark's. Header-only so the benchmark can share it.
#include "engine/core/Object.h"
#include "engine/geometry/GlyphGeometry.h"
#include "engine/physics/PhysicsWorld.h"

#include <string_view>
#include <vector>

namespace wh::test {

inline std::vector<Shape2D> LetterShapes(const GlyphGeometry& g) {
    std::vector<Shape2D> shapes;
    for (auto& p : g.pieces) shapes.push_back(Shape2D::Polygon(p));
    return shapes;
}

/// The hook: a bar 5 units wide at y = 3. The letters of `word` start in two rows above it.
inline std::vector<Rigidbody2D*> BuildLetterPile(GlyphBuilder& glyphs, std::string_view word) {
    Object* hook = Object::Create("hook");
    hook->SetLocalPosition({0, 3, 0});
    hook->AddComponent<Collider2D>(
        ColliderDef{{Shape2D::Box({5, 0.3f}), Shape2D::Circle(0.3f, {-2.5f, 0.3f})}});
    std::vector<Rigidbody2D*> bodies;
    for (size_t i = 0; i < word.size(); ++i) {
        auto g = glyphs.Build(char32_t(word[i]));
        Object* o = Object::Create(std::string(1, word[i]));
        float x = -3.0f + float(i % 6) * 1.15f, y = 5.0f + float(i / 6) * 1.6f;
        o->SetLocalPosition({x, y, 0});
        o->SetLocalRotation(Quat::FromZ(float(i) * 7.0f));
        bodies.push_back(o->AddComponent<Rigidbody2D>());
        o->AddComponent<Collider2D>(ColliderDef{LetterShapes(*g)});
    }
    return bodies;
}

}  // namespace wh::test
