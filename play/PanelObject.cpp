#include "play/PanelObject.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/PlayField.h"
#include "skins/SkinData.h"

namespace wordhook {

void PanelObject::Initialize(const std::string& id, const SkinData& skinData) {
    SetId(id);
    if (text) text->SetText(id);
    skinData.panel.Apply(bgImage.Get(), frameImage.Get(), text.Get());
}

void PanelObject::OnDrag(const wh::PointerEvent&) {
    // Every movement asks: the controller ignores it while a piece is held, and the first
    // one hides this panel, which then receives no more drag notices.
    PlayField::OnDragPanel(this);
}

}  // namespace wordhook
