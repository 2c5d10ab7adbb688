/*
 * Stores built letter geometry as a binary payload and reads it back when font bytes, options and
 * letters give the same key. BuildGlyphsCached tries the cache first and falls back to
 * GlyphBuilder, then writes the result. The Put and Get functions mirror each other field by
 * field, so a change to one needs the same change in the other and a new GLYPH_FORMAT. Reading
 * checks counts, indices and pieces before a set is handed out.
 */
#include "engine/geometry/GlyphCache.h"

#include "engine/core/ContentFiles.h"
#include "engine/core/DerivedCache.h"
#include "engine/core/Hash.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace wh {
namespace {
// Version 1: per letter its code, font flag, box, advance, repair counts, mesh and pieces.
constexpr uint32_t GLYPH_FORMAT = 1;
constexpr const char* FILE_NAME = "letters.bin";
// Far above any letter of a real font: a bigger count means the file is not sound.
constexpr size_t MAX_VERTICES = 1 << 20, MAX_INDICES = 1 << 22, MAX_SUBMESHES = 16;

// Hashing the exact bits means the smallest change of an option gives another key; memcpy is the
// well-defined way to read them.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// An option that affects the geometry must be added here, or a set built with its old value would
// still match. The order of letters counts too: "AB" and "BA" get different keys, since glyphs are
// stored in request order.
Hash128 GlyphKey(const Hash128& font, const GlyphOptions& o, std::u32string_view codes) {
    Hasher h;
    h.AddNumber(font.lo);
    h.AddNumber(font.hi);
    for (float f : {o.capHeight, o.depth, o.meshTolerance, o.colliderTolerance,
                    o.limits.weldDistance, o.limits.minArea})
        h.AddNumber(Bits(f));
    h.AddNumber(uint64_t(o.maxPieces));
    h.AddNumber(uint64_t(o.limits.maxVertices));
    h.AddNumber(codes.size());
    for (char32_t c : codes) h.AddNumber(c);
    return h.Finish();
}

void PutVec2(ByteWriter& w, Vec2 v) {
    w.F32(v.x);
    w.F32(v.y);
}

bool GetVec2(ByteReader& r, Vec2& v) {
    return r.F32(v.x) && r.F32(v.y);
}

// Normals and uvs are read at the same index as positions, so both must be at least as long.
void PutMesh(ByteWriter& w, const MeshData& m) {
    w.U32(uint32_t(m.positions.size()));
    for (size_t i = 0; i < m.positions.size(); ++i) {
        for (float f : {m.positions[i].x, m.positions[i].y, m.positions[i].z, m.normals[i].x,
                        m.normals[i].y, m.normals[i].z})
            w.F32(f);
        PutVec2(w, m.uvs[i]);
    }
    w.U32(uint32_t(m.indices.size()));
    for (uint32_t i : m.indices) w.U32(i);
    w.U32(uint32_t(m.submeshes.size()));
    for (const SubMesh& s : m.submeshes) {
        w.U32(s.indexStart);
        w.U32(s.indexCount);
    }
}

// Every index names a vertex; the submeshes cover the index list one after another.
bool GetMesh(ByteReader& r, MeshData& m) {
    size_t n = 0;
    // 32 is what PutMesh writes per vertex: eight floats of 4 bytes.
    if (!r.Count(n, MAX_VERTICES, 32)) return false;
    m.positions.resize(n);
    m.normals.resize(n);
    m.uvs.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 &p = m.positions[i], &q = m.normals[i];
        if (!r.F32(p.x) || !r.F32(p.y) || !r.F32(p.z) || !r.F32(q.x) || !r.F32(q.y) ||
            !r.F32(q.z) || !GetVec2(r, m.uvs[i]))
            return false;
    }
    size_t k = 0;
    if (!r.Count(k, MAX_INDICES, 4) || k % 3 != 0) return false;
    m.indices.resize(k);
    // An index equal to n is already out of range; with no vertices, any index fails.
    for (uint32_t& i : m.indices)
        if (!r.U32(i) || i >= n) return false;
    size_t s = 0;
    if (!r.Count(s, MAX_SUBMESHES, 8)) return false;
    m.submeshes.resize(s);
    size_t next = 0;  // the submeshes tile the index list, in order
    for (SubMesh& sm : m.submeshes) {
        // With 12 indices, (0,6) and (6,6) pass, while (0,6) and (9,3) fail because the second
        // should start at 6. `next` does not pass k, so k - next cannot wrap around.
        if (!r.U32(sm.indexStart) || !r.U32(sm.indexCount) || sm.indexStart != next ||
            sm.indexCount > k - next || sm.indexCount % 3 != 0)
            return false;
        next += sm.indexCount;
    }
    return next == k;
}

void PutGlyph(ByteWriter& w, const GlyphGeometry& g) {
    w.U32(uint32_t(g.code));
    w.U32(g.inFont ? 1 : 0);
    PutVec2(w, g.size);
    PutVec2(w, g.baselineLeft);
    w.F32(g.advance);
    w.U32(uint32_t(g.repairedPieces));
    w.U32(uint32_t(g.droppedPieces));
    PutMesh(w, g.mesh);
    w.U32(uint32_t(g.pieces.size()));
    for (const auto& piece : g.pieces) {
        w.U32(uint32_t(piece.size()));
        for (Vec2 p : piece) PutVec2(w, p);
    }
}

