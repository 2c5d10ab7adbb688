#pragma once
// What the solver sees of a play field, read without touching it: the structure's and the
// released letters' shapes in world units, the highest point over a stretch of x, and the
// play camera's screen, on which every finger point of a solution must lie.
//
// Reading only: a solution replays exactly when the search changed nothing the replay does
// not change too, so nothing here creates, moves or checks anything.
#include "engine/core/Math.h"
#include "engine/core/ScreenMapping.h"
#include "engine/physics/Collider2D.h"

#include <string>
#include <vector>

namespace wh {
class Camera;
}

namespace wordhook {

class PlayField;

namespace Solver {

/// One convex shape in world units: a polygon, or a circle when `radius` > 0.
struct WorldShape {
    std::vector<wh::Vec2> points;  ///< polygon corners
    wh::Vec2 center;               ///< circle
    float radius = 0;              ///< circle; 0 for a polygon
    /// The box around it.
    wh::Bounds2D Bounds() const;
    /// The highest y of the shape over x in [x0, x1]; -infinity when none of it lies there.
    float TopOver(float x0, float x1) const;
};

/// A letter as the solver plans with it: its collider's convex pieces in its own units.
struct LetterShape {
    std::string id;
    std::vector<std::vector<wh::Vec2>> pieces;
    /// The box around its pieces turned by `degrees` about its origin (the finger's point).
    wh::Bounds2D Extent(float degrees) const;
    /// The farthest point of it from its origin: the room it needs to turn freely.
    float Radius() const;
};

/// The structure and the released letters of the live field.
struct FieldView {
    std::vector<WorldShape> structure;
    std::vector<WorldShape> letters;
    std::vector<wh::Bounds2D> letterBounds;  ///< one per released letter, in field order
    wh::Bounds2D structureBounds;
    /// Every released letter is marked as hanging (as of the field's last check).
    bool allHanging = false;

    /// The field as it is now (the live field's structure and released letters).
    static FieldView Of(const PlayField& field);
    /// The highest point of the structure and the letters over x in [x0, x1]; -infinity when
    /// nothing lies there.
    float Top(float x0, float x1) const;
    /// The box around the structure and the letters.
    wh::Bounds2D All() const;
    /// The highest point of the letters; -infinity without any.
    float PileTop() const;
};

/// The play camera's mapping of world points (z = 0) to reference-screen pixels.
struct ScreenView {
    /// Pixels a finger point keeps from every edge of the screen.
    static constexpr float FINGER_MARGIN = 24;
    wh::Vec2 Screen(wh::Vec2 world) const;
    /// True when the finger over `world` lies on the screen, `margin` pixels inside it.
    bool OnScreen(wh::Vec2 world, float margin = FINGER_MARGIN) const;
    /// The world point under a screen point.
    wh::Vec2 World(wh::Vec2 screen) const;
    /// The camera it maps with (it must outlive the view).
    const wh::Camera* camera = nullptr;
    /// Screen y of the tray's top edge: a letter let go below it goes back to its panel.
    float trayTop = wh::REFERENCE_HEIGHT;
    /// The world point under the first visible panel, where a drag starts.
    wh::Vec2 panel;
    /// The play scene's camera ("targetCamera") and tray, or an empty view without them.
    static ScreenView Live();
};

/// The world shapes of a collider at its object's current pose.
void AddWorldShapes(const wh::Collider2D& collider, std::vector<WorldShape>& out);

}  // namespace Solver
}  // namespace wordhook
