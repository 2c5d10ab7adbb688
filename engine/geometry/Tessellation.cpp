#include "engine/geometry/Tessellation.h"

#include "engine/geometry/Polygon.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wh {

std::vector<RingGroup> GroupRings(std::span<const std::vector<Vec2>> contours) {
    std::vector<const std::vector<Vec2>*> rings;
    for (auto& c : contours)
        if (c.size() >= 3 && std::fabs(SignedArea(c)) > 1e-9f) rings.push_back(&c);
    size_t n = rings.size();
    std::vector<int> depth(n, 0), parent(n, -1);
    std::vector<float> area(n);
    for (size_t i = 0; i < n; ++i) area[i] = std::fabs(SignedArea(*rings[i]));
    for (size_t i = 0; i < n; ++i) {
        // A contour's first point decides containment: glyph contours never cross.
        for (size_t j = 0; j < n; ++j) {
            if (i == j || !PointInPolygon(*rings[j], (*rings[i])[0])) continue;
            ++depth[i];
            if (parent[i] < 0 || area[j] < area[size_t(parent[i])]) parent[i] = int(j);
        }
    }
    std::vector<RingGroup> groups;
    std::vector<int> groupOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2) continue;
        groupOf[i] = int(groups.size());
        RingGroup g;
        g.outer = *rings[i];
        MakeCounterClockwise(g.outer);
        groups.push_back(std::move(g));
    }
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 == 0 || parent[i] < 0 || groupOf[size_t(parent[i])] < 0) continue;
        std::vector<Vec2> h = *rings[i];
        MakeCounterClockwise(h);
        std::reverse(h.begin(), h.end());
        groups[size_t(groupOf[size_t(parent[i])])].holes.push_back(std::move(h));
    }
    return groups;
}

namespace {

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto orient = [](Vec2 p, Vec2 q, Vec2 r) { return (q - p).Cross(r - p); };
    float d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// True when the direction from loop vertex i towards `t` leaves into the inside of the
// counter-clockwise loop: within its corner there. Of two copies of one point (a bridge made
// earlier passes twice through each end) only one corner faces `t`.
bool InsideCorner(const std::vector<uint32_t>& loop, const std::vector<Vec2>& pts, size_t i,
                  Vec2 t) {
    size_t n = loop.size();
    Vec2 prev = pts[loop[(i + n - 1) % n]], v = pts[loop[i]], next = pts[loop[(i + 1) % n]];
    Vec2 d = t - v;
    if ((v - prev).Cross(next - v) >= 0)  // a convex corner: between the two edges
        return (next - v).Cross(d) > 0 && d.Cross(prev - v) > 0;
    // a reflex corner: anywhere but between the two edges outside
    return !((prev - v).Cross(d) > 0 && d.Cross(next - v) > 0);
}

// The working polygon: a cyclic list of indices into the point array.
struct Loop {
    const std::vector<Vec2>& pts;
    std::vector<uint32_t> ids;
};

// Splices every hole into the outer loop through a bridge to the nearest visible vertex,
// rightmost hole first, so later bridges never cross earlier ones.
void BridgeHoles(std::vector<uint32_t>& loop, const std::vector<Vec2>& pts,
                 const std::vector<std::pair<uint32_t, uint32_t>>& holeRanges) {
    std::vector<size_t> order(holeRanges.size());
    std::iota(order.begin(), order.end(), 0);
    auto rightmost = [&](size_t h) {
        uint32_t best = holeRanges[h].first;
        for (uint32_t i = holeRanges[h].first; i < holeRanges[h].second; ++i)
            if (pts[i].x > pts[best].x) best = i;
        return best;
    };
    // Stable sorts throughout: ties keep their order with every standard library.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pts[rightmost(a)].x > pts[rightmost(b)].x; });
    std::vector<bool> merged(holeRanges.size(), false);
    for (size_t h : order) {
        uint32_t m = rightmost(h);
        Vec2 mp = pts[m];
        // Candidates nearest first; the first whose bridge crosses no edge wins.
        std::vector<size_t> cand(loop.size());
        std::iota(cand.begin(), cand.end(), 0);
        std::stable_sort(cand.begin(), cand.end(), [&](size_t a, size_t b) {
            Vec2 da = pts[loop[a]] - mp, db = pts[loop[b]] - mp;
            return da.Dot(da) < db.Dot(db);
        });
        auto blocked = [&](Vec2 v) {
            for (size_t i = 0; i < loop.size(); ++i)
                if (SegmentsCross(mp, v, pts[loop[i]], pts[loop[(i + 1) % loop.size()]]))
                    return true;
            for (size_t k = 0; k < holeRanges.size(); ++k) {
                if (merged[k]) continue;
                auto [s, e] = holeRanges[k];
                for (uint32_t i = s; i < e; ++i)
                    if (SegmentsCross(mp, v, pts[i], pts[i + 1 < e ? i + 1 : s])) return true;
            }
            return false;
        };
        size_t at = cand.empty() ? 0 : cand[0];
        for (size_t c : cand)
            if (InsideCorner(loop, pts, c, mp) && !blocked(pts[loop[c]])) {
                at = c;
                break;
            }
        // loop: ... v, m, m+1, ..., m-1, m, v, ...
        auto [s, e] = holeRanges[h];
        std::vector<uint32_t> ins;
        uint32_t count = e - s;
        for (uint32_t k = 0; k <= count; ++k) ins.push_back(s + (m - s + k) % count);
        ins.push_back(loop[at]);
        loop.insert(loop.begin() + long(at) + 1, ins.begin(), ins.end());
        merged[h] = true;
    }
}

bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return (b - a).Cross(p - a) > 0 && (c - b).Cross(p - b) > 0 && (a - c).Cross(p - c) > 0;
}

}  // namespace