// A piece is used only when it passes the same validation a freshly built one passed.
bool GetGlyph(ByteReader& r, const GlyphOptions& o, char32_t code, GlyphGeometry& g) {
    // Read as unsigned and bounded by MAX_VERTICES before the casts below, so the repair counts
    // fit an int and are not negative.
    uint32_t c = 0, inFont = 0, repaired = 0, dropped = 0;
    if (!r.U32(c) || c != uint32_t(code) || !r.U32(inFont) || inFont > 1 || !GetVec2(r, g.size) ||
        !GetVec2(r, g.baselineLeft) || !r.F32(g.advance) || !r.U32(repaired) || !r.U32(dropped) ||
        repaired > MAX_VERTICES || dropped > MAX_VERTICES || !GetMesh(r, g.mesh))
        return false;
    g.code = code;
    g.inFont = inFont == 1;
    g.repairedPieces = int(repaired);
    g.droppedPieces = int(dropped);
    size_t pieces = 0;
    // A negative option cast straight to size_t would become a huge limit, hence the max with 0. A
    // piece takes at least 4 bytes, its own vertex count.
    if (!r.Count(pieces, size_t(std::max(o.maxPieces, 0)), 4)) return false;
    g.pieces.resize(pieces);
    for (auto& piece : g.pieces) {
        size_t n = 0;
        if (!r.Count(n, size_t(std::max(o.limits.maxVertices, 0)), 8)) return false;
        piece.resize(n);
        for (Vec2& p : piece)
            if (!GetVec2(r, p)) return false;
        if (ValidateConvexPolygon(piece, o.limits) != PolygonIssue::Ok || SignedArea(piece) <= 0)
            return false;  // built pieces are valid and counter-clockwise
    }
    return true;
}

}  // namespace

Hash128 FontFileHash(const std::string& fontPath, bool* readable) {
    // Unreadable results are remembered as well, and a font replaced during the run keeps its old
    // hash. The map has no lock, so calls must not overlap across threads.
    static std::map<std::string, std::pair<Hash128, bool>> known;
    auto it = known.find(fontPath);
    if (it == known.end()) {
        std::string bytes;
        bool ok = ReadWholeFile(fontPath, bytes);
        it = known.emplace(fontPath, std::make_pair(HashBytes(bytes), ok)).first;
    }
    if (readable) *readable = it->second.second;
    return it->second.first;
}

std::string EncodeGlyphs(const std::vector<GlyphGeometry>& glyphs) {
    ByteWriter w;
    w.U32(uint32_t(glyphs.size()));
    for (const GlyphGeometry& g : glyphs) PutGlyph(w, g);
    return w.Bytes();
}

bool DecodeGlyphs(std::string_view payload, const GlyphOptions& options, std::u32string_view codes,
                  std::vector<GlyphGeometry>& glyphs) {
    ByteReader r(payload);
    size_t n = 0;
    if (!r.Count(n, codes.size(), 0) || n != codes.size()) return false;
    // Glyphs are decoded into a local vector, so the caller's `glyphs` is untouched when any later
    // check fails.
    std::vector<GlyphGeometry> out(n);
    for (size_t i = 0; i < n; ++i)
        if (!GetGlyph(r, options, codes[i], out[i])) return false;
    // Bytes left over mean the payload does not match this layout, even if all the glyphs were
    // read.
    if (!r.Done()) return false;
    glyphs = std::move(out);
    return true;
}

GlyphSet BuildGlyphsCached(const std::string& fontPath, const GlyphOptions& options,
                           std::u32string_view codes, const std::string& cacheDir) {
    GlyphSet set;
    bool readable = false;
    Hash128 key = GlyphKey(FontFileHash(fontPath, &readable), options, codes);
    // An unreadable file has no meaningful content hash, so the cache is neither read nor written
    // for it. If decoding fails, set.glyphs is still empty and the build below fills it from the
    // start.
    if (readable)
        if (auto payload = DerivedCache::Read(cacheDir, FILE_NAME, GLYPH_FORMAT, key))
            if (DecodeGlyphs(*payload, options, codes, set.glyphs)) {
                set.fontOk = set.fromCache = true;
                // Build logs these warnings itself; a cached set skips Build, so they are repeated
                // here.
                for (const GlyphGeometry& g : set.glyphs) WarnAboutRepairs(g);
                return set;
            }
    GlyphBuilder builder(fontPath, options);
    if (!builder.Ok()) return set;
    set.fontOk = true;
    // Build returns nullopt only without an open face. A letter without an outline still gives an
    // entry, which keeps glyphs and codes in step.
    for (char32_t c : codes) set.glyphs.push_back(*builder.Build(c));
    if (readable)
        DerivedCache::Write(cacheDir, FILE_NAME, GLYPH_FORMAT, key, EncodeGlyphs(set.glyphs));
    return set;
}

}  // namespace wh
