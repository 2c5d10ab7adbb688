#pragma once
// A cut-out: a hole in an overlay's dimming in this element's shape (its rectangle, and its
// image's sprite when it has one). The overlay is a graphic set with SetOverlay; while the
// cut-out is enabled the overlay neither draws nor catches input inside the hole.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace wh {

class Graphic;

class CutOut : public Component {
  public:
    /// Punches this element's shape into `overlay` (nullptr: none).
    void SetOverlay(Graphic* overlay);
    /// The overlay graphic, or nullptr.
    Graphic* Overlay() const { return overlay_.Get(); }
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Attach();
    void Detach();
    Handle<Graphic> overlay_;
    bool attached_ = false;
};

}  // namespace wh
