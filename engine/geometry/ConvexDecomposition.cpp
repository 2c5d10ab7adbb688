/*
 * Starts with one piece per triangle and repeatedly joins the two neighbours whose union is
 * convex, within the vertex limit and largest in area, until no pair qualifies. Pieces are loops
 * of indices into `points` while merging, so shared edges can be matched exactly. Join builds a
 * candidate, and EffectiveCount and ConvexLoop judge it. Coordinates are copied out and tidied
 * once merging has ended.
 */
#include "engine/geometry/ConvexDecomposition.h"

#include "engine/geometry/Polygon.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace wh {
namespace {

// Vertex count once collinear runs are ignored, as the physics engine's hull would see it.
int EffectiveCount(const std::vector<uint32_t>& poly, std::span<const Vec2> P) {
    int n = int(poly.size()), count = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = P[poly[size_t((i + n - 1) % n)]], b = P[poly[size_t(i)]],
             c = P[poly[size_t((i + 1) % n)]];
        // The cross product divided by |ac| is the distance of b from the line a-c. For (0,0),
        // (1,0), (2,0) it is 0, so the middle vertex is not counted. When a and c coincide there
        // is no line, and b counts.
        float ac = (c - a).Length();
        if (ac > 0 && std::fabs((b - a).Cross(c - a)) / ac < 1e-5f) continue;
        ++count;
    }
    return count;
}

// Tests the turn at each corner first, with a tolerance scaled by the two edge lengths, then lets
// IsConvex judge the whole loop. Two equal neighbouring indices mean a zero-length edge and fail.
bool ConvexLoop(const std::vector<uint32_t>& poly, std::span<const Vec2> P) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        if (poly[i] == poly[(i + 1) % n]) return false;
        Vec2 a = P[poly[i]], b = P[poly[(i + 1) % n]], c = P[poly[(i + 2) % n]];
        float cr = (b - a).Cross(c - b);
        if (cr < -1e-7f * std::max(1e-12f, (b - a).Length() * (c - b).Length())) return false;
    }
    std::vector<Vec2> pts;
    for (uint32_t i : poly) pts.push_back(P[i]);
    return IsConvex(pts, 1e-5f);
}

// The union of two loops that share the directed edge u->v in `a` (and v->u in `b`).
std::vector<uint32_t> Join(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                           size_t ia, size_t ib) {
    // Joining {0,1,2} and {2,1,3} across 1->2 (ia 1, ib 0) gives {2,0,1} from `a`, then 3 from
    // `b`: na + nb - 2 vertices, with the shared edge gone.
    std::vector<uint32_t> out;
    size_t na = a.size(), nb = b.size();
    // a: ..., u=a[ia], v=a[ia+1], ...  b: ..., v=b[ib], u=b[ib+1], ...
    for (size_t k = 0; k < na; ++k) out.push_back(a[(ia + 1 + k) % na]);  // v ... u
    for (size_t k = 2; k < nb; ++k) out.push_back(b[(ib + k) % nb]);      // after u, up to before v
    return out;
}

}  // namespace

std::vector<std::vector<Vec2>> MergeIntoConvexPieces(std::span<const Vec2> points,
                                                     std::span<const uint32_t> triangles,
                                                     int maxVertices) {
    // Canonical index per coordinate, so bridge duplicates share edges.
    std::map<std::pair<float, float>, uint32_t> canon;
    // emplace keeps the first entry, so if points 0 and 5 coincide, both map to 0.
    std::vector<uint32_t> remap(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        remap[i] =
            canon.emplace(std::make_pair(points[i].x, points[i].y), uint32_t(i)).first->second;
    std::vector<std::vector<uint32_t>> polys;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<uint32_t> tri{remap[triangles[t]], remap[triangles[t + 1]],
                                  remap[triangles[t + 2]]};
        // Remapping can collapse a triangle whose corners share coordinates; it has no area and
        // would add an edge from a vertex to itself.
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
        polys.push_back(std::move(tri));
    }
    // Merged-away polygons are flagged rather than erased, so indices into `polys` stay valid.
    std::vector<bool> alive(polys.size(), true);
    auto area = [&](const std::vector<uint32_t>& p) {
        std::vector<Vec2> pts;
        for (uint32_t i : p) pts.push_back(points[i]);
        return SignedArea(pts);
    };
    // A merge shifts positions within the loop, so the edge map is rebuilt each round. A round
    // either removes one live polygon or ends the loop, so it terminates.
    for (;;) {
        // Edge map of live polygons: directed edge -> (polygon, position).
        std::map<std::pair<uint32_t, uint32_t>, std::pair<size_t, size_t>> edges;
        for (size_t p = 0; p < polys.size(); ++p) {
            if (!alive[p]) continue;
            for (size_t i = 0; i < polys[p].size(); ++i)
                edges[{polys[p][i], polys[p][(i + 1) % polys[p].size()]}] = {p, i};
        }
        float bestArea = -1;
        size_t bestA = 0, bestB = 0;
        std::vector<uint32_t> best;
        for (auto& [e, where] : edges) {
            auto it = edges.find({e.second, e.first});
            // Neighbours wound the same way run along a shared edge in opposite directions, hence
            // the reversed lookup. Requiring the higher polygon index on the other side tries an
            // edge once and rules out joining a polygon to itself.
            if (it == edges.end() || it->second.first <= where.first) continue;
            auto joined =
                Join(polys[where.first], polys[it->second.first], where.second, it->second.second);
            if (EffectiveCount(joined, points) > maxVertices || !ConvexLoop(joined, points))
                continue;
            float a = area(joined);
            // A strict comparison keeps the first of equal areas, and the map's order is fixed, so
            // the same input gives the same pieces.
            if (a > bestArea)
                bestArea = a, bestA = where.first, bestB = it->second.first,
                best = std::move(joined);
        }
        if (bestArea < 0) break;
        polys[bestA] = std::move(best);
        alive[bestB] = false;
    }
    std::vector<std::vector<Vec2>> out;
    for (size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        std::vector<Vec2> pts;
        for (uint32_t i : polys[p]) pts.push_back(points[i]);
        // Collinear vertices are removed only now: during merging they can still be the ends of
        // edges shared with a neighbour. That is why EffectiveCount skips them instead of deleting
        // them.
        RemoveDuplicatesAndCollinear(pts, 1e-6f, 1e-5f);
        MakeCounterClockwise(pts);
        out.push_back(std::move(pts));
    }
    return out;
}

}  // namespace wh