bool TriangulateRegion(const RingGroup& region, std::vector<Vec2>& points,
                       std::vector<uint32_t>& indices) {
    points = region.outer;
    std::vector<std::pair<uint32_t, uint32_t>> holeRanges;
    for (auto& h : region.holes) {
        if (h.size() < 3) continue;
        uint32_t s = uint32_t(points.size());
        points.insert(points.end(), h.begin(), h.end());
        holeRanges.push_back({s, uint32_t(points.size())});
    }
    std::vector<uint32_t> loop(region.outer.size());
    std::iota(loop.begin(), loop.end(), 0u);
    BridgeHoles(loop, points, holeRanges);

    bool clean = true;
    const auto& P = points;
    while (loop.size() > 3) {
        size_t n = loop.size();
        bool cut = false;
        // Of all ears, clip the best shaped one: fewer slivers, so the convex merge that
        // follows finds fatter pieces.
        size_t bestEar = SIZE_MAX;
        float bestQuality = -1;
        for (size_t i = 0; i < n && !cut; ++i) {
            Vec2 a = P[loop[(i + n - 1) % n]], b = P[loop[i]], c = P[loop[(i + 1) % n]];
            float cr = (b - a).Cross(c - b);
            if (cr <= 0) {
                if (cr == 0 && (b - a).Dot(c - b) >= 0) {  // straight or doubled-back: drop b
                    loop.erase(loop.begin() + long(i));
                    cut = true;
                }
                continue;
            }
            bool ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                Vec2 p = P[loop[k]];
                if (p == a || p == b || p == c) continue;
                if (InTriangle(a, b, c, p)) ear = false;
            }
            if (!ear) continue;
            float edges = (b - a).Dot(b - a) + (c - b).Dot(c - b) + (a - c).Dot(a - c);
            float quality = edges > 0 ? cr / edges : 0;  // 1/(2√3)·(4√3·area/Σ edge²)
            if (quality > bestQuality) bestQuality = quality, bestEar = i;
        }
        if (!cut && bestEar != SIZE_MAX) {
            size_t i = bestEar;
            indices.insert(indices.end(), {loop[(i + n - 1) % n], loop[i], loop[(i + 1) % n]});
            loop.erase(loop.begin() + long(i));
            cut = true;
        }
        if (!cut) {
            // No ear: the outline touches itself. Cut the most convex corner anyway.
            clean = false;
            size_t best = 0;
            float bestCr = -INFINITY;
            for (size_t i = 0; i < n; ++i) {
                Vec2 a = P[loop[(i + n - 1) % n]], b = P[loop[i]], c = P[loop[(i + 1) % n]];
                float cr = (b - a).Cross(c - b);
                if (cr > bestCr) bestCr = cr, best = i;
            }
            if (bestCr > 0)
                indices.insert(indices.end(),
                               {loop[(best + n - 1) % n], loop[best], loop[(best + 1) % n]});
            loop.erase(loop.begin() + long(best));
        }
    }
    if (loop.size() == 3 && (P[loop[1]] - P[loop[0]]).Cross(P[loop[2]] - P[loop[0]]) > 0)
        indices.insert(indices.end(), {loop[0], loop[1], loop[2]});
    return clean;
}

}  // namespace wh
