// The actions that leave a stage: the counter each raises before its event, the ad placement
// it passes, the scene change it asks for once the ad is over, and that a second press while
// that change is pending counts nothing.
#include "tests/progress/RecordFixture.h"

#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "play/ResultActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace wordhook;
using Action = ResultActions::Action;
using Event = AnalyticsManager::StageEvent;

namespace {

// What the actions reached out to, in order; an ad's completion waits until the test runs it.
struct Calls {
    // Holds one line for each call to a port, so comparing the whole list checks which calls were
    // made and in what order.
    std::vector<std::string> log;
    std::optional<AdTag> ad;
    // Empty until an interstitial is asked for. Calling it plays the part of the ad closing.
    std::function<void()> adDone;

    // The lambdas keep this object's address, so a Calls must stay in place and outlive the
    // ResultActions that uses its ports. The tests declare it first, so it is destroyed last.
    ResultActions::Ports Ports() {
        ResultActions::Ports p;
        // The totals are read at the moment of the event, so an action that logged before raising
        // its counter would show the old number and fail the comparison.
        p.logStageEvent = [this](Event e, int id) {
            // The counters as the event's parameters carry them.
            log.push_back(std::string(AnalyticsManager::StageEventName(e)) + " " +
                          std::to_string(id) +
                          " retry=" + std::to_string(PlayerRecord::TotalRetryCount()) +
                          " clear=" + std::to_string(PlayerRecord::TotalClearCount()) +
                          " skip=" + std::to_string(PlayerRecord::TotalSkipCount()));
        };
        // The completion is stored, not called, which splits an action into what happens at the
        // press and what happens after the ad.
        p.showInterstitial = [this](AdTag tag, std::function<void()> done) {
            log.push_back("ad " + AdTagName(tag));
            ad = tag;
            adDone = std::move(done);
        };
        p.loadScene = [this](const std::string& name) { log.push_back("load " + name); };
        p.reloadScene = [this] { log.push_back("reload"); };
        return p;
    }
};

class ResultActionsTest : public test::RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // These are statics that outlive a test, so they are put back both here and in TearDown.
        // With -1 as the start value, a test can tell a stage handed on from none.
        SceneHandoff::ClearedStageID = -1;
        PlayerRecord::CurrentRetryCount = 0;
    }
    void TearDown() override {
        SceneHandoff::ClearedStageID = -1;
        PlayerRecord::CurrentRetryCount = 0;
        RecordFixture::TearDown();
    }
    // Returns the action's own answer: true when the press was taken, false when it was ignored.
    // None maps to no call and gives false.
    bool Press(ResultActions& r, Action a, int stage) {
        switch (a) {
            case Action::Retry:
                return r.Retry(stage);
            case Action::Next:
                return r.Next(stage);
            case Action::Exit:
                return r.Exit(stage);
            case Action::Skip:
                return r.Skip(stage);
            case Action::None:
                break;
        }
        return false;
    }
};

struct ActionCase {
    const char* name;
    Action action;
    int stage;
    std::vector<std::string> beforeAd;  // what happens at the press
    std::vector<std::string> afterAd;   // what the ad's completion adds (empty: no ad)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ActionCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class EachAction : public ResultActionsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(EachAction, CounterThenEventThenAdThenScene) {
    const ActionCase& c = GetParam();
    Calls calls;
    ResultActions r(calls.Ports());
    ASSERT_TRUE(Press(r, c.action, c.stage));
    // The log is compared before the completion runs, so a scene change asked for too early shows
    // up here as an extra line.
    EXPECT_EQ(calls.log, c.beforeAd);
    EXPECT_EQ(r.Pending(), c.action);
    if (c.afterAd.empty()) {
        EXPECT_FALSE(calls.ad.has_value()) << "no ad for this action";
        return;
    }
    // Calling an empty std::function throws, so the test stops here if no ad was asked for.
    ASSERT_TRUE(calls.adDone);
    calls.adDone();
    // The completion may only add to the log. For stage 9 the two lines of the press, the event
    // and the ad, are followed by one more, "load StageSelectScene".
    std::vector<std::string> all = c.beforeAd;
    all.insert(all.end(), c.afterAd.begin(), c.afterAd.end());
    EXPECT_EQ(calls.log, all);
}

