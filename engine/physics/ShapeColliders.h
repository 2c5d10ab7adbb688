#pragma once
// Colliders from authored shape templates (content/hooks, content/stars).
#include "engine/geometry/ShapeTemplate.h"
#include "engine/physics/Collider2D.h"

#include <vector>

namespace wh {

/// The physics shapes of one authored shape, in the template's units.
std::vector<Shape2D> ShapesFromSpec(const ShapeSpec& spec);
/// Adds one Collider2D per authored collider of the template to `obj` (in template order);
/// `base` supplies the layer and material, each shape its own trigger flag.
std::vector<Collider2D*> AddTemplateColliders(Object* obj, const ShapeTemplate& t,
                                              const ColliderDef& base = {});

}  // namespace wh
