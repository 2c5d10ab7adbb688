#pragma once
// What the renderer draws of the UI: a flat, read-only list of items in draw order (canvases
// by sort order, then depth-first through each canvas's tree). Built headless too; nothing
// here draws. All positions are screen reference pixels (1080×1920, origin top-left, y down).
//
// Per item:
// - kind: Image (sprite or plain colour quad), Text (placed lines) or Mesh (custom vertices)
// - toScreen: the element's local space (origin at its pivot, y up) to screen; localRect is
//   the rectangle in that space; corners are its screen corners (TL, TR, BR, BL), bounds
//   their bounding box (elements may be rotated and scaled)
// - color: the graphic's colour × its button tint, alpha × every fading group above it;
//   items whose final alpha is 0 are left out
// - gradient: when on, cornerColors (TL, TR, BR, BL) replace color (already multiplied)
// - clip: when clipped, draw only inside this screen rectangle (scroll viewports)
// - Image: sprite path as authored (content-relative SVG; empty: plain quad), sliced flag,
//   nine-slice border in sprite pixels and the sprite's natural size
// - Text: the Text component (FontPath(), FontSize(), Alignment(), Wrap()) and its placed
//   lines (layout->lines: text, baseline start x/y in local space, width)
// - Mesh: vertices (local space, y up, with colours) and triangle indices
// - cut-outs: [cutOutBegin, cutOutBegin + cutOutCount) in UiDrawList::cutOuts: shapes NOT to
//   draw of this item (holes in a dimming overlay), each with its screen corners, toScreen,
//   localRect and the cut-out's own sprite (empty: its rectangle) with the image it is on
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wh {

class Canvas;
class Graphic;
class Object;

struct UiCutOutShape {
    Vec2 corners[4];
    Affine2 toScreen;
    Rect localRect;
    const std::string* sprite = nullptr;
    const Graphic* image = nullptr;  ///< the cut-out's image when it has one (sprite's owner)
    const Object* object = nullptr;  ///< the cut-out's element
};

struct UiDrawItem {
    Graphic::Kind kind = Graphic::Kind::Image;
    const Object* object = nullptr;
    const Graphic* graphic = nullptr;
    int sortOrder = 0;
    Affine2 toScreen;
    Rect localRect;
    Vec2 corners[4];
    Rect bounds;
    Color color;
    bool gradient = false;
    Color cornerColors[4];
    bool clipped = false;
    Rect clip;
    // Image
    const std::string* sprite = nullptr;
    bool sliced = false;
    Border border;
    Vec2 spriteSize;
    // Text
    const Text* text = nullptr;
    const TextLayout* layout = nullptr;
    // Mesh
    const std::vector<UiVertex>* vertices = nullptr;
    const std::vector<uint16_t>* indices = nullptr;
    // Cut-outs
    uint32_t cutOutBegin = 0, cutOutCount = 0;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<UiCutOutShape> cutOuts;
    /// Empties the lists, keeping their capacity.
    void Clear() {
        items.clear();
        cutOuts.clear();
    }
};

}  // namespace wh
