/*
 * Runs each press that leaves a stage as one chain: claim the exit, write counters and event, then
 * change the scene, directly or after an ad. Begin guards all four actions through pending_, and
 * nothing here sets it back to None, so only a new object accepts another press. Events, ads and
 * scene changes go through ports_, but the counters go straight to PlayerRecord, so replacing the
 * ports does not keep a call from changing the record.
 */
#include "play/ResultActions.h"

#include "ads/AdManager.h"
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "engine/core/Log.h"
#include "progress/PlayerRecord.h"

namespace wordhook {
namespace {
using Event = AnalyticsManager::StageEvent;

// Counters never wrap, however often a stage is played.
int PlusOne(int v) {
    return PlayerRecord::SaturatingAdd(v, 1);
}
}  // namespace

ResultActions::Ports ResultActions::GamePorts() {
    Ports p;
    p.logStageEvent = [](Event e, int id) { AnalyticsManager::LogStageEvent(e, id); };
    p.showInterstitial = [](AdTag tag, std::function<void()> done) {
        AdManager::ShowVideoInterstitial(tag, std::move(done), false);
    };
    p.loadScene = [](const std::string& name) { SceneManager::LoadScene(name); };
    p.reloadScene = [] { SceneManager::ReloadScene(); };
    return p;
}

const char* ResultActions::ActionName(Action a) {
    switch (a) {
        case Action::Retry:
            return "retry";
        case Action::Next:
            return "next";
        case Action::Exit:
            return "exit";
        case Action::Skip:
            return "skip";
        case Action::None:
            break;
    }
    return "";
}

bool ResultActions::Begin(Action a) {
    if (pending_ != Action::None) {
        wh::Log::Info("{} ignored: {} is already leaving the stage", ActionName(a),
                      ActionName(pending_));
        return false;
    }
    // Claimed before the caller counts or logs, so an action started from inside one of the ports
    // is already refused.
    pending_ = a;
    return true;
}

bool ResultActions::Retry(int stageId) {
    if (!Begin(Action::Retry)) return false;
    PlayerRecord::SetTotalRetryCount(PlusOne(PlayerRecord::TotalRetryCount()));
    PlayerRecord::CurrentRetryCount = PlusOne(PlayerRecord::CurrentRetryCount);
    ports_.logStageEvent(Event::Retry, stageId);
    // The callback holds its own copy of the port instead of `this`, so it can still run if the ad
    // ends after this object is gone.
    ports_.showInterstitial(AdTag::InterstitialRetry, [reload = ports_.reloadScene] { reload(); });
    return true;
}

bool ResultActions::Next(int stageId) {
    if (!Begin(Action::Next)) return false;
    PlayerRecord::SetTotalClearCount(PlusOne(PlayerRecord::TotalClearCount()));
    ports_.logStageEvent(Event::Clear, stageId);
    // Stage 8 runs this inside the call; stage 9 hands it to the ad, which is why it copies the
    // port too.
    auto load = [load = ports_.loadScene] { load(STAGE_SELECT_SCENE); };
    // The first block plays without interruptions.
    if (stageId >= 9)
        ports_.showInterstitial(AdTag::InterstitialClear, load);
    else
        load();
    return true;
}

bool ResultActions::Exit(int stageId) {
    if (!Begin(Action::Exit)) return false;
    ports_.logStageEvent(Event::Exit, stageId);
    ports_.loadScene(STAGE_SELECT_SCENE);
    return true;
}

bool ResultActions::Skip(int stageId) {
    if (!Begin(Action::Skip)) return false;
    {
        // The count and the stage in one commit: a kill between them kept the count alone.
        PlayerRecord::Transaction one;
        PlayerRecord::SetTotalSkipCount(PlusOne(PlayerRecord::TotalSkipCount()));
        // Logged before AddClearStage, so at this point the stage is not yet recorded as cleared
        // by this skip.
        ports_.logStageEvent(Event::Skip, stageId);
        // Counts as a clear, bingo lines and coins included; the stage select celebrates a
        // first one.
        if (PlayerRecord::AddClearStage(stageId)) SceneHandoff::ClearedStageID = stageId;
    }
    // Outside the block, so the transaction has ended before the ad starts and does not stay open
    // while it plays.
    ports_.showInterstitial(AdTag::InterstitialSkip,
                            [load = ports_.loadScene] { load(STAGE_SELECT_SCENE); });
    return true;
}

}  // namespace wordhook
