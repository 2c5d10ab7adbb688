/*
 * Puts a skin's look on UI graphics: a sprite for images, then a flat colour or a two-colour
 * gradient. A set hands its three looks to the single-graphic Apply, which skips null, so a set
 * may lack parts. The gradient component is added on first need and then switched on or off, which
 * lets looks alternate freely.
 */
#include "skins/SkinSpriteData.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "skins/SkinEffectObject.h"

namespace wordhook {

void SkinSpriteData::Apply(wh::Graphic* graphic, bool nullableSprite) const {
    if (!graphic || !graphic->Live()) return;
    if (auto* image = graphic->As<wh::Image>()) {
        if (!sprite.empty()) {
            image->SetSprite(sprite);
        } else if (!nullableSprite) {
            // No picture for this part of the look: hide it, gradient left as it was.
            image->SetSprite({});
            // Zero alpha hides the image without disabling it; a later look with a sprite and a
            // known direction sets the colour again and brings it back.
            image->SetColor(wh::Color{0, 0, 0, 0});
            return;
        }
    }
    wh::Object* obj = graphic->GetObject();
    auto* gradient = obj->GetComponent<wh::Gradient>();
    switch (direction) {
        case GradientDirection::Single:
            // A gradient left on by an earlier skin would still blend into the plain colour.
            if (gradient) gradient->SetEnabled(false);
            graphic->SetColor(color1);
            break;
        case GradientDirection::Vertical:
        case GradientDirection::Horizontal:
            if (!gradient) gradient = obj->AddComponent<wh::Gradient>();
            graphic->SetColor(wh::Color::White());  // the gradient's colours show unaltered
            gradient->SetEnabled(true);
            gradient->SetDirection(direction == GradientDirection::Vertical
                                       ? wh::Gradient::Direction::Vertical
                                       : wh::Gradient::Direction::Horizontal);
            gradient->SetColors(color1, color2);
            break;
        default:
            break;  // an unknown direction leaves colour and gradient alone
    }
}

void SkinSpriteSet::Apply(wh::Image* baseImage, wh::Image* frameImage,
                          wh::Graphic* objectGraphic) const {
    baseData.Apply(baseImage, false);
    frameData.Apply(frameImage, false);
    // With no sprite and a Single red color1, an icon keeps its picture and turns red, where a
    // base or frame would vanish.
    objectData.Apply(objectGraphic, true);
}

void SkinSpriteSet::Apply(const ImageSetObject* set) const {
    if (!set) return;
    Apply(set->baseImage.Get(), set->frameImage.Get(), set->objectGraphic.Get());
}

}  // namespace wordhook
