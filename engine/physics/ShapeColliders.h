#pragma once
// Colliders from authored shapes.
#include "engine/geometry/ShapeSpec.h"
#include "engine/physics/Collider2D.h"

#include <vector>

namespace wh {

/// The physics shapes of one authored shape, in the template's units.
std::vector<Shape2D> ShapesFromSpec(const ShapeSpec& spec);
/// Adds one Collider2D per authored shape to `obj` (in order); `base` supplies the layer and
/// material, each shape its own trigger flag.
std::vector<Collider2D*> AddShapeColliders(Object* obj, const std::vector<ShapeSpec>& shapes,
                                           const ColliderDef& base = {});

}  // namespace wh
