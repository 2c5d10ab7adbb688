#pragma once
// The header's coin and star counter. A balance change is not shown as a jump: the labels
// first show the balance the player saw before the change (balance − the record's unshown
// change) and the animated updates count from there to the balance.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace wh {
class Text;
}

namespace wordhook {

class CoinCounter : public wh::Component {
  public:
    wh::Handle<wh::Text> coinText;
    wh::Handle<wh::Text> starText;
    float countDuration = 0.5f;  ///< seconds of one animated count

    /// Both labels show balance − unshown change, as plain integers; the changes stay.
    void UpdateText();
    /// Counts `coinText` up (or down) to the coin balance over countDuration, and marks the
    /// change as shown at once. A count already running goes on.
    wh::Tween UpdateCoinTextWithAnimation();
    /// The same for `starText` and the star balance.
    wh::Tween UpdateStarTextWithAnimation();

    void Start() override { UpdateText(); }

    /// What a label shows before the change: balance − change, without overflow.
    static int Unshown(int balance, int change);
};

}  // namespace wordhook
