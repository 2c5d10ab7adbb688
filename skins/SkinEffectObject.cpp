/*
 * Carries one skin record onto live scene objects. Each SetSkin reads its own part of the record
 * and writes through handles, skipping empty ones, so it can run again with another skin. The
 * handles must be filled beforehand, by assignment, Awake or Attach; only the button's caption is
 * also looked up during SetSkin.
 */
#include "skins/SkinEffectObject.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "skins/SkinData.h"

namespace wordhook {

void SkinBGObject::SetSkin(const SkinData& skinData) {
    // Passing false would blank the background whenever the look names no sprite.
    if (bgImage) skinData.bg.Apply(bgImage.Get(), true);
}

void SkinButtonObject::Awake() {
    // An assigned frame is kept, and a repeated Awake adds no second one.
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
    // A caption in white on a light look would vanish: it takes the look's ink too.
    if (!captionText && bgImage)
        for (size_t i = 0; i < bgImage->GetObject()->ChildCount(); ++i) {
            // Only direct children are searched, and the last match wins because the loop runs on.
            // The handle is kept, so later skins skip the search.
            wh::Object* child = bgImage->GetObject()->Child(i);
            if (auto* t = child->GetComponent<wh::Text>(); t && child->Name() == "Text")
                captionText = t->HandleAs<wh::Text>();
        }
    if (captionText) captionText->SetColor(skinData.button.objectData.color1);
}

// Neither the plate nor a label may be null, since each is dereferenced for its handle. Colours
// change only once SetSkin runs.
SkinPlateObject* SkinPlateObject::Attach(wh::Image* plate,
                                         std::initializer_list<wh::Text*> labels) {
    auto* look = plate->GetObject()->AddComponent<SkinPlateObject>();
    look->plateImage = plate->HandleAs<wh::Image>();
    for (wh::Text* t : labels) look->labels.push_back(t->HandleAs<wh::Text>());
    return look;
}

void SkinPlateObject::SetSkin(const SkinData& skinData) {
    if (plateImage) plateImage->SetColor(skinData.panel.baseData.color1);
    for (auto& label : labels)
        if (label) label->SetColor(skinData.panel.objectData.color1);
}

void SkinLabelObject::Awake() {
    if (auto* t = GetObject()->GetComponent<wh::Text>()) targetLabel = t->HandleAs<wh::Text>();
}

void SkinLabelObject::SetSkin(const SkinData& skinData) {
    if (targetLabel) targetLabel->SetColor(skinData.labelTextColor);
}

}  // namespace wordhook
