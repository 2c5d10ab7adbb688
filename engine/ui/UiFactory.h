#pragma once
// Short ways to build UI trees in code (scene builders, templates, tests). Each kind of element
// has a definition struct with defaults, so a screen reads as data:
//
//   UiFactory::CreateText({.name = "titleText", .parent = canvas,
//                          .anchors = UiAnchors::StretchTop(), .position = {0, -60},
//                          .sizeDelta = {-80, 160}, .text = "CLEAR!", .fontSize = 96});
//
// Placement follows RectTransform: anchors in the parent (0..1), a pivot in the element
// (0..1), the pivot's offset from the anchors (pixels, y up) and the size beyond the anchors'
// span (on an axis whose two anchors meet, simply the size).
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

#include <functional>
#include <string>

namespace wh {

class Button;
class Image;
class Object;
class Text;

/// Anchors and pivot of an element, with the usual placements by name.
struct UiAnchors {
    Vec2 min{0.5f, 0.5f};    ///< lower-left anchor in the parent, 0 to 1 per axis
    Vec2 max{0.5f, 0.5f};    ///< upper-right anchor in the parent, 0 to 1 per axis
    Vec2 pivot{0.5f, 0.5f};  ///< the element's own reference point, 0 to 1 per axis

    /// Anchored at one point of the parent with the pivot at the same point of the element.
    static constexpr UiAnchors At(Vec2 p) { return {p, p, p}; }
    /// Centre of the parent (the default).
    static constexpr UiAnchors Center() { return At({0.5f, 0.5f}); }
    /// Middle of the top edge, pivot there too.
    static constexpr UiAnchors Top() { return At({0.5f, 1}); }
    /// Middle of the bottom edge.
    static constexpr UiAnchors Bottom() { return At({0.5f, 0}); }
    /// Middle of the left edge.
    static constexpr UiAnchors Left() { return At({0, 0.5f}); }
    /// Middle of the right edge.
    static constexpr UiAnchors Right() { return At({1, 0.5f}); }
    /// Top-left corner.
    static constexpr UiAnchors TopLeft() { return At({0, 1}); }
    /// Top-right corner.
    static constexpr UiAnchors TopRight() { return At({1, 1}); }
    /// Bottom-left corner (a label in the corner: position {margin, margin}).
    static constexpr UiAnchors BottomLeft() { return At({0, 0}); }
    /// Bottom-right corner.
    static constexpr UiAnchors BottomRight() { return At({1, 0}); }
    /// Across the top edge (a header): width follows the parent, pivot at the top centre.
    static constexpr UiAnchors StretchTop() { return {{0, 1}, {1, 1}, {0.5f, 1}}; }
    /// Across the bottom edge (a footer), pivot at the bottom centre.
    static constexpr UiAnchors StretchBottom() { return {{0, 0}, {1, 0}, {0.5f, 0}}; }
    /// Across the middle: width follows the parent, centred vertically.
    static constexpr UiAnchors StretchMiddle() { return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}; }
    /// Over the whole parent (with sizeDelta {0, 0}: exactly its rectangle).
    static constexpr UiAnchors Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}}; }
};

/// How to place a new bare element; the defaults centre a 100 × 100 rectangle in its parent.
struct UiElementDef {
    std::string name{};
    Object* parent = nullptr;  ///< nullptr: a root of the active scene
    UiAnchors anchors{};
    Vec2 position{};           ///< pivot offset from the anchors, pixels (y up)
    Vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span, pixels
};

/// An image: a sprite (an SVG path under content/) or, without one, a plain colour quad.
struct ImageDef {
    std::string name{};
    Object* parent = nullptr;
    UiAnchors anchors{};
    Vec2 position{};
    Vec2 sizeDelta{100, 100};
    std::string sprite{};  ///< empty: a plain colour quad
    Color color = Color::White();
    bool sliced = false;        ///< nine-slice with the sprite's border
    bool nativeSize = false;    ///< size to the sprite's own pixels (sizeDelta ignored)
    bool raycastTarget = true;  ///< false: presses go through to what lies below
};

/// A text label in the game's font.
struct TextDef {
    std::string name{};
    Object* parent = nullptr;
    UiAnchors anchors{};
    Vec2 position{};
    Vec2 sizeDelta{400, 80};
    std::string text{};
    float fontSize = 40;  ///< pixel em size
    Color color = Color::White();
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;            ///< long lines wrap at words to the rectangle's width
    bool raycastTarget = false;  ///< labels let presses through unless asked
};

/// A button: an image that clicks, with a label "Text" stretched over it when `label` is set.
struct ButtonDef {
    std::string name{};
    Object* parent = nullptr;
    UiAnchors anchors{};
    Vec2 position{};
    Vec2 sizeDelta{300, 120};
    std::string sprite{};  ///< empty: a plain quad in `color`
    Color color = Color::White();
    bool sliced = false;
    std::string label{};  ///< empty: no label
    float labelFontSize = 40;
    Color labelColor = Color::Black();
    bool interactable = true;
    std::function<void()> onClick{};  ///< added as the first click listener when set
    bool hookedClick = true;          ///< Button::hookedClick
};

class UiFactory {
  public:
    /// A bare element (RectTransform only) placed as `def` says; owned by its parent or scene.
    static Object* Create(const UiElementDef& def);
    /// An image element as `def` says.
    static Image* CreateImage(const ImageDef& def);
    /// A text label as `def` says.
    static Text* CreateText(const TextDef& def);
    /// A button as `def` says; its label (if any) is the child "Text".
    static Button* CreateButton(const ButtonDef& def);
    /// A canvas root covering the screen with the given sort order.
    static Object* CreateCanvas(std::string name, int sortOrder = 0, Object* parent = nullptr);

    // Centred shorthands for tests and small trees (the defaults of the structs above).
    /// A bare centred element.
    static Object* CreateElement(std::string name, Object* parent, Vec2 position = {},
                                 Vec2 size = {100, 100});
    /// A centred image; an empty sprite makes a plain colour quad.
    static Image* CreateImage(std::string name, Object* parent, std::string sprite = {},
                              Color color = Color::White(), Vec2 position = {},
                              Vec2 size = {100, 100});
    /// A centred text label (white, middle-centre, wrapping, letting presses through).
    static Text* CreateText(std::string name, Object* parent, std::string text, float fontSize = 40,
                            Vec2 position = {}, Vec2 size = {400, 80});
    /// A centred button with a plain quad and (when `label` is not empty) a child label "Text".
    static Button* CreateButton(std::string name, Object* parent, std::string label = {},
                                Vec2 position = {}, Vec2 size = {300, 120});
};

}  // namespace wh
