#include "engine/ui/UiFactory.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wh {

Object* UiFactory::CreateCanvas(std::string name, int sortOrder, Object* parent) {
    Object* o = Object::Create(std::move(name), parent);
    o->AddComponent<RectTransform>()->SetSizeDelta(
        {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT});
    o->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return o;
}

Object* UiFactory::Create(const UiElementDef& def) {
    Object* o = Object::Create(def.name, def.parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(def.anchorMin, def.anchorMax);
    rt->SetPivot(def.pivot);
    rt->SetAnchoredPosition(def.position);
    rt->SetSizeDelta(def.sizeDelta);
    return o;
}

Object* UiFactory::CreateElement(std::string name, Object* parent, Vec2 position, Vec2 size) {
    Object* o = Object::Create(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return o;
}

Image* UiFactory::CreateImage(std::string name, Object* parent, std::string sprite, Color color,
                              Vec2 position, Vec2 size) {
    Object* o = CreateElement(std::move(name), parent, position, size);
    auto* img = o->AddComponent<Image>();
    img->SetSprite(std::move(sprite));
    img->SetColor(color);
    return img;
}

Text* UiFactory::CreateText(std::string name, Object* parent, std::string text, float fontSize,
                            Vec2 position, Vec2 size) {
    Object* o = CreateElement(std::move(name), parent, position, size);
    auto* t = o->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    return t;
}

Button* UiFactory::CreateButton(std::string name, Object* parent, std::string label, Vec2 position,
                                Vec2 size) {
    Image* img = CreateImage(std::move(name), parent, {}, Color::White(), position, size);
    auto* b = img->GetObject()->AddComponent<Button>();
    if (!label.empty()) {
        Text* t = CreateText("Text", img->GetObject(), std::move(label), 40, {}, size);
        t->SetColor(Color::Black());
        t->SetRaycastTarget(false);
    }
    return b;
}

}  // namespace wh
