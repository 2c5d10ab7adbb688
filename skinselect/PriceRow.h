#pragma once
// A currency icon and an amount beside it, kept centred together in their parent whatever
// the amount's width ("1" or "800"): placed again whenever the amount's text changes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace wh {
class Image;
class Text;
}  // namespace wh

namespace wordhook {

class PriceRow : public wh::Component {
  public:
    static constexpr float GAP = 12;  ///< pixels between the icon and the amount

    wh::Handle<wh::Image> icon;
    wh::Handle<wh::Text> amount;  ///< left-aligned, wide enough for any price

    /// Places both now.
    void Place();
    void Start() override { Place(); }
    /// Follows a changed amount.
    void Update() override;

  private:
    std::string placed_;
};

}  // namespace wordhook
