// The stage select's new-skin badge, its skin-select button and its three one-time lessons:
// which lesson a visit starts, the game clock stopped while one runs, the holes and pointers
// walking over the first block on real time, and the clock running again afterwards.
#include "tests/stageselect/StageSelectFixture.h"

#include "base/SettingManager.h"
#include "engine/core/Object.h"
#include "engine/driver/UiDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/CoinValueSetting.h"
#include "progress/PlayerRecord.h"
#include "skins/SkinContent.h"
#include "stageselect/StageBlockLockObject.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"
#include "ui/TweenUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wordhook::test {
namespace {

using M = StageSelectManager;

// Covers the choice of a stage-select lesson and then the lessons themselves in the running scene.
// The choice is tested as a plain function of stored keys, cleared stages and the badge. The scene
// tests store those values first and open the scene afterwards, because its set-up makes the
// choice. They then step frames in half seconds and compare the screen positions of holes and
// pointers with the stage buttons. A running lesson sets the time scale to 0, so its length is
// measured in real time.
TEST(ChooseLesson, TheFirstMatchingRowWins) {
    struct Case {
        const char* name;
        // The first key counts the stage lessons already shown, from 0 to 2, and the second is 1
        // once the shop lesson has been shown.
        int tutorial, newSkin, cleared;
        bool badge;
        int lesson;
    };
    // Lesson 1 goes with key 0 and exactly one clear, lesson 2 with key 1 and exactly two, and
    // lesson 3 with the badge while its own key is 0. The earlier lesson wins: 1, 0, 2 with the
    // badge gives 2, while 0, 0, 2 with the badge matches neither stage lesson and gives 3.
    const Case cases[] = {
        {"first clear, fresh keys", 0, 0, 1, false, 1},
        {"first clear with the badge: the stages first", 0, 0, 1, true, 1},
        {"first clear again after lesson 1", 1, 0, 1, false, 0},
        {"second clear after lesson 1", 1, 0, 2, false, 2},
        {"second clear after lesson 1, badge shown: the lines first", 1, 0, 2, true, 2},
        {"two clears, lesson 1 never shown: not lesson 1 nor 2", 0, 0, 2, false, 0},
        {"three clears after lesson 1 only: the lines' moment has passed", 1, 0, 3, false, 0},
        {"two clears, lesson 1 never shown, badge: the shop", 0, 0, 2, true, 3},
        {"badge after both lessons", 2, 0, 5, true, 3},
        {"badge, shop lesson seen", 2, 1, 5, true, 0},
        {"no badge, shop lesson unseen", 2, 0, 5, false, 0},
        {"nothing cleared", 0, 0, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::ChooseLesson(c.tutorial, c.newSkin, c.cleared, c.badge), c.lesson) << c.name;
}

class Lessons : public StageSelectFixture {
  protected:
    // Call this before Open. It replaces the values from FreshRecord, which mark every lesson as
    // seen.
    void Keys(int tutorial, int newSkin) {
        wh::Prefs::Store().SetInt(M::TUTORIAL_KEY, tutorial);
        wh::Prefs::Store().SetInt(M::TUTORIAL_NEWSKIN_KEY, newSkin);
    }
    // Looked up on each call, because loading the scene again brings a new manager and a kept
    // pointer would refer to the old one.
    M* Manager() { return M::Instance(); }
    bool OverlayShown() {
        wh::CanvasGroup* g = Manager()->tutorialCanvas.Get();
        return g->Alpha() == 1 && g->BlocksRaycasts();
    }
    // Not simply the opposite of OverlayShown: a half-faded overlay, or an invisible one that
    // still catches presses, is neither shown nor hidden.
    bool OverlayHidden() {
        wh::CanvasGroup* g = Manager()->tutorialCanvas.Get();
        return g->Alpha() == 0 && !g->BlocksRaycasts();
    }
    /// Frames until the lesson has ended (at most `limit` real seconds); the real seconds run.
    double RunLesson(double limit) {
        // Game time stands still during a lesson, so only real time can end this loop when the
        // lesson does not.
        double start = rt->RealTime();
        while (Manager()->CurrentLesson() != 0 && rt->RealTime() - start < limit) rt->Frame();
        return rt->RealTime() - start;
    }
    static wh::Vec2 Centre(const wh::Object* o) { return wh::RectTransform::Of(o)->ScreenCenter(); }
    // Cells number the first block's buttons row by row: 0 to 2 on top, 3 to 5 in the middle and 6
    // to 8 at the bottom.
    wh::Object* Cell(int cell) {
        return Manager()->stageBlocks[0]->GetStageButtons()[size_t(cell)]->GetObject();
    }
    wh::Object* Cutout(int i) { return Manager()->tutorialCutouts[size_t(i)]->GetObject(); }
    // The finger's tip (its pivot) on screen.
    wh::Vec2 Tip(const wh::RectTransform* r) { return r->LocalToScreen().Apply({0, 0}); }
    static void ExpectAt(wh::Vec2 got, wh::Vec2 want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 0.5f) << what;
        EXPECT_NEAR(got.y, want.y, 0.5f) << what;
    }
};

TEST_F(Lessons, TheFirstClearWalksTheHoleAndFingerOverTheNineStagesTwiceWithTheClockStopped) {
    Keys(0, 0);
    PlayerRecord::AddClearStage(4);
    SceneHandoff::StageID = 4;
    Open();
    M* m = Manager();
    ASSERT_EQ(m->CurrentLesson(), 1);
    // Because the key is written at the start and not at the end, leaving halfway does not bring
    // the lesson back.
    EXPECT_EQ(wh::Prefs::Store().GetInt(M::TUTORIAL_KEY), 1) << "stored as it starts";
    EXPECT_EQ(rt->TimeScale(), 0);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(m->scrollRect->Enabled()) << "the list stands still";
    EXPECT_EQ(m->tutorialText->GetText(), m->tutorialTextStrs[0]);
    EXPECT_TRUE(Cutout(0)->ActiveSelf());
    EXPECT_FALSE(Cutout(1)->ActiveSelf());
    EXPECT_FALSE(Cutout(2)->ActiveSelf());
    EXPECT_TRUE(m->tutorialFinger->GetObject()->ActiveSelf());
    EXPECT_FALSE(m->tutorialBingoLine->GetObject()->ActiveSelf());
    EXPECT_FALSE(m->tutorialFingerBig->GetObject()->ActiveSelf());
    double scaled = rt->Time();
    for (int step = 0; step < 18; ++step) {
        // Eighteen steps make two rounds of nine: step 9 is back at cell 0 and step 17 ends on
        // cell 8.
        int cell = step % 9;
        ExpectAt(Centre(Cutout(0)), Centre(Cell(cell)), "hole, step " + std::to_string(step));
        ExpectAt(Tip(m->tutorialFinger.Get()), Centre(Cell(cell)),
                 "finger, step " + std::to_string(step));
        // Half a second is 30 frames, so the whole walk takes 540 frames, or nine seconds. Each
        // position is checked at the beginning of its half second.
        Seconds(0.5);
    }
    // Exact equality is intended, since a time scale of 0 must add nothing at all in any frame.
    EXPECT_EQ(rt->Time(), scaled) << "the game clock stood still for the whole lesson";
    // The loop stops right at the nine-second mark; one more frame lets the lesson notice that its
    // time is up.
    rt->Frame();
    EXPECT_EQ(m->CurrentLesson(), 0) << "nine seconds of real time";
    EXPECT_EQ(rt->TimeScale(), 1);
    EXPECT_TRUE(OverlayHidden());
    EXPECT_TRUE(m->scrollRect->Enabled());
}

TEST_F(Lessons, TheSecondClearLaysTheMarkerAcrossTheEightLinesWithThreeHoles) {
    Keys(1, 0);
    PlayerRecord::AddClearStage(4);
    // The second different stage brings the count to two, which together with key 1 selects the
    // lesson about lines.
    PlayerRecord::AddClearStage(0);
    SceneHandoff::StageID = 0;
    Open();
    M* m = Manager();
    ASSERT_EQ(m->CurrentLesson(), 2);
    EXPECT_EQ(wh::Prefs::Store().GetInt(M::TUTORIAL_KEY), 2);
    EXPECT_EQ(rt->TimeScale(), 0);
    EXPECT_EQ(m->tutorialText->GetText(), m->tutorialTextStrs[1]);
    EXPECT_FALSE(m->tutorialFinger->GetObject()->ActiveSelf());
    EXPECT_TRUE(m->tutorialBingoLine->GetObject()->ActiveSelf());
    struct Step {
        int cells[3];
        float degrees;
    };
    // Three rows lie flat, three columns stand at 90 degrees, and the diagonals take 135 and 45.
    // Eight lines of half a second, shown twice, last eight seconds.
    const Step steps[] = {{{0, 1, 2}, 0},  {{3, 4, 5}, 0},  {{6, 7, 8}, 0},   {{0, 3, 6}, 90},
                          {{1, 4, 7}, 90}, {{2, 5, 8}, 90}, {{0, 4, 8}, 135}, {{2, 4, 6}, 45}};
    for (int round = 0; round < 2; ++round) {
        for (const Step& s : steps) {
            std::string what = "cells " + std::to_string(s.cells[0]) + "-" +
                               std::to_string(s.cells[1]) + "-" + std::to_string(s.cells[2]);
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(Cutout(i)->ActiveSelf()) << what;
                ExpectAt(Centre(Cutout(i)), Centre(Cell(s.cells[i])), what);
            }
            // The marker is centred on the middle cell of its line, so one position and one angle
            // place it over all three.
            ExpectAt(Centre(m->tutorialBingoLine->GetObject()), Centre(Cell(s.cells[1])), what);
            float turn = m->tutorialBingoLine->GetObject()->LocalRotation().ZDegrees();
            // Adding a full turn before the remainder makes equal directions compare equal: -225
            // becomes 135, and 135 becomes 495 and then 135 again.
            EXPECT_NEAR(std::fmod(turn + 360.0f, 360.0f), s.degrees, 0.01f) << what;
            Seconds(0.5);
        }
    }
    rt->Frame();
    EXPECT_EQ(m->CurrentLesson(), 0) << "eight seconds";
    EXPECT_EQ(rt->TimeScale(), 1);
}

