#pragma once
// An image: a sprite (an SVG path under content/, or none for a plain colour quad), drawn
// stretched (Simple) or as a nine-slice (Sliced) with the sprite's or an explicit border.
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteInfo.h"

#include <string>

namespace wh {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced };
    Kind GetKind() const override { return Kind::Image; }

    /// The sprite path as authored (empty: plain quad).
    const std::string& Sprite() const { return sprite_; }
    /// Sets the sprite path (empty: a plain colour quad) and reads its natural size. Setting
    /// the sprite it has again changes nothing (and, warm, takes nothing from the heap).
    void SetSprite(const std::string& path);
    /// Simple (stretched) or Sliced (nine-slice).
    Type GetType() const { return type_; }
    /// Sets the draw type.
    void SetType(Type t);
    /// Natural size of the sprite in pixels (0 × 0 without one).
    Vec2 NaturalSize() const { return {info_.width, info_.height}; }
    /// Nine-slice border: the explicit one when set, else the sprite's own.
    Border SliceBorder() const { return hasBorder_ ? border_ : info_.border; }
    /// Overrides the sprite's nine-slice border.
    void SetSliceBorder(Border b);
    /// Sizes the rectangle to the sprite's natural size.
    void SetNativeSize();

  private:
    std::string sprite_;
    SpriteInfo info_;
    Type type_ = Type::Simple;
    Border border_;
    bool hasBorder_ = false;
};

}  // namespace wh
