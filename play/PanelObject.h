#pragma once
// One letter panel of the tray. It shows its letter on the skin's panel look; a drag that
// starts on it belongs to it (it is the nearest drag handler), and every drag movement asks
// the controller for the held letter piece, which the controller creates only when no piece
// is held. Begin and end of the drag do nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace wh {
class Image;
class Text;
}  // namespace wh

namespace wordhook {

class SkinData;

class PanelObject : public wh::Component, public wh::PointerHandler {
  public:
    // Authored in the panel template.
    wh::Handle<wh::Text> text;
    wh::Handle<wh::Image> bgImage;
    wh::Handle<wh::Image> frameImage;

    /// The letter id (one character, "A"): the id of the letter template it stands for.
    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }

    /// Sets the letter, shows it on the label and styles base, frame and label with the skin.
    void Initialize(const std::string& id, const SkinData& skinData);

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const wh::PointerEvent&) override {}
    void OnDrag(const wh::PointerEvent& e) override;
    void OnEndDrag(const wh::PointerEvent&) override {}

  private:
    std::string id_;
};

}  // namespace wordhook
