#pragma once
// Mesh data for the renderer: positions, normals, texture coordinates, triangle indices and
// submeshes, built by extruding flat regions into solid slabs.
#include "engine/core/Math.h"
#include "engine/geometry/Tessellation.h"

#include <cstdint>
#include <span>
#include <vector>

namespace wh {

/// A contiguous range of `MeshData::indices` drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

/// Triangle mesh in local units. Every triangle (a, b, c) satisfies: cross(b − a, c − a)
/// points along its outward normal (the side it is seen from).
struct MeshData {
    /// Submesh order of an extruded slab: the face (toward −z, the camera), the sides, the back.
    enum Part { Face = 0, Sides = 1, Back = 2, PartCount = 3 };
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;

    /// Number of vertices and of triangles.
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    /// Appends another mesh, concatenating submesh i of both (missing ones count as empty).
    void Append(const MeshData& other);
};

struct ExtrudeOptions {
    float depth = 0.3f;  ///< thickness along z in units; the slab spans z in [zCenter − depth/2,
                         ///< zCenter + depth/2]
    float zCenter = 0.0f;
    /// Sides are shaded smooth across outline corners flatter than this (degrees).
    float smoothAngle = 35.0f;
    /// Face and back UVs are (p − uvOrigin) / uvSize; sides get (distance along the outline,
    /// depth from the face) / uvSize.
    Vec2 uvOrigin{0, 0};
    float uvSize = 1.0f;
};

/// Extrudes the regions into a closed slab with submeshes Face, Sides, Back. Regions whose
/// triangulation fails to cover them still give their sides.
MeshData ExtrudeRegions(std::span<const RingGroup> regions, const ExtrudeOptions& options = {});

}  // namespace wh
