/*
 * Turns a font's letters into geometry: FreeType outlines are flattened to straight segments,
 * scaled to the wanted capital height and centred on their box. Build extrudes a fine outline into
 * the mesh, and triangulates a coarser one separately to merge it into convex collider pieces.
 * GlyphBuilder holds the FreeType library and face for its lifetime. Loading a glyph fills the
 * face's one glyph slot, which Outline then reads, so a load must come before Outline and no other
 * load may fall between them.
 */
#include "engine/geometry/GlyphGeometry.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "engine/core/Log.h"
#include "engine/geometry/ConvexDecomposition.h"
#include "engine/geometry/Tessellation.h"

#include <algorithm>
#include <cmath>

#ifndef WORDHOOK_FONT_PATH
#define WORDHOOK_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace wh {
namespace {

// The user data of FT_Outline_Decompose; its callbacks return 0 to go on, as any other value would
// stop the walk. FreeType passes a segment's control and end points but not its start, so each
// callback must leave the pen position in `at`.
struct Flattener {
    std::vector<std::vector<Vec2>> contours;
    Vec2 at;
    float tol;  // font units

    static Vec2 V(const FT_Vector* v) { return {float(v->x), float(v->y)}; }
    static int Move(const FT_Vector* to, void* u) {
        auto* f = static_cast<Flattener*>(u);
        // FreeType opens a contour with a move, so contours.back() exists by the time the other
        // callbacks run.
        f->contours.push_back({V(to)});
        f->at = V(to);
        return 0;
    }
    static int Line(const FT_Vector* to, void* u) {
        auto* f = static_cast<Flattener*>(u);
        f->at = V(to);
        f->contours.back().push_back(f->at);
        return 0;
    }
    static int Conic(const FT_Vector* c, const FT_Vector* to, void* u) {
        auto* f = static_cast<Flattener*>(u);
        Vec2 p0 = f->at, p1 = V(c), p2 = V(to);
        // A quadratic strays at most |p0 − 2p1 + p2| / 4 from its chord; n segments divide that by
        // n².
        float dev = (p0 - p1 * 2 + p2).Length() * 0.25f;
        // With dev 9 and tol 1, three segments leave 9 / 9 = 1. The lower bound of 1 still adds
        // the end point of a straight curve; the upper bound of 64 limits the points per curve.
        int n = std::clamp(int(std::ceil(std::sqrt(dev / f->tol))), 1, 64);
        // Starts at 1 because the contour already holds p0. The last step has t = 1 and s = 0,
        // which gives p2.
        for (int i = 1; i <= n; ++i) {
            float t = float(i) / float(n), s = 1 - t;
            f->contours.back().push_back(p0 * (s * s) + p1 * (2 * s * t) + p2 * (t * t));
        }
        f->at = p2;
        return 0;
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
        auto* f = static_cast<Flattener*>(u);
        Vec2 p0 = f->at, p1 = V(c1), p2 = V(c2), p3 = V(to);
        // A cubic's second derivative is at most six times the larger of these differences, and a
        // chord error is at most an eighth of that: 6 / 8 = 0.75.
        float dev = std::max((p0 - p1 * 2 + p2).Length(), (p1 - p2 * 2 + p3).Length()) * 0.75f;
        int n = std::clamp(int(std::ceil(std::sqrt(dev / f->tol))), 1, 64);
        for (int i = 1; i <= n; ++i) {
            float t = float(i) / float(n), s = 1 - t;
            f->contours.back().push_back(p0 * (s * s * s) + p1 * (3 * s * s * t) +
                                         p2 * (3 * s * t * t) + p3 * (t * t * t));
        }
        f->at = p3;
        return 0;
    }
};

FT_Face Face(void* f) {
    return static_cast<FT_Face>(f);
}

}  // namespace

std::string GlyphBuilder::DefaultFontPath() {
    return WORDHOOK_FONT_PATH;
}

