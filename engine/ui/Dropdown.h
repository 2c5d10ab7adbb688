#pragma once
// A dropdown: a list of option texts, a selected index shown in its caption label, and a
// change notice. Clicking it opens a list of option buttons ("Item_<i>") under it; clicking
// one selects it and closes the list.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTypes.h"

#include <string>
#include <vector>

namespace wh {

class Object;
class Text;

class Dropdown : public Component, public PointerHandler {
  public:
    static constexpr float ITEM_HEIGHT = 90;
    /// Notice with the new index when the selection changes.
    UiEvent<int> onValueChanged;

    /// The option texts.
    const std::vector<std::string>& Options() const { return options_; }
    /// Replaces the options; the selection is clamped into range (notice when it moves).
    void SetOptions(std::vector<std::string> options);
    /// The selected index (0 with no options).
    int Value() const { return value_; }
    /// Selects `index` (clamped); notice only when it changes.
    void SetValue(int index);
    /// Selects `index` (clamped) without the notice.
    void SetValueWithoutNotify(int index);
    /// The label that shows the selected option (nullptr: none).
    void SetCaption(Text* caption);
    /// True while the option list is open.
    bool IsExpanded() const { return list_ != nullptr; }
    /// Opens the option list.
    void Show();
    /// Closes the option list (its objects go at the end of the frame).
    void Hide();

    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;

  private:
    void Refresh();
    std::vector<std::string> options_;
    int value_ = 0;
    Text* caption_ = nullptr;
    Object* list_ = nullptr;
};

}  // namespace wh
