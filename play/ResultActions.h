#pragma once
// The actions that leave a stage: each raises its counter, logs its event with the stage's
// parameters, passes its advertisement placement and then changes the scene. Plain state, no
// scene: the controller owns one (so a reloaded scene starts afresh) and tests give it their
// own ports.
//
// Once an action has asked for its scene change, every later leaving press is ignored until
// the scene goes: a second tap while the ad shows or before the end of the frame would
// otherwise count, log and record twice.
#include "ads/AdTag.h"
#include "analytics/AnalyticsManager.h"

#include <functional>
#include <string>

namespace wordhook {

class ResultActions {
  public:
    enum class Action { None, Retry, Next, Exit, Skip };

    /// Where the actions reach out; the defaults are the game's facades.
    struct Ports {
        std::function<void(AnalyticsManager::StageEvent, int stageId)> logStageEvent;
        /// Shows an interstitial of the placement (not forced) and calls back exactly once.
        std::function<void(AdTag, std::function<void()> completion)> showInterstitial;
        std::function<void(const std::string& sceneName)> loadScene;
        std::function<void()> reloadScene;
    };
    /// AnalyticsManager::LogStageEvent, AdManager::ShowVideoInterstitial (force false),
    /// SceneManager::LoadScene and SceneManager::ReloadScene.
    static Ports GamePorts();

    ResultActions() : ports_(GamePorts()) {}
    explicit ResultActions(Ports ports) : ports_(std::move(ports)) {}

    /// Retry: total and current retry counts + 1, "stage_retry", InterstitialRetry, reload.
    bool Retry(int stageId);
    /// Next: total clear count + 1, "stage_clear", InterstitialClear from stage 9 on, then
    /// "StageSelectScene".
    bool Next(int stageId);
    /// Exit: "stage_exit", then "StageSelectScene" at once; no counter, no ad.
    bool Exit(int stageId);
    /// Skip: total skip count + 1, "stage_skip", the stage recorded as cleared (a first clear
    /// also sets the cleared hand-off), InterstitialSkip, then "StageSelectScene".
    bool Skip(int stageId);
    /// Each returns false, doing nothing, while an earlier action's scene change is pending.

    /// The action whose scene change is pending, or None.
    Action Pending() const { return pending_; }
    /// "retry", "next", "exit", "skip" or "" (the driver's state).
    static const char* ActionName(Action a);

  private:
    bool Begin(Action a);
    Ports ports_;
    Action pending_ = Action::None;
};

}  // namespace wordhook
