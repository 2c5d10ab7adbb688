#pragma once
// How one UI graphic is styled by a skin: a sprite and a plain colour or a two-colour gradient.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace wh {
class Graphic;
class Image;
}  // namespace wh

namespace wordhook {

class ImageSetObject;

enum class GradientDirection : int32_t { Single = 0, Vertical = 1, Horizontal = 2 };

struct SkinSpriteData {
    std::string sprite;  ///< SVG path under content/, empty for none
    GradientDirection direction = GradientDirection::Single;
    wh::Color color1{1, 1, 1, 1};
    wh::Color color2{1, 1, 1, 1};

    /// Styles `graphic` (skipped when null or destroyed). An empty sprite hides an image
    /// unless `nullableSprite`, in which case the image keeps its own sprite.
    void Apply(wh::Graphic* graphic, bool nullableSprite) const;
};

struct SkinSpriteSet {
    SkinSpriteData baseData, frameData, objectData;

    /// Base and frame with non-nullable sprites, the object graphic with a nullable one.
    void Apply(wh::Image* baseImage, wh::Image* frameImage, wh::Graphic* objectGraphic) const;
    void Apply(const ImageSetObject* imageSet) const;
};

}  // namespace wordhook
