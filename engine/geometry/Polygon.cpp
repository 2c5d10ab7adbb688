/*
 * Measures, checks and mends 2D polygons held as open vertex lists whose last point joins the
 * first. Validation runs from cheap counts to the convexity test, which compares the polygon with
 * its own hull. Repair uses the other helpers in sequence: it takes the hull, thins out close and
 * nearly straight points, cuts the vertex count, and then validates again. The functions share no
 * state, and those that change a polygon do so in place.
 */
#include "engine/geometry/Polygon.h"

#include <algorithm>
#include <cmath>

namespace wh {

std::string_view PolygonIssueText(PolygonIssue issue) {
    switch (issue) {
        case PolygonIssue::Ok:
            return "ok";
        case PolygonIssue::TooFewVertices:
            return "fewer than 3 vertices";
        case PolygonIssue::TooManyVertices:
            return "more than 8 vertices";
        case PolygonIssue::NotFinite:
            return "NaN or infinite coordinate";
        case PolygonIssue::ZeroArea:
            return "zero area";
        case PolygonIssue::NotConvex:
            return "non-convex";
    }
    return "unknown";
}

// Sums the cross products of neighbouring points, which is twice the area: the unit square gives 0
// + 1 + 1 + 0 = 2, halved to 1. The sum is held in double because large terms of opposite sign can
// cancel. An empty list gives 0.
float SignedArea(std::span<const Vec2> pts) {
    double a = 0;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = pts[i], q = pts[(i + 1) % n];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return float(a * 0.5);
}

bool PointInPolygon(std::span<const Vec2> poly, Vec2 p) {
    bool inside = false;
    size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = poly[i], b = poly[j];
        // Counts edges crossed by a ray towards +x. The strict test on both ends counts a vertex
        // shared by two edges consistently, and it rejects horizontal edges before the division by
        // b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool IsConvex(std::span<const Vec2> pts, float tol) {
    size_t n = pts.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        float cr = (b - a).Cross(c - b);
        float scale = (b - a).Length() * (c - b).Length();
        // Dividing the cross product by both edge lengths gives the sine of the turn, so the
        // tolerance does not depend on polygon size. Corners this straight have no say in the
        // direction.
        if (std::fabs(cr) <= tol * std::max(scale, 1e-12f)) continue;
        int s = cr > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    // No corner turned, so the points lie on one line.
    if (sign == 0) return false;
    // Consistent turning can still wind twice (a pentagram): compare with the hull's area.
    auto hull = ConvexHull(pts);
    if (hull.size() < 3) return false;
    float a = std::fabs(SignedArea(pts)), h = SignedArea(hull);
    return std::fabs(a - h) <= 1e-3f * h + 1e-9f;
}

PolygonIssue ValidateConvexPolygon(std::span<const Vec2> pts, const PolygonLimits& limits) {
    if (pts.size() < 3) return PolygonIssue::TooFewVertices;
    if (int(pts.size()) > limits.maxVertices) return PolygonIssue::TooManyVertices;
    // This has to come before the hull: NaN breaks the ordering its sort relies on.
    for (Vec2 p : pts)
        if (!IsFinite(p)) return PolygonIssue::NotFinite;
    // Points the physics engine would weld into one; fewer than 3 distinct ones is degenerate.
    int distinct = 0;
    float w2 = limits.weldDistance * limits.weldDistance;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool unique = true;
        for (size_t j = 0; j < i; ++j) {
            Vec2 d = pts[i] - pts[j];
            if (d.Dot(d) < w2) unique = false;
        }
        // A point counts only if no earlier one lies within the weld distance. Four points with
        // one pair 0.001 apart still give 3 at the default 0.0025 and go on to the area test.
        distinct += unique;
    }
    if (distinct < 3) return PolygonIssue::ZeroArea;
    if (std::fabs(SignedArea(pts)) <= limits.minArea) return PolygonIssue::ZeroArea;
    if (ConvexHull(pts).size() < 3) return PolygonIssue::ZeroArea;
    if (!IsConvex(pts)) return PolygonIssue::NotConvex;
    return PolygonIssue::Ok;
}

std::vector<Vec2> ConvexHull(std::span<const Vec2> in) {
    std::vector<Vec2> p(in.begin(), in.end());
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Equal points are neighbours after the sort, so one pass removes them.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a - o).Cross(b - o); };
    for (size_t i = 0; i < p.size(); ++i) {  // Andrew's monotone chain
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from right to left. The bound t stops it from popping points of
    // the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped. Points on
    // one line leave just the two ends.
    h.resize(k - 1);
    return h;
}

void RemoveDuplicatesAndCollinear(std::vector<Vec2>& pts, float weld, float collinearTol) {
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            float ab = (b - a).Length(), bc = (c - b).Length();
            bool dup = ab < weld;
            // Distance of b from the chord a-c, relative to nothing: an absolute tolerance.
            float ac = (c - a).Length();
            // The dot product demands that the path goes on forwards through b; a spike that
            // doubles back is not taken for a straight run.
            bool straight = ac > 1e-12f && std::fabs((b - a).Cross(c - a)) / ac < collinearTol &&
                            (b - a).Dot(c - b) > 0;
            if (dup || straight || bc < 1e-12f) {
                pts.erase(pts.begin() + i);
                changed = true;
                // Stays on the same position, since the next point has moved into it and has a new
                // predecessor. At i = 0 the unsigned value wraps round and the loop's ++i brings
                // it back to 0.
                --i;
            }
        }
    }
}

void SimplifyToMaxVertices(std::vector<Vec2>& pts, int maxVertices) {
    while (int(pts.size()) > maxVertices && pts.size() > 3) {
        size_t n = pts.size(), best = 0;
        float bestLoss = INFINITY;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            // Twice the area of the triangle cut off; the factor does not affect which vertex is
            // smallest.
            float loss = std::fabs((b - a).Cross(c - a));
            if (loss < bestLoss) bestLoss = loss, best = i;
        }
        pts.erase(pts.begin() + best);
    }
}

void MakeCounterClockwise(std::vector<Vec2>& pts) {
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
}

// Non-finite points are removed even if the rest is then valid. A valid piece keeps its winding,
// while a repaired one comes out counter-clockwise and may be larger, because the hull fills
// dents. After false, pts holds the altered remains.
bool RepairConvexPolygon(std::vector<Vec2>& pts, const PolygonLimits& limits) {
    std::erase_if(pts, [](Vec2 p) { return !IsFinite(p); });
    if (ValidateConvexPolygon(pts, limits) == PolygonIssue::Ok) return true;
    pts = ConvexHull(pts);
    // Welding at twice the limit (0.005 for the default 0.0025) leaves neighbouring points clear
    // of the distance the validation tests.
    RemoveDuplicatesAndCollinear(pts, limits.weldDistance * 2, limits.weldDistance * 0.5f);
    SimplifyToMaxVertices(pts, limits.maxVertices);
    return ValidateConvexPolygon(pts, limits) == PolygonIssue::Ok;
}

}  // namespace wh
