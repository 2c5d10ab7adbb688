#include "ads/RewardButton.h"

#include "ads/AdManager.h"

namespace wordhook {

void RewardButton::OnEnable() {
    wh::Button::OnEnable();
    // The first enabling comes before the first start, which starts the wait itself.
    if (initialized) StartCoroutine(WaitLoading());
}

void RewardButton::Start() {
    wh::Button::Start();
    initialized = true;
    StartCoroutine(WaitLoading());
}

wh::Task RewardButton::WaitLoading() {
    if (AdManager::IsRewardedVideoReady(adTag)) {
        SetInteractable(true);
        co_return;
    }
    AdManager::LoadRewardedVideo(adTag);
    SetInteractable(false);
    for (;;) {
        co_await wh::NextFrame();
        if (AdManager::IsRewardedVideoReady(adTag)) {
            SetInteractable(true);
            co_return;
        }
    }
}

void RewardButton::OnPointerClick(const wh::PointerEvent& e) {
    // Also a click while not interactable gets here; it goes on only when an ad is ready.
    if (!AdManager::IsRewardedVideoReady(adTag)) return;
    AdManager::ShowRewardedVideo(adTag, [this, alive = alive_, e](bool success) {
        if (*alive) OnRewardResult(success, e);
    });
}

void RewardButton::OnRewardResult(bool success, wh::PointerEvent e) {
    if (!success || !Live()) return;  // no reward, no action
    e.hit = nullptr;                  // the element under the pointer may be gone by now
    wh::Button::OnPointerClick(e);    // runs the handlers when active and interactable
    if (IsActiveAndEnabled()) {
        StopAllCoroutines();  // one wait at a time
        StartCoroutine(WaitLoading());
    }
}

}  // namespace wordhook
