#pragma once
// Letter geometry from a font's outlines: a solid mesh (face, sides, back) and convex
// collider pieces, both in the letter's local units with the origin at its box centre.
#include "engine/core/Math.h"
#include "engine/geometry/MeshData.h"
#include "engine/geometry/Polygon.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wh {

struct GlyphOptions {
    float capHeight = 1.2f;  ///< world units given to the font's cap height (an "H" is this tall)
    float depth = 0.3f;      ///< slab thickness in units
    float meshTolerance = 0.004f;  ///< largest gap between a curve and the mesh outline, in units
    float colliderTolerance =
        0.015f;            ///< first gap tried for the collider outline; doubled while over budget
    int maxPieces = 24;    ///< collider piece budget per letter
    PolygonLimits limits;  ///< what each piece must satisfy (the physics engine's limits)
};

/// One letter's geometry. Local units: origin at the centre of the outline's box, y up.
struct GlyphGeometry {
    char32_t code = 0;
    bool inFont =
        false;  ///< false when the font has no glyph for the code (its fallback shape is used)
    MeshData
        mesh;  ///< submeshes MeshData::Face, Sides, Back; face UV = (p − baselineLeft) / cap height
    std::vector<std::vector<Vec2>>
        pieces;         ///< convex, counter-clockwise, each valid under the limits
    Vec2 size;          ///< outline box size in units
    Vec2 baselineLeft;  ///< local point of the glyph's baseline at its left edge (the UV origin)
    float advance = 0;  ///< horizontal advance in units
    int repairedPieces = 0;
    int droppedPieces = 0;
};

/// A letter's outline for drawing it flat (a picture of the piece): the contours as the
/// mesh's face has them, in the same local units and frame as GlyphGeometry.
struct GlyphOutline {
    std::vector<std::vector<Vec2>> contours;  ///< closed rings; holes wind against their outer ring
    Vec2 size;                                ///< outline box size in units
    Vec2 baselineLeft;                        ///< the face's UV origin, as in GlyphGeometry
    float capHeight = 0;                      ///< units of one UV step upwards (the face's tiling)
};

/// Logs the warning Build gives a letter whose collider pieces were repaired or dropped
/// (nothing when none were).
void WarnAboutRepairs(const GlyphGeometry& g);

/// Loads a font once and builds letters from it. Not thread-safe (FreeType face).
class GlyphBuilder {
  public:
    /// Opens the font file; Ok() is false (and an error line is logged) when it cannot.
    explicit GlyphBuilder(const std::string& fontPath, GlyphOptions options = {});
    ~GlyphBuilder();
    GlyphBuilder(const GlyphBuilder&) = delete;
    GlyphBuilder& operator=(const GlyphBuilder&) = delete;

    /// The bold font the build found (DejaVuSans-Bold.ttf).
    static std::string DefaultFontPath();
    /// True when the font opened.
    bool Ok() const { return face_ != nullptr; }
    /// The options letters are built with.
    const GlyphOptions& Options() const { return options_; }
    /// World units per font unit, from the chosen cap height.
    float Scale() const { return scale_; }
    /// True when the font has a glyph of its own for the code point (false when not loaded).
    bool HasGlyph(char32_t code) const;
    /// Builds the letter for a Unicode code point; nullopt when the font is not loaded. Pieces
    /// that fail validation are repaired or dropped with a warning line, never an abort.
    std::optional<GlyphGeometry> Build(char32_t code) const;
    /// The outline of the letter Build makes for the code point, flattened like its face mesh;
    /// nullopt when the font is not loaded or the glyph has no outline.
    std::optional<GlyphOutline> FlatOutline(char32_t code) const;

  private:
    std::vector<std::vector<Vec2>> Outline(float toleranceUnits) const;
    void* library_ = nullptr;
    void* face_ = nullptr;
    GlyphOptions options_;
    float scale_ = 1;  // world units per font unit
};

}  // namespace wh
