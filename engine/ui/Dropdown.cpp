/*
 * Keeps a list of options, a clamped selected index and the root object of the open list. Index
 * changes go through SetValueWithoutNotify, which also refreshes the caption; SetValue adds the
 * notice. A click toggles between Show, which builds the list as child objects, and Hide, which
 * destroys it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace wh {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    int clamped = options_.empty() ? 0 : std::clamp(value_, 0, int(options_.size()) - 1);
    // Listeners hear of the index only if it had to move: 4 with three new options becomes 2.
    // Otherwise its text may still have changed, so the caption is refreshed.
    if (clamped != value_)
        SetValue(clamped);
    else
        Refresh();
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = options_.empty() ? 0 : std::clamp(index, 0, int(options_.size()) - 1);
    Refresh();
}

void Dropdown::SetValue(int index) {
    int before = value_;
    SetValueWithoutNotify(index);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetCaption(Text* caption) {
    caption_ = caption;
    Refresh();
}

void Dropdown::Refresh() {
    if (caption_ && value_ < int(options_.size())) caption_->SetText(options_[value_]);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (list_ || options_.empty()) return;
    list_ = Object::Create("Dropdown List", GetObject());
    auto* lrt = list_->AddComponent<RectTransform>();
    lrt->SetAnchors({0, 0}, {1, 0});
    // The pivot at the list's top edge makes it hang below the dropdown; three options make it 270
    // high.
    lrt->SetPivot({0.5f, 1});
    lrt->SetSizeDelta({0, ITEM_HEIGHT * float(options_.size())});
    for (size_t i = 0; i < options_.size(); ++i) {
        Object* item = Object::Create(ListName("Item", i), list_);
        auto* rt = item->AddComponent<RectTransform>();
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, ITEM_HEIGHT});
        rt->SetAnchoredPosition({0, -ITEM_HEIGHT * float(i)});
        item->AddComponent<Image>()->SetColor(i == size_t(value_) ? Color{0.85f, 0.9f, 1, 1}
                                                                  : Color::White());
        auto* button = item->AddComponent<Button>();
        int index = int(i);
        // A handle instead of a raw pointer: a click after the dropdown is gone finds nothing and
        // is dropped.
        Handle<Component> self = GetHandle();
        button->onClick.AddListener([self, index] {
            if (auto* d = dynamic_cast<Dropdown*>(self.Get())) {
                d->SetValue(index);
                // Runs after the notice, so listeners still see the list open. The button being
                // clicked is part of that list and lives on until the end of the frame.
                d->Hide();
            }
        });
        Object* label = Object::Create("Label", item);
        label->AddComponent<RectTransform>()->Stretch();
        auto* t = label->AddComponent<Text>();
        t->SetText(options_[i]);
        t->SetColor(Color::Black());
        t->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    if (!list_) return;
    Object::Destroy(list_);
    list_ = nullptr;
}

}  // namespace wh
