#pragma once
// A button that pays for its action with a rewarded ad: it stays not interactable until a
// rewarded ad is loaded; a click shows the ad, and only when the reward was earned does it
// perform its ordinary click, so the handlers wired to it run exactly as for a plain button.
#include "ads/AdTag.h"
#include "engine/ui/Button.h"

#include <memory>

namespace wordhook {

class RewardButton : public wh::Button {
  public:
    AdTag adTag = AdTag::RewardContinue;  ///< authored per button
    bool initialized = false;

    ~RewardButton() override { *alive_ = false; }
    void OnEnable() override;
    void Start() override;
    /// Replaces the plain click: shows the ad first (see above).
    void OnPointerClick(const wh::PointerEvent& e) override;

  private:
    wh::Task WaitLoading();
    void OnRewardResult(bool success, wh::PointerEvent e);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wordhook
