/*
 * Turns authored shapes into collider components, one for each shape, even where a shape breaks
 * into several polygons or yields none.
 */
#include "engine/physics/ShapeColliders.h"

#include "engine/core/Object.h"

namespace wh {

std::vector<Shape2D> ShapesFromSpec(const ShapeSpec& s) {
    switch (s.kind) {
        case ShapeKind::Box:
            return {Shape2D::Box(s.size, s.position, s.rotation)};
        case ShapeKind::Circle:
            return {Shape2D::Circle(s.radius, s.position)};
        case ShapeKind::Polygon:
        case ShapeKind::Arc: {
            std::vector<Shape2D> out;
            for (auto& p : ShapePolygons(s)) out.push_back(Shape2D::Polygon(p));
            return out;
        }
        // A star gives no physics shapes; AddShapeColliders still adds its collider, so results
        // keep the same indices as the input.
        case ShapeKind::Star:
            return {};
    }
    return {};
}

std::vector<Collider2D*> AddShapeColliders(Object* obj, const std::vector<ShapeSpec>& shapes,
                                           const ColliderDef& base) {
    std::vector<Collider2D*> out;
    for (const ShapeSpec& s : shapes) {
        // Each shape gets its own copy, because the definition is moved away below.
        ColliderDef d = base;
        d.shapes = ShapesFromSpec(s);
        d.isTrigger = s.trigger;
        out.push_back(obj->AddComponent<Collider2D>(std::move(d)));
    }
    return out;
}

}  // namespace wh
