/*
 * Builds UI elements by adding components in layers: Create makes an object with a placed
 * RectTransform, CreateImage and CreateText put a graphic on it, and CreateButton puts a Button on
 * an image. The shorthand overloads fill a definition struct and pass it to the struct versions,
 * so defaults come from the structs and each kind of element is set up in one place.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wh {

// UiSystem's walk places a canvas from the same two constants and doesn't read this size, so
// changing it here alone won't resize what is drawn.
Object* UiFactory::CreateCanvas(std::string name, int sortOrder, Object* parent) {
    Object* o = Object::Create(std::move(name), parent);
    o->AddComponent<RectTransform>()->SetSizeDelta(
        {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT});
    o->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return o;
}

Object* UiFactory::Create(const UiElementDef& def) {
    Object* o = Object::Create(def.name, def.parent);
    // Needed even for a bare container: without a RectTransform an element is neither drawn nor
    // hit by raycasts, and its children are placed against the parent's rectangle.
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(def.anchors.min, def.anchors.max);
    rt->SetPivot(def.anchors.pivot);
    rt->SetAnchoredPosition(def.position);
    // Added to the span of the anchors: with anchors 0 to 1 across a parent 1000 wide, a
    // sizeDelta.x of -80 gives a width of 920.
    rt->SetSizeDelta(def.sizeDelta);
    return o;
}

Image* UiFactory::CreateImage(const ImageDef& def) {
    // Filled by position, so the order must match UiElementDef. Position and sizeDelta are both
    // Vec2, and swapping them would still compile.
    Object* o = Create({def.name, def.parent, def.anchors, def.position, def.sizeDelta});
    auto* img = o->AddComponent<Image>();
    img->SetSprite(def.sprite);
    img->SetColor(def.color);
    img->SetType(def.sliced ? Image::Type::Sliced : Image::Type::Simple);
    img->SetRaycastTarget(def.raycastTarget);
    // Comes after the sprite is set and after Create applied sizeDelta, so the sprite's own size
    // wins.
    if (def.nativeSize) img->SetNativeSize();
    return img;
}

Text* UiFactory::CreateText(const TextDef& def) {
    Object* o = Create({def.name, def.parent, def.anchors, def.position, def.sizeDelta});
    auto* t = o->AddComponent<Text>();
    t->SetText(def.text);
    t->SetFontSize(def.fontSize);
    t->SetColor(def.color);
    t->SetAlignment(def.alignment);
    t->SetWrap(def.wrap);
    t->SetRaycastTarget(def.raycastTarget);
    return t;
}

Button* UiFactory::CreateButton(const ButtonDef& def) {
    // The Button goes on the image's own object, so a raycast that hits the image finds the click
    // handler there at once. The raycast flag is left at its default of true, which the button
    // needs to be pressed.
    Image* img = CreateImage({.name = def.name,
                              .parent = def.parent,
                              .anchors = def.anchors,
                              .position = def.position,
                              .sizeDelta = def.sizeDelta,
                              .sprite = def.sprite,
                              .color = def.color,
                              .sliced = def.sliced});
    auto* b = img->GetObject()->AddComponent<Button>();
    b->SetInteractable(def.interactable);
    // An empty std::function throws when called, so it isn't added as a listener.
    if (def.onClick) b->onClick.AddListener(def.onClick);
    b->hookedClick = def.hookedClick;
    if (!def.label.empty())
        CreateText({.name = "Text",
                    .parent = img->GetObject(),
                    .anchors = UiAnchors::Stretch(),
                    .sizeDelta = {0, 0},
                    .text = def.label,
                    .fontSize = def.labelFontSize,
                    .color = def.labelColor});
    return b;
}

Object* UiFactory::CreateElement(std::string name, Object* parent, Vec2 position, Vec2 size) {
    return Create({std::move(name), parent, UiAnchors::Center(), position, size});
}

// Anchors are left at the default centre, so a position of {0, -60} puts the image's middle 60
// pixels below the parent's.
Image* UiFactory::CreateImage(std::string name, Object* parent, std::string sprite, Color color,
                              Vec2 position, Vec2 size) {
    return CreateImage({.name = std::move(name),
                        .parent = parent,
                        .position = position,
                        .sizeDelta = size,
                        .sprite = std::move(sprite),
                        .color = color});
}

Text* UiFactory::CreateText(std::string name, Object* parent, std::string text, float fontSize,
                            Vec2 position, Vec2 size) {
    return CreateText({.name = std::move(name),
                       .parent = parent,
                       .position = position,
                       .sizeDelta = size,
                       .text = std::move(text),
                       .fontSize = fontSize});
}

// No click action is set here; callers add a listener to the returned button's onClick.
Button* UiFactory::CreateButton(std::string name, Object* parent, std::string label, Vec2 position,
                                Vec2 size) {
    return CreateButton({.name = std::move(name),
                         .parent = parent,
                         .position = position,
                         .sizeDelta = size,
                         .label = std::move(label)});
}

}  // namespace wh