TEST_F(Lessons, TheShopLessonPointsTheBigFingerForFiveSecondsOnce) {
    Keys(2, 0);
    PlayerRecord::AddClearStage(4);
    PlayerRecord::SetCoin(1000);  // a skin can be bought
    Open();
    M* m = Manager();
    ASSERT_EQ(m->CurrentLesson(), 3);
    EXPECT_EQ(wh::Prefs::Store().GetInt(M::TUTORIAL_NEWSKIN_KEY), 1);
    EXPECT_TRUE(m->newSkinObject->ActiveSelf());
    EXPECT_EQ(m->tutorialText->GetText(), m->tutorialTextStrs[2]);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Cutout(i)->ActiveSelf()) << i;
    EXPECT_FALSE(m->tutorialFinger->GetObject()->ActiveSelf());
    EXPECT_FALSE(m->tutorialBingoLine->GetObject()->ActiveSelf());
    EXPECT_TRUE(m->tutorialFingerBig->GetObject()->ActiveSelf());
    // It points at the skin-select button from just below it.
    auto found = wh::UiDriver::Find("OnPressSkinSelect");
    // The button is found by the name of its press handler, and exactly one match is required
    // before its rectangle is used.
    ASSERT_EQ(found.size(), 1u);
    wh::Rect button = wh::RectTransform::Of(found[0])->ScreenRect();
    wh::Vec2 tip = Tip(m->tutorialFingerBig.Get());
    EXPECT_NEAR(tip.x, button.x + button.w / 2, 1);
    // Screen y grows downwards, so a tip below the button has the larger y. It may overlap the
    // lower edge by 1 and hang at most 40 beneath it.
    EXPECT_GE(tip.y, button.y + button.h - 1);
    EXPECT_LE(tip.y, button.y + button.h + 40);
    // RunLesson advances in whole frames, so the measured time may miss five seconds by one frame;
    // the small extra absorbs rounding.
    EXPECT_NEAR(RunLesson(10), 5, wh::Runtime::FIXED_DT + 1e-6);
    EXPECT_EQ(rt->TimeScale(), 1);
    SceneManager::LoadScene(STAGE_SELECT_SCENE);
    rt->Frame();
    rt->Frame();
    // The badge's conditions have not changed since the first visit; it is the stored key that
    // prevents a second showing.
    EXPECT_EQ(Manager()->CurrentLesson(), 0) << "once per install";
    EXPECT_TRUE(OverlayHidden());
}