// The expected counts assume a record that starts at zero. Stages 8 and 9 sit on the two sides of
// the limit where Next begins to show an ad.
INSTANTIATE_TEST_SUITE_P(
    Cases, EachAction,
    ::testing::Values(ActionCase{"retry",
                                 Action::Retry,
                                 4,
                                 {"stage_retry 4 retry=1 clear=0 skip=0", "ad InterstitialRetry"},
                                 {"reload"}},
                      ActionCase{"next in the first block has no ad",
                                 Action::Next,
                                 8,
                                 {"stage_clear 8 retry=0 clear=1 skip=0", "load StageSelectScene"},
                                 {}},
                      ActionCase{"next from stage 9 passes the clear placement",
                                 Action::Next,
                                 9,
                                 {"stage_clear 9 retry=0 clear=1 skip=0", "ad InterstitialClear"},
                                 {"load StageSelectScene"}},
                      ActionCase{"exit counts nothing and shows no ad",
                                 Action::Exit,
                                 13,
                                 {"stage_exit 13 retry=0 clear=0 skip=0", "load StageSelectScene"},
                                 {}},
                      ActionCase{"skip",
                                 Action::Skip,
                                 2,
                                 {"stage_skip 2 retry=0 clear=0 skip=1", "ad InterstitialSkip"},
                                 {"load StageSelectScene"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "next from
        // stage 9" becomes "next_from_stage_9". The cast is needed because isalnum is undefined
        // for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ResultActionsTest, RetryRaisesTheRunsRetryCountToo) {
    Calls calls;
    ResultActions r(calls.Ports());
    r.Retry(0);
    EXPECT_EQ(PlayerRecord::CurrentRetryCount, 1);
    EXPECT_EQ(PlayerRecord::TotalRetryCount(), 1);
}

// A second tap while the ad shows (or before the scene goes) would count, log and record
// twice; every leaving press after the first is ignored until the scene changes.
TEST_F(ResultActionsTest, ASecondPressWhileTheSceneChangeIsPendingCountsNothing) {
    // Both loops run over this list, which gives 16 pairs, including the same action pressed
    // twice.
    const Action actions[] = {Action::Retry, Action::Next, Action::Exit, Action::Skip};
    for (Action first : actions) {
        for (Action second : actions) {
            SCOPED_TRACE(std::string(ResultActions::ActionName(first)) + " then " +
                         ResultActions::ActionName(second));
            Fresh();
            Calls calls;
            ResultActions r(calls.Ports());
            ASSERT_TRUE(Press(r, first, 12));
            // The values after the first press are the baseline, so the check does not depend on
            // what that action counted. The completion is never run, so an ad that was asked for
            // is still open at the second press.
            size_t logged = calls.log.size();
            int retry = PlayerRecord::TotalRetryCount(), clear = PlayerRecord::TotalClearCount(),
                skip = PlayerRecord::TotalSkipCount();
            EXPECT_FALSE(Press(r, second, 12));
            EXPECT_EQ(calls.log.size(), logged);
            EXPECT_EQ(PlayerRecord::TotalRetryCount(), retry);
            EXPECT_EQ(PlayerRecord::TotalClearCount(), clear);
            EXPECT_EQ(PlayerRecord::TotalSkipCount(), skip);
            EXPECT_EQ(r.Pending(), first);
        }
    }
}

TEST_F(ResultActionsTest, SkipRecordsAFirstClearAndHandsItOn) {
    Calls calls;
    ResultActions r(calls.Ports());
    // No completion is run here, so the clear and the hand-off must already be made at the press.
    r.Skip(5);
    EXPECT_TRUE(PlayerRecord::IsClearedStage(5));
    EXPECT_EQ(SceneHandoff::ClearedStageID, 5);
    EXPECT_FALSE(PlayerRecord::IsStarEarnedStage(5)) << "a skip earns no star";
}

TEST_F(ResultActionsTest, SkipOfAClearedStageChangesNeitherTheListNorTheHandOff) {
    ASSERT_TRUE(PlayerRecord::AddClearStage(5));
    // Read after the stage is cleared, so coins paid for that first clear are already in the
    // baseline.
    int coins = PlayerRecord::Coin();
    Calls calls;
    ResultActions r(calls.Ports());
    r.Skip(5);
    // Still the value from SetUp: neither AddClearStage nor the skip of a cleared stage hands a
    // stage on.
    EXPECT_EQ(SceneHandoff::ClearedStageID, -1);
    EXPECT_EQ(PlayerRecord::GetClearedCount(), 1);
    EXPECT_EQ(PlayerRecord::Coin(), coins) << "no second reward";
}

TEST_F(ResultActionsTest, SkipPaysTheBingoCoinsAClearWould) {
    // Stages 0 and 1 leave the first row one short. The coins are read after them, so the
    // difference comes from the skip of stage 2 alone.
    ASSERT_TRUE(PlayerRecord::AddClearStage(0));
    ASSERT_TRUE(PlayerRecord::AddClearStage(1));
    int coins = PlayerRecord::Coin();
    Calls calls;
    ResultActions r(calls.Ports());
    r.Skip(2);  // completes the first row
    EXPECT_EQ(PlayerRecord::Coin(), coins + test::BINGO_LINE);
}

}  // namespace
