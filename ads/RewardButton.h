#pragma once
// A button that pays for its action with a rewarded ad: it stays not interactable until a
// rewarded ad is loaded; a click shows the ad, and only when the reward was earned does it
// perform its ordinary click, so the handlers wired to it run exactly as for a plain button.
#include <functional>
#include <vector>

#include "ads/AdTag.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wordhook {

/// The pointer event of a click, passed on unchanged to the ordinary click.
struct PointerEventData {
    wh::Vec2 position;
    int pointerId = 0;
};

/// The plain button this one extends: an interactable flag, click handlers and the click
/// handling. (Stands in for the UI toolkit's button until the reward button is rebased on it.)
class PlainButton : public wh::Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Adds a handler run by every ordinary click.
    void AddOnClick(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    /// A click from the pointer; the plain button runs its handlers when active and interactable.
    virtual void OnPointerClick(const PointerEventData& e) { PerformClick(e); }

protected:
    void PerformClick(const PointerEventData&) {
        if (!IsActiveAndEnabled() || !interactable_) return;
        auto handlers = onClick_;  // a handler may add handlers
        for (auto& h : handlers) h();
    }

private:
    bool interactable_ = true;
    std::vector<std::function<void()>> onClick_;
};

class RewardButton : public PlainButton {
public:
    AdTag adTag = AdTag::RewardContinue;  ///< authored per button
    bool initialized = false;

    void OnEnable() override;
    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    wh::Task WaitLoading();
    void OnRewardResult(bool success, PointerEventData e);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~RewardButton() override { *alive_ = false; }
};

}  // namespace wordhook