TEST_F(Lessons, WithoutALessonTheOverlayHidesAtOnceAndTheClockIsLeftAlone) {
    PlayerRecord::AddClearStage(4);
    // A scale of 0.5 tells an untouched clock from one that was stopped and then set back to 1.
    rt->SetTimeScale(0.5);
    Open();
    EXPECT_EQ(Manager()->CurrentLesson(), 0);
    EXPECT_TRUE(OverlayHidden());
    EXPECT_EQ(rt->TimeScale(), 0.5);
}

TEST_F(Lessons, LeavingDuringALessonLeavesTheNextSceneWithItsClockRunning) {
    Keys(0, 0);
    PlayerRecord::AddClearStage(4);
    Open();
    ASSERT_EQ(Manager()->CurrentLesson(), 1);
    ASSERT_EQ(rt->TimeScale(), 0);
    Manager()->OnClickStageButton(0, 4);  // a stage pressed through the hole
    rt->Frame();
    ASSERT_EQ(rt->ActiveScene().Name(), GAME_SCENE);
    // The lesson had no chance to finish, so leaving the scene must itself restore the time scale,
    // or the game would start frozen.
    EXPECT_EQ(rt->TimeScale(), 1);
}

TEST_F(Lessons, TheBadgeShowsAndPulsesExactlyWhenSomethingNewCanBeOpened) {
    struct Case {
        const char* name;
        int coins, stars;
        bool badge;
    };
    // The prices of the loaded catalogues: skin 1 in coins, decal 1 in stars.
    const int price = Skins().skins.RequireCoin(1);
    const int stars = Skins().decals.RequireStar(1);
    ASSERT_GT(stars, 0) << "the next decal is not free";
    // Either currency alone is enough, and the limit is inclusive: one coin below the price shows
    // nothing, the exact price shows the badge.
    const Case cases[] = {
        {"nothing to spend", 0, 0, false},
        {"a coin short of the next skin", price - 1, 0, false},
        {"the next skin's price", price, 0, true},
        {"the stars of the next decal", 0, stars, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own record, or coins and stars from the case before would keep the
        // badge up.
        FreshRecord();
        PlayerRecord::AddClearStage(4);
        PlayerRecord::SetCoin(c.coins);
        PlayerRecord::SetStar(c.stars);
        Open();
        M* m = Manager();
        EXPECT_EQ(m->newSkinObject->ActiveSelf(), c.badge);
        // Working the badge out again must agree with what the set-up showed, and the pulse must
        // run only while the badge is visible.
        EXPECT_EQ(m->UpdateNewSkinBadge(), c.badge);
        EXPECT_EQ(m->newSkinTween->sequence.IsPlaying(), c.badge);
    }
}

TEST_F(Lessons, CoinsTakenInAPassageBringTheBadgeUpAtOnce) {
    PlayerRecord::AddClearStage(4);
    PlayerRecord::SetUnlockedBlock(1);
    const int price = Skins().skins.RequireCoin(1);
    const int free = SettingManager::Instance()->Get<CoinValueSetting>()->stageSelectFreeButton;
    // With a reward of 0 the coins set below would already equal the price, and the badge would be
    // up before anything was taken.
    ASSERT_GT(free, 0);
    // The player starts exactly one reward short: with a price of 500 and a reward of 50, that
    // would be 450 coins.
    PlayerRecord::SetCoin(price - free);
    Open();
    M* m = Manager();
    ASSERT_FALSE(m->newSkinObject->ActiveSelf());
    m->stageBlockLocks[0]->OnPressFreeCoin();  // the free coins make up the next skin's price
    // No frame runs in between, so the badge has to be updated within the press itself.
    EXPECT_TRUE(m->newSkinObject->ActiveSelf());
}

TEST_F(Lessons, TheSkinSelectButtonLeadsToTheShop) {
    PlayerRecord::AddClearStage(4);
    Open();
    auto found = wh::UiDriver::Find("OnPressSkinSelect");
    ASSERT_EQ(found.size(), 1u);
    wh::Vec2 at = Centre(found[0]);
    // A real press at the button's centre goes through the event system, so it also shows that the
    // hidden overlay does not catch it. Down and up are given a frame each.
    wh::UiEventSystem::PointerDown(0, at);
    rt->Frame();
    wh::UiEventSystem::PointerUp(0, at);
    rt->Frame();
    EXPECT_EQ(rt->ActiveScene().Name(), SKIN_SELECT_SCENE);
}

}  // namespace
}  // namespace wordhook::test
