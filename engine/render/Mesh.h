#pragma once
// Triangle meshes: positions, normals, texture coordinates and vertex colours, indexed.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wh {

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 0, -1};
    Vec2 uv;
    Color color = Color::White();
};

class Mesh {
  public:
    /// An empty mesh (draws nothing).
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Replaces the geometry; indices are triangles (three per face) into `vertices`.
    void Set(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    /// The vertices.
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    /// Triangle indices, three per triangle.
    const std::vector<uint32_t>& Indices() const { return indices_; }
    /// Bumped by every change; backends re-upload when it differs from what they hold.
    uint32_t Version() const { return version_; }
    /// Axis-aligned bounds of the vertices in the mesh's own space.
    Vec3 BoundsMin() const { return min_; }
    Vec3 BoundsMax() const { return max_; }

    /// A w×h rectangle in the xy plane centred on the origin, facing -z, uv 0..1 (v up).
    static std::shared_ptr<Mesh> Quad(float w, float h);
    /// A box of the given size centred on the origin (uv 0..1 on each face).
    static std::shared_ptr<Mesh> Box(Vec3 size);

    /// Backend slot (0: not uploaded); only backends touch it.
    uint32_t gpuId = 0;
    uint32_t gpuVersion = 0;

  private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 min_{}, max_{};
    uint32_t version_ = 1;
};

}  // namespace wh
