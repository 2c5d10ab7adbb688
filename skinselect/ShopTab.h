#pragma once
// A page tab of the shop: fully shown while its page is the one open, faded otherwise.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace wh {
class CanvasGroup;
class Object;
}  // namespace wh

namespace wordhook {

class ShopTab : public wh::Component {
  public:
    static constexpr float FADED_ALPHA = 0.85f;

    wh::Handle<wh::Object> page;        ///< the page this tab opens
    wh::Handle<wh::CanvasGroup> group;  ///< the tab's own fading group

    /// Follows the page: alpha 1 while it is active, FADED_ALPHA while it is not.
    void Update() override;
};

}  // namespace wordhook