// If either FreeType step fails, the constructor logs and returns without setting face_, which the
// public glyph methods test. library_ is stored before the font is opened, so the destructor frees
// it even when the font fails.
GlyphBuilder::GlyphBuilder(const std::string& fontPath, GlyphOptions options) : options_(options) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        Log::Error("FreeType could not start");
        return;
    }
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        Log::Error("font \"{}\" could not be opened", fontPath);
        return;
    }
    face_ = face;
    float capUnits = 0;
    // The table may be absent, and sCapHeight exists from version 2 on. Failing that, the top of
    // "H" is measured, and last 0.7 of the em is assumed, so the division below has a positive
    // divisor.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version >= 2)
        capUnits = float(os2->sCapHeight);
    if (capUnits <= 0 && FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        capUnits = float(box.yMax);
    }
    if (capUnits <= 0) capUnits = float(face->units_per_EM) * 0.7f;
    // Local units per font unit: a capital height of 1 over 1400 units makes a 700-unit stroke 0.5
    // long.
    scale_ = options_.capHeight / capUnits;
}

GlyphBuilder::~GlyphBuilder() {
    // The face goes before the library, since closing the library also destroys the faces that
    // belong to it.
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::vector<std::vector<Vec2>> GlyphBuilder::Outline(float toleranceUnits) const {
    FT_Outline_Funcs funcs{};
    funcs.move_to = Flattener::Move;
    funcs.line_to = Flattener::Line;
    funcs.conic_to = Flattener::Conic;
    funcs.cubic_to = Flattener::Cubic;
    Flattener f;
    // Converts a tolerance in local units to font units: 0.01 at a scale of 0.001 is 10. The floor
    // keeps Flattener from dividing by zero.
    f.tol = std::max(toleranceUnits / scale_, 0.01f);
    FT_Outline_Decompose(&Face(face_)->glyph->outline, &funcs, &f);
    // Contours are closed implicitly, so a repeated start point would be a zero-length edge.
    for (auto& c : f.contours)
        if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    return f.contours;
}

namespace {

// Outline contours in local units: font units scaled, then shifted so the box centre is 0.
std::vector<std::vector<Vec2>> ToLocal(std::vector<std::vector<Vec2>> contours, float scale,
                                       Vec2 centreUnits, float weld, float straight) {
    // Cleaning follows scaling, so `weld` and `straight` are in local units.
    for (auto& c : contours) {
        for (Vec2& p : c) p = (p - centreUnits) * scale;
        RemoveDuplicatesAndCollinear(c, weld, straight);
    }
    return contours;
}

}  // namespace

bool GlyphBuilder::HasGlyph(char32_t code) const {
    // FreeType returns index 0 for a character the font lacks.
    return face_ && FT_Get_Char_Index(Face(face_), FT_ULong(code)) != 0;
}

// A character the font lacks still yields the outline of glyph 0, with no flag to show it;
// HasGlyph tells the two apart.
std::optional<GlyphOutline> GlyphBuilder::FlatOutline(char32_t code) const {
    if (!face_) return std::nullopt;
    FT_Face face = Face(face_);
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;
    FT_BBox box;
    // The control box also encloses curve control points, so it can be larger than the visible
    // shape.
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    Vec2 centre{float(box.xMin + box.xMax) * 0.5f, float(box.yMin + box.yMax) * 0.5f};
    GlyphOutline o;
    o.size = Vec2{float(box.xMax - box.xMin), float(box.yMax - box.yMin)} * scale_;
    // The left edge of the box at baseline height, seen from the centre: a box of x 100 to 700 and
    // y 0 to 1400 has its centre at (400, 700), which gives (-300, -700) before scaling.
    o.baselineLeft = Vec2{float(box.xMin) - centre.x, -centre.y} * scale_;
    o.capHeight = options_.capHeight;
    o.contours = ToLocal(Outline(options_.meshTolerance), scale_, centre, 1e-5f, 1e-5f);
    return o;
}

std::optional<GlyphGeometry> GlyphBuilder::Build(char32_t code) const {
    if (!face_) return std::nullopt;
    FT_Face face = Face(face_);
    GlyphGeometry g;
    g.code = code;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    // Only recorded; the build goes on with glyph 0, so a missing letter gets the font's
    // placeholder shape.
    g.inFont = index != 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        Log::Warning("glyph U+{:04X} has no outline", uint32_t(code));
        // The caller still gets an entry with code and inFont set, but without mesh or pieces.
        return g;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    Vec2 centre{float(box.xMin + box.xMax) * 0.5f, float(box.yMin + box.yMax) * 0.5f};
    g.size = Vec2{float(box.xMax - box.xMin), float(box.yMax - box.yMin)} * scale_;
    g.baselineLeft = Vec2{float(box.xMin) - centre.x, -centre.y} * scale_;
    g.advance = float(face->glyph->metrics.horiAdvance) * scale_;

    auto meshRegions =
        GroupRings(ToLocal(Outline(options_.meshTolerance), scale_, centre, 1e-5f, 1e-5f));
    ExtrudeOptions eo;
    eo.depth = options_.depth;
    eo.uvOrigin = g.baselineLeft;
    eo.uvSize = options_.capHeight;
    g.mesh = ExtrudeRegions(meshRegions, eo);

    float tol = options_.colliderTolerance;
    // Doubling the tolerance gives coarser outlines and so tends to give fewer pieces: up to six
    // tries, at 1, 2, 4, 8, 16 and 32 times the option. The first try within maxPieces wins. The
    // mesh above is already built and keeps its detail.
    for (int attempt = 0; attempt < 6; ++attempt, tol *= 2) {
        // Pieces and counts restart on each try, so they describe the last one alone.
        g.pieces.clear();
        g.repairedPieces = g.droppedPieces = 0;
        auto regions = GroupRings(
            ToLocal(Outline(tol), scale_, centre, options_.limits.weldDistance * 4, tol * 0.5f));
        std::vector<Vec2> pts;
        std::vector<uint32_t> tris;
        for (const RingGroup& r : regions) {
            pts.clear();
            tris.clear();
            TriangulateRegion(r, pts, tris);
            for (auto& piece : MergeIntoConvexPieces(pts, tris, options_.limits.maxVertices)) {
                if (ValidateConvexPolygon(piece, options_.limits) == PolygonIssue::Ok) {
                    g.pieces.push_back(std::move(piece));
                } else if (RepairConvexPolygon(piece, options_.limits)) {
                    // The repair works on `piece` in place, so the repaired shape is what gets
                    // stored.
                    ++g.repairedPieces;
                    g.pieces.push_back(std::move(piece));
                } else {
                    ++g.droppedPieces;
                }
            }
        }
        if (int(g.pieces.size()) <= options_.maxPieces) break;
    }
    // Largest first, so the cut below loses the least area. With 40 pieces and room for 32,
    // droppedPieces grows by 8; that sum needs the size before the resize.
    if (int(g.pieces.size()) > options_.maxPieces) {
        // Still over budget: keep the largest pieces.
        std::stable_sort(g.pieces.begin(), g.pieces.end(),
                         [](auto& a, auto& b) { return SignedArea(a) > SignedArea(b); });
        g.droppedPieces += int(g.pieces.size()) - options_.maxPieces;
        g.pieces.resize(size_t(options_.maxPieces));
    }
    WarnAboutRepairs(g);
    return g;
}

// Logs nothing when both counts are zero.
void WarnAboutRepairs(const GlyphGeometry& g) {
    if (g.repairedPieces || g.droppedPieces)
        Log::Warning("glyph U+{:04X}: {} collider pieces repaired, {} dropped", uint32_t(g.code),
                     g.repairedPieces, g.droppedPieces);
}

}  // namespace wh
