/*
 * Fills meshes and builds the stock quad and box. Both factories pass their geometry through Set,
 * which checks the indices, recomputes the bounds and raises the version that backends compare
 * with their uploaded copy.
 */
#include "engine/render/Mesh.h"

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace wh {

Mesh::~Mesh() {
    GpuReleaseQueue::Push(1, gpuId);
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    WH_ASSERT(indices.size() % 3 == 0, "mesh indices must come in triangles");
    for (uint32_t i : indices) WH_ASSERT(i < vertices.size(), "mesh index out of range");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Seeding from the first vertex keeps the origin out of the bounds: x values 2..5 give a
    // minimum of 2, not 0. An empty mesh gets zero bounds.
    min_ = max_ = vertices_.empty() ? Vec3{} : vertices_[0].position;
    for (const Vertex& v : vertices_) {
        min_ = {std::min(min_.x, v.position.x), std::min(min_.y, v.position.y),
                std::min(min_.z, v.position.z)};
        max_ = {std::max(max_.x, v.position.x), std::max(max_.y, v.position.y),
                std::max(max_.z, v.position.z)};
    }
    ++version_;
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    float x = w / 2, y = h / 2;
    m->Set({{{-x, -y, 0}, {0, 0, -1}, {0, 0}},
            {{x, -y, 0}, {0, 0, -1}, {1, 0}},
            {{x, y, 0}, {0, 0, -1}, {1, 1}},
            {{-x, y, 0}, {0, 0, -1}, {0, 1}}},
           {0, 1, 2, 0, 2, 3});
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 s) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    Vec3 h = s * 0.5f;
    // Each face: normal n, two axes u and w spanning it.
    const Vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], w = f[2];
        // Taken before the four corners are pushed, so the second face starts at 4 and adds 4, 5,
        // 6, 4, 6, 7.
        uint32_t base = uint32_t(v.size());
        const float cs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : cs) {
            Vec3 p = n + u * c[0] + w * c[1];
            // Corners lie at ±1 before scaling by the half size: for size (2, 4, 6), (-1, -1, -1)
            // becomes (-1, -2, -3).
            v.push_back({p.Scale(h), n, {(c[0] + 1) / 2, (c[1] + 1) / 2}});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->Set(std::move(v), std::move(idx));
    return m;
}

}  // namespace wh
