/*
 * Builds a mesh that draws only the chosen submeshes, in the order the parts are given.
 */
#include "play/MeshBuild.h"

namespace wordhook {

std::shared_ptr<wh::Mesh> BuildMesh(const wh::MeshData& data,
                                    std::initializer_list<wh::MeshData::Part> parts) {
    std::vector<wh::Vertex> vertices(data.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = data.positions[i];
        // Normals and uvs may be shorter than positions; vertices past their end keep the
        // defaults.
        if (i < data.normals.size()) vertices[i].normal = data.normals[i];
        if (i < data.uvs.size()) vertices[i].uv = data.uvs[i];
    }
    std::vector<uint32_t> indices;
    for (auto part : parts) {
        if (size_t(part) >= data.submeshes.size()) continue;
        const wh::SubMesh& s = data.submeshes[part];
        // Every vertex was copied, so indices stay valid unchanged: indexStart 6 with indexCount 3
        // appends entries 6 to 8.
        indices.insert(indices.end(), data.indices.begin() + s.indexStart,
                       data.indices.begin() + s.indexStart + s.indexCount);
    }
    auto mesh = std::make_shared<wh::Mesh>();
    mesh->Set(std::move(vertices), std::move(indices));
    return mesh;
}

}  // namespace wordhook
