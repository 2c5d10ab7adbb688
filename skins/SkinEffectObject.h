#pragma once
// Scene components that restyle themselves from a skin, and the small holders skinned
// screens use. SkinData::Initialize reaches every one of them on active objects.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <initializer_list>
#include <vector>

namespace wordhook {

class SkinData;

/// Base of every skin-aware component; HookObject is one of its kinds too.
class SkinEffectObject : public wh::Component {
  public:
    /// Restyles this component from `skinData`; repeatable with another skin at any time.
    virtual void SetSkin(const SkinData& skinData) = 0;
};

/// A background image styled by the skin's `bg` look (its own sprite kept when the look has none).
class SkinBGObject : public SkinEffectObject {
  public:
    wh::Handle<wh::Image> bgImage;
    void SetSkin(const SkinData& skinData) override;
};

/// A button styled by the skin's `button` set. Without an assigned frame image it makes one:
/// a child "Frame" of the base image, first among its children, stretched over it.
class SkinButtonObject : public SkinEffectObject {
  public:
    wh::Handle<wh::Image> bgImage;
    wh::Handle<wh::Image> frameImage;
    wh::Handle<wh::Image> iconImage;
    /// The caption, in the look's ink; found as the button's child "Text" when not assigned.
    wh::Handle<wh::Text> captionText;
    void Awake() override;
    void SetSkin(const SkinData& skinData) override;
};

/// A text label coloured with the skin's `labelTextColor`; finds the label on its own object.
class SkinLabelObject : public SkinEffectObject {
  public:
    wh::Handle<wh::Text> targetLabel;
    void Awake() override;
    void SetSkin(const SkinData& skinData) override;
};

/// A plate with labels on it, styled by the skin's `panel` look: the plate takes the panel's
/// colour and the labels its ink, so that they read on every skin (the stage select's and the
/// shop's header strip).
class SkinPlateObject : public SkinEffectObject {
  public:
    wh::Handle<wh::Image> plateImage;
    std::vector<wh::Handle<wh::Text>> labels;
    /// Puts one on `plate`'s object, styling the plate and `labels` from now on.
    static SkinPlateObject* Attach(wh::Image* plate, std::initializer_list<wh::Text*> labels);
    void SetSkin(const SkinData& skinData) override;
};

/// A base, frame and object graphic that belong together (no behaviour of its own).
class ImageSetObject : public wh::Component {
  public:
    wh::Handle<wh::Image> baseImage;
    wh::Handle<wh::Image> frameImage;
    wh::Handle<wh::Graphic> objectGraphic;
};

}  // namespace wordhook
