/*
 * Applies a skin to single scene components, each passing the part of the skin it uses to the
 * graphics it holds. Awake prepares the button's frame and the label's text handle, so it has to
 * run before SetSkin for these to be styled.
 */
#include "skins/SkinEffectObject.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "skins/SkinData.h"

namespace wordhook {

void SkinBGObject::SetSkin(const SkinData& skinData) {
    if (bgImage) skinData.bg.Apply(bgImage.Get(), true);
}

void SkinButtonObject::Awake() {
    // A frame that is already assigned is kept, and without a base image there is no parent to
    // hang a new one on.
    if (frameImage || !bgImage) return;
    wh::Object* frame = wh::Object::Create("Frame", bgImage->GetObject());
    frame->SetSiblingIndex(0);  // over the base image, beneath its other children
    auto* rect = frame->AddComponent<wh::RectTransform>();
    rect->Stretch();
    frame->SetLocalPosition({0, 0, 0});
    frame->SetLocalScale({1, 1, 1});
    frameImage = frame->AddComponent<wh::Image>()->HandleAs<wh::Image>();
}

void SkinButtonObject::SetSkin(const SkinData& skinData) {
    skinData.button.Apply(bgImage.Get(), frameImage.Get(), iconImage.Get());
}

void SkinLabelObject::Awake() {
    if (auto* t = GetObject()->GetComponent<wh::Text>()) targetLabel = t->HandleAs<wh::Text>();
}

void SkinLabelObject::SetSkin(const SkinData& skinData) {
    if (targetLabel) targetLabel->SetColor(skinData.labelTextColor);
}

}  // namespace wordhook
