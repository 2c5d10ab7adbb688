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
    /// Brings the mesh up to date with what it is built from; the toolkit calls it before it
    /// reads the mesh for drawing. The plain mesh graphic has nothing to rebuild.
    virtual void RefreshMesh() {}

  private:
    std::vector<UiVertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace wh
