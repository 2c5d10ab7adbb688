#pragma once
// A stage's star: it spins, and shows its lit material in every frame in which a letter
// that hangs on the structure overlaps it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace wh {
class Collider2D;
class Material;
class MeshRenderer;
class Object;
}  // namespace wh

namespace wordhook {

class StarObject : public wh::Component {
  public:
    wh::Handle<wh::Collider2D> starCollider;
    wh::Handle<wh::Object> starTransform;
    float rotateSpeed = 30;  ///< degrees per second
    wh::Handle<wh::MeshRenderer> meshRenderer;
    std::shared_ptr<wh::Material> defaultMaterial;
    std::shared_ptr<wh::Material> emissionMaterial;
    std::vector<wh::Collider2D*> overlapResult;

    /// Whether a hanging, live letter overlaps the star now.
    bool CheckOverlap();

    void Start() override;
    void Update() override;
};

}  // namespace wordhook
