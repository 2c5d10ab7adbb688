/*
 * Turns flat ring groups into solid slabs and joins finished meshes. ExtrudeRegions triangulates
 * each region once, uses the result for both face and back, then walks the outer ring and the
 * holes to wall them in. Triangles collect in three separate lists while vertices go straight into
 * the mesh, and the lists are laid end to end only after the last region. Append keeps the same
 * one-range-per-submesh layout when two meshes are merged.
 */
#include "engine/geometry/MeshData.h"

#include <cmath>

namespace wh {

// The new index list is built aside because the old submesh ranges still refer to the old one
// until both are swapped in at the end. Only indices covered by a submesh are carried over.
void MeshData::Append(const MeshData& o) {
    // Rebuild index order so that each submesh stays contiguous.
    size_t parts = std::max(submeshes.size(), o.submeshes.size());
    std::vector<uint32_t> merged;
    std::vector<SubMesh> subs(parts);
    // The other mesh's indices count from its own first vertex, so they shift by the vertex count
    // held before its positions are added: with 4 vertices here, its index 2 becomes 6.
    uint32_t base = uint32_t(positions.size());
    for (size_t s = 0; s < parts; ++s) {
        subs[s].indexStart = uint32_t(merged.size());
        if (s < submeshes.size())
            merged.insert(merged.end(), indices.begin() + submeshes[s].indexStart,
                          indices.begin() + submeshes[s].indexStart + submeshes[s].indexCount);
        if (s < o.submeshes.size())
            for (uint32_t k = 0; k < o.submeshes[s].indexCount; ++k)
                merged.push_back(base + o.indices[o.submeshes[s].indexStart + k]);
        subs[s].indexCount = uint32_t(merged.size()) - subs[s].indexStart;
    }
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    indices = std::move(merged);
    submeshes = std::move(subs);
}

namespace {

uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return uint32_t(m.positions.size() - 1);
}

// Sides of one ring (counter-clockwise rings face outward to the right of travel).
void AddRingSides(MeshData& m, const std::vector<Vec2>& ring, const ExtrudeOptions& o,
                  std::vector<uint32_t>& idx) {
    size_t n = ring.size();
    if (n < 2) return;
    float zf = o.zCenter - o.depth * 0.5f, zb = o.zCenter + o.depth * 0.5f;
    // Comparing cosines avoids an acos per corner. At 35 degrees the limit is about 0.819: a 30
    // degree turn (0.866) is smoothed, a 45 degree turn (0.707) stays a hard edge.
    float cosSmooth = std::cos(o.smoothAngle * DEG2RAD);
    std::vector<Vec2> en(n);  // outward normal of edge i (ring[i] -> ring[i+1])
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = (ring[(i + 1) % n] - ring[i]).Normalized();
        // Travelling along +x gives (0, -1), which is outside a counter-clockwise ring. Holes run
        // clockwise, so the same formula points into the opening, away from the material.
        en[i] = {d.y, -d.x};
    }
    // Distance travelled so far, so the texture runs on from edge to edge; it starts again at 0
    // for each ring.
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % n];
        float len = (b - a).Length();
        if (len <= 0) continue;
        // Smooth with a neighbour edge when the corner between them is shallow.
        auto vertexNormal = [&](size_t other) {
            Vec2 e = en[i];
            if (en[i].Dot(en[other]) >= cosSmooth) e = (en[i] + en[other]).Normalized();
            return Vec3(e, 0);
        };
        Vec3 na = vertexNormal((i + n - 1) % n), nb = vertexNormal((i + 1) % n);
        float ua = along / o.uvSize, ub = (along + len) / o.uvSize, vz = o.depth / o.uvSize;
        // Each edge gets four vertices of its own, since a hard corner needs two normals at one
        // point.
        uint32_t v0 = AddVertex(m, {a, zf}, na, {ua, 0});
        uint32_t v1 = AddVertex(m, {b, zf}, nb, {ub, 0});
        uint32_t v2 = AddVertex(m, {b, zb}, nb, {ub, vz});
        uint32_t v3 = AddVertex(m, {a, zb}, na, {ua, vz});
        // (v1 − v0) × (v2 − v0) = depth · (d.y, −d.x, 0): the outward side normal.
        idx.insert(idx.end(), {v0, v1, v2, v0, v2, v3});
        along += len;
    }
}

}  // namespace

MeshData ExtrudeRegions(std::span<const RingGroup> regions, const ExtrudeOptions& o) {
    MeshData m;
    std::vector<uint32_t> face, sides, back;
    float zf = o.zCenter - o.depth * 0.5f, zb = o.zCenter + o.depth * 0.5f;
    std::vector<Vec2> pts;
    std::vector<uint32_t> tris;
    for (const RingGroup& g : regions) {
        pts.clear();
        tris.clear();
        TriangulateRegion(g, pts, tris);
        // Triangle indices count from the start of pts, which is refilled for each region, so they
        // need the offset of this region's first vertex in the mesh.
        uint32_t baseF = uint32_t(m.positions.size());
        for (Vec2 p : pts) AddVertex(m, {p, zf}, {0, 0, -1}, (p - o.uvOrigin) / o.uvSize);
        uint32_t baseB = uint32_t(m.positions.size());
        for (Vec2 p : pts) AddVertex(m, {p, zb}, {0, 0, 1}, (p - o.uvOrigin) / o.uvSize);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // Counter-clockwise in x-y has its cross product along +z: the back keeps the
            // order, the face (seen from −z) reverses it.
            face.insert(face.end(), {baseF + tris[t], baseF + tris[t + 2], baseF + tris[t + 1]});
            back.insert(back.end(), {baseB + tris[t], baseB + tris[t + 1], baseB + tris[t + 2]});
        }
        AddRingSides(m, g.outer, o, sides);
        for (auto& h : g.holes) AddRingSides(m, h, o, sides);
    }
    // All three entries exist even when no region yields triangles; an empty part has a count of
    // 0.
    m.submeshes.resize(MeshData::PartCount);
    for (auto* part : {&face, &sides, &back}) {
        SubMesh s{uint32_t(m.indices.size()), uint32_t(part->size())};
        m.indices.insert(m.indices.end(), part->begin(), part->end());
        m.submeshes[size_t(part == &face ? 0 : part == &sides ? 1 : 2)] = s;
    }
    return m;
}

}  // namespace wh
