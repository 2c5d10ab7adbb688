#pragma once
// A UI graphic whose mesh is a vertical colour gradient in bands: split + 1 equal bands from
// the top edge (the gradient at 0) to the bottom edge (the gradient at 1).
#include "engine/ui/MeshGraphic.h"

#include <vector>

namespace wordhook {

/// Colour keys over time 0..1, blended linearly between keys and held past the ends.
struct ColorGradient {
    struct Key {
        float time;
        wh::Color color;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys{{0, wh::Color::Black()}, {1, wh::Color::White()}};
    wh::Color Evaluate(float t) const;
    bool operator==(const ColorGradient&) const = default;
};

class GradientGraphic : public wh::MeshGraphic {
  public:
    ColorGradient gradient;
    int split = 0;

    void Awake() override;
    /// Keeps the mesh up to date (see RefreshMesh).
    void Update() override;
    /// Rebuilds the mesh when the rectangle's size, `gradient` or `split` changed since the
    /// last build.
    void RefreshMesh() override;
    /// Fills the mesh from the rectangle, `gradient` and `split` (negative: two vertices, no
    /// triangles).
    void PopulateMesh();

  private:
    wh::Vec2 builtSize_{-1, -1};
    ColorGradient builtGradient_;
    int builtSplit_ = 0;
};

}  // namespace wordhook
