#pragma once
// Short ways to build UI trees in code (scene builders, templates, tests). Every element gets
// a RectTransform centred in its parent (anchors and pivot 0.5) at `position` with `size`.
#include "engine/core/Math.h"

#include <string>

namespace wh {

class Button;
class Image;
class Object;
class Text;

/// How to place a new element; the defaults centre a 100 × 100 rectangle in its parent.
struct UiElementDef {
    std::string name;
    Object* parent = nullptr;
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 position{};           ///< anchored position, pixels (y up)
    Vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span, pixels
};

class UiFactory {
  public:
    /// An element placed as `def` says (RectTransform only).
    static Object* Create(const UiElementDef& def);
    /// A canvas root covering the screen with the given sort order.
    static Object* CreateCanvas(std::string name, int sortOrder = 0, Object* parent = nullptr);
    /// A bare element (RectTransform only).
    static Object* CreateElement(std::string name, Object* parent, Vec2 position = {},
                                 Vec2 size = {100, 100});
    /// An image element; an empty sprite makes a plain colour quad.
    static Image* CreateImage(std::string name, Object* parent, std::string sprite = {},
                              Color color = Color::White(), Vec2 position = {},
                              Vec2 size = {100, 100});
    /// A text label.
    static Text* CreateText(std::string name, Object* parent, std::string text, float fontSize = 40,
                            Vec2 position = {}, Vec2 size = {400, 80});
    /// A button with an image and (when `label` is not empty) a child label "Text".
    static Button* CreateButton(std::string name, Object* parent, std::string label = {},
                                Vec2 position = {}, Vec2 size = {300, 120});
};

}  // namespace wh
