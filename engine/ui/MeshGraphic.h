#pragma once
// A graphic with a custom mesh: coloured vertices in the element's local space (origin at
// the pivot, y up, pixels) and triangles as index triples. Raycasts use its rectangle.
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace wh {

struct UiVertex {
    Vec2 position;
    Color color = Color::White();
};

class MeshGraphic : public Graphic {
  public:
    Kind GetKind() const override { return Kind::Mesh; }
    /// Replaces the mesh; indices out of range are dropped with their triangle.
    void SetMesh(std::vector<UiVertex> vertices, std::vector<uint16_t> indices);
    /// The mesh's vertices.
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    /// Triangles as index triples.
    const std::vector<uint16_t>& Indices() const { return indices_; }

  private:
    std::vector<UiVertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace wh
