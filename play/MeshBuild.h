#pragma once
// Turns generated mesh data (faces, sides, back) into meshes the renderer draws.
#include "engine/geometry/MeshData.h"
#include "engine/render/Mesh.h"

#include <initializer_list>
#include <memory>

namespace wordhook {

/// A render mesh holding the listed parts of `data` (all vertices kept, only their triangles).
std::shared_ptr<wh::Mesh> BuildMesh(const wh::MeshData& data,
                                    std::initializer_list<wh::MeshData::Part> parts);

}  // namespace wordhook
