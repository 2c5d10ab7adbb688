#pragma once
// The sign that a shop page goes on below: a shade over the view's lower edge, shown while
// cards lie under it and gone once the page is scrolled to its end, so a card cut by the edge
// reads as one that continues.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace wh {
class Object;
class ScrollRect;
}  // namespace wh

namespace wordhook {

class ScrollMoreHint : public wh::Component {
  public:
    /// Pixels of content still below the view under which the shade shows.
    static constexpr float SLACK = 1;

    wh::Handle<wh::ScrollRect> scroll;  ///< the page's scroll view
    wh::Handle<wh::Object> shade;       ///< over the view's lower edge

    void Update() override;
};

}  // namespace wordhook
