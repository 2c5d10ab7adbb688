// The stage-select scene as the app builds it: the catalogue's blocks as panels of nine
// buttons over the player record, styled by the current skin, starting stages when pressed.
#include "counters/CoinCounter.h"
#include "counters/CoinParticle.h"
#include "counters/CoinParticleItem.h"
#include "tests/stageselect/StageSelectFixture.h"
#include "tests/support/LayoutCheck.h"

#include "base/BaseModule.h"
#include "base/SceneHandoff.h"
#include "base/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/driver/UiDriver.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "progress/StageListData.h"
#include "skins/SkinContent.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"
#include "stageselect/StageSelectScene.h"
#include "stageselect/StageSelectSceneLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wordhook::test {
namespace {

using Look = StageButtonObject::Look;

/// One change of a button's look, seconds after the animation started.
struct Change {
    double at;
    Look look;
};

// The delay is 0.05 s times the larger of the row and column distances in the 3×3 grid. In the
// last case the centre is cell 0, so cell 5 (row 1, column 2) waits max(1, 2) × 0.05 = 0.1 s.
TEST(BingoDelay, GrowsWithTheLargerOfTheRowAndColumnDistancesFromTheClearedCell) {
    struct Case {
        const char* name;
        // Unlike the cells, which count from 0 within the block, this id runs across blocks: 13 is
        // block 1, cell 4 (13 = 1 × 9 + 4), so BingoDelay has to reduce it to its own block first.
        int center;                  ///< global id of the cleared stage
        std::vector<int> cells;      ///< the line, in the record's order
        std::vector<double> delays;  ///< seconds, per cell
    };
    const Case cases[] = {
        {"row 0-1-2 cleared at 2", 2, {0, 1, 2}, {0.1, 0.05, 0}},
        {"row 3-4-5 cleared at 4 in block 1", 13, {3, 4, 5}, {0.05, 0, 0.05}},
        {"column 0-3-6 cleared at 0", 0, {0, 3, 6}, {0, 0.05, 0.1}},
        {"column 2-5-8 cleared at 8", 8, {2, 5, 8}, {0.1, 0.05, 0}},
        {"diagonal 0-4-8 cleared at 0", 0, {0, 4, 8}, {0, 0.05, 0.1}},
        {"diagonal 0-4-8 cleared at 4", 4, {0, 4, 8}, {0.05, 0, 0.05}},
        {"diagonal 0-4-8 cleared at 8", 8, {0, 4, 8}, {0.1, 0.05, 0}},
        {"diagonal 2-4-6 cleared at 4", 4, {2, 4, 6}, {0.05, 0, 0.05}},
        {"whole block cleared at 4",
         4,
         {0, 1, 2, 3, 5, 6, 7, 8},
         {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}},
        {"whole block cleared at 0",
         0,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0.05, 0.1, 0.05, 0.05, 0.1, 0.1, 0.1, 0.1}},
    };
    // Each cell is passed on its own, so a failure names the case and the cell, and the remaining
    // cells are still checked.
    for (const Case& c : cases)
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_NEAR(StageBlockObject::BingoDelay(c.cells[i], c.center), c.delays[i], 1e-9)
                << c.name << ", cell " << c.cells[i];
}

// Helpers shared by the scene tests: finding a button by block and cell, pressing at a screen
// point, and running frames while noting when looks change. Times are measured on the runtime's
// clock from the moment a helper is called, so tests call them right after the step that starts an
// animation.
class StageSelect : public StageSelectFixture {
  protected:
    // Null when the path matches no object or more than one, so a duplicate name counts as a
    // failure too. Most tests use the result without checking it; the panel test compares it with
    // the block's own list.
    StageButtonObject* Button(int block, int cell) {
        // Found as the driver finds its targets.
        auto found = wh::UiDriver::Find(Path(block, cell));
        return found.size() == 1 ? found[0]->GetComponent<StageButtonObject>() : nullptr;
    }
    // Block 0, cell 4 gives "stageBlocks_0/stageButtons_4". The grid object that lies between the
    // two in the full hierarchy is left out, so the search has to accept a gap between the parts.
    static std::string Path(int block, int cell) {
        return wh::ListName("stageBlocks", size_t(block)) + "/" +
               wh::ListName("stageButtons", size_t(cell));
    }
    const SkinData& Skin() const { return *Skins().skins.GetCurrentSkinData(); }
    // The press and the release each get their own frame. Callers read the active scene straight
    // after this returns, so the frame after the release also has to carry out a scene change.
    void Tap(wh::Vec2 p) {
        wh::UiEventSystem::PointerDown(0, p);
        rt->Frame();
        wh::UiEventSystem::PointerUp(0, p);
        rt->Frame();
    }
    // In the screen coordinates that the pointer events and the hit test take, so the result can
    // go straight to Tap.
    wh::Vec2 Center(const wh::Component* c) const {
        return wh::RectTransform::Of(c->GetObject())->ScreenCenter();
    }

    /// Runs `seconds` of frames and notes every change of look of `b`, in seconds from now.
    std::vector<Change> Watch(const StageButtonObject* b, double seconds) {
        // The looks are compared once per frame: the starting look is not recorded, and a look
        // that came and went within one frame would be missed. The time noted is that of the
        // frame's end.
        std::vector<Change> seen;
        double start = rt->Time();
        Look last = b->CurrentLook();
        while (rt->Time() - start < seconds) {
            rt->Frame();
            if (b->CurrentLook() == last) continue;
            last = b->CurrentLook();
            seen.push_back({rt->Time() - start, last});
        }
        return seen;
    }
    /// Runs `seconds` of frames; per button the seconds from now until it first changed to
    /// `look` (−1: never), and in `coinsAt` (when given) when coins first flew.
    std::vector<double> FirstTimes(const std::vector<const StageButtonObject*>& buttons, Look look,
                                   double seconds, double* coinsAt) {
        // -1 doubles as "not seen yet", which is why only a negative entry is filled in. Later
        // returns to the same look leave the first time as it was.
        std::vector<double> first(buttons.size(), -1.0);
        std::vector<Look> last;
        // The starting looks are taken before the first frame, so a button that already has the
        // wanted look counts only once it has left it and come back.
        for (auto* b : buttons) last.push_back(b->CurrentLook());
        double start = rt->Time();
        while (rt->Time() - start < seconds) {
            rt->Frame();
            double t = rt->Time() - start;
            for (size_t i = 0; i < buttons.size(); ++i) {
                Look now = buttons[i]->CurrentLook();
                // Both the old and the new look are needed: without the check on the old one, a
                // button that starts in the wanted look would be reported in the very first frame.
                if (first[i] < 0 && now == look && last[i] != look) first[i] = t;
                last[i] = now;
            }
            auto* m = StageSelectManager::Instance();
            // The caller has to pass in a negative value, or nothing is recorded. The manager is
            // only dereferenced after the pointer test, so passing null skips the coins entirely.
            if (coinsAt && *coinsAt < 0 && Flying(m->coinParticle->coins) > 0) *coinsAt = t;
        }
        return first;
    }
    static void ExpectChanges(const std::vector<Change>& seen, const std::vector<Change>& want) {
        // Ends this helper before the loop can index past the shorter list. It returns from the
        // helper only, and the calling test carries on.
        ASSERT_EQ(seen.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(seen[i].look, want[i].look) << "change " << i;
            // A wait ends in the first frame at or after it.
            EXPECT_NEAR(seen[i].at, want[i].at, wh::Runtime::FIXED_DT + 1e-6) << "change " << i;
        }
    }
    // A pool keeps its idle items too, so its size says nothing about what is in the air; only the
    // items that are playing are counted.
    static int Flying(const std::vector<wh::Handle<CoinParticleItem>>& pool) {
        int n = 0;
        for (auto& i : pool) n += i->IsPlaying();
        return n;
    }
};

TEST_F(StageSelect, EveryBlockIsAPanelOfNineButtonsUnderItsLevelTitle) {
    Open();
    auto* m = StageSelectManager::Instance();
    ASSERT_NE(m, nullptr);
    size_t blocks = m->stageList->stageBlocks.size();
    ASSERT_GE(blocks, 2u);
    ASSERT_EQ(m->stageBlocks.size(), blocks);
    for (size_t b = 0; b < blocks; ++b) {
        StageBlockObject* block = m->stageBlocks[b].Get();
        EXPECT_EQ(block->GetObject()->Name(), wh::ListName("stageBlocks", b));
        // Titles count from 1 while the objects count from 0: stageBlocks_0 reads "LEVEL1".
        EXPECT_EQ(block->stageText->GetText(), "LEVEL" + std::to_string(b + 1));
        for (int c = 0; c < StageBlockObject::BUTTON_COUNT; ++c)
            EXPECT_EQ(Button(int(b), c), block->stageButtons[c].Get()) << b << "/" << c;
    }
    // The catalogue's fields count from 1, so cell 4 shows the theme of stage5.
    EXPECT_EQ(Button(0, 4)->themeText->GetText(), m->stageList->stageBlocks[0].stage5.theme);
}

TEST_F(StageSelect, ABlockBeyondTheUnlockedOneIsLockedWholeWhateverTheRecordSays) {
    // Stage 11 is block 1, cell 2. One clear completes no line, so the record holds a clear and a
    // star in a block that is still locked, and neither may show.
    PlayerRecord::AddClearStage(9 + 2);
    PlayerRecord::AddStarEarnedStage(9 + 2);
    Open();
    for (int c = 0; c < 9; ++c) {
        StageButtonObject* b = Button(1, c);
        EXPECT_EQ(b->themeText->GetText(), "?") << c;
        EXPECT_FALSE(b->button->IsInteractable()) << c;
        EXPECT_FALSE(b->starImage->GetObject()->ActiveSelf()) << c;
        // Block 0 is the control: its buttons stay pressable, so the checks on block 1 can't pass
        // merely because the whole screen is disabled.
        EXPECT_TRUE(Button(0, c)->button->IsInteractable()) << c;
    }
    EXPECT_EQ(Button(1, 0)->themeText->GetColor(),
              Skin().stageSelectButtonLocked.objectData.color1);
}

TEST_F(StageSelect, ClearedStagesAreMarkedAndAnEarnedStarShows) {
    // Stages 3 and 4 leave the middle row one short of a line, so no blink is due that could
    // change the looks being compared.
    PlayerRecord::AddClearStage(3);
    PlayerRecord::AddClearStage(4);
    PlayerRecord::AddStarEarnedStage(4);
    Open();
    const SkinData& skin = Skin();
    StageButtonObject* open = Button(0, 0);
    StageButtonObject* cleared = Button(0, 3);
    StageButtonObject* starred = Button(0, 4);
    EXPECT_EQ(open->themeText->GetColor(), skin.stageSelectButtonUnlocked.objectData.color1);
    EXPECT_EQ(cleared->themeText->GetColor(), skin.stageSelectButtonCleared.objectData.color1);
    EXPECT_EQ(starred->themeText->GetColor(), skin.stageSelectButtonStarText.color1);
    EXPECT_NE(skin.stageSelectButtonUnlocked.objectData.color1,
              skin.stageSelectButtonCleared.objectData.color1)
        << "the skin tells the two looks apart";
    EXPECT_FALSE(open->starImage->GetObject()->ActiveSelf());
    EXPECT_FALSE(cleared->starImage->GetObject()->ActiveSelf());
    EXPECT_TRUE(starred->starImage->GetObject()->ActiveSelf());
    EXPECT_TRUE(starred->button->IsInteractable()) << "a cleared stage can be played again";
}

TEST_F(StageSelect, PressingAnOpenButtonStartsItsStageWithNoClearToCelebrate) {
    PlayerRecord::SetUnlockedBlock(2);
    // A leftover value is planted so that the -1 at the end shows it was reset along the way,
    // rather than never having been set.
    SceneHandoff::ClearedStageID = 11;
    Open();
    wh::Vec2 at = Center(Button(2, 7));
    ASSERT_EQ(wh::UiEventSystem::TopmostHit(at), Button(2, 7)->GetObject()) << "nothing on top";
    Tap(at);
    EXPECT_EQ(rt->ActiveScene().Name(), GAME_SCENE);
    // Block 2, cell 7 is stage 2 × 9 + 7 = 25.
    EXPECT_EQ(SceneHandoff::StageID, 25);
    EXPECT_EQ(SceneHandoff::ClearedStageID, -1);
}

TEST_F(StageSelect, PressingALockedButtonStartsNothing) {
    Open();
    StageButtonObject* locked = Button(1, 0);
    auto* m = StageSelectManager::Instance();
    // The locked button is scrolled to the middle first. If it were out of view, the tap would
    // miss it and the test would pass without pressing anything.
    m->scrollRect->SetVerticalNormalizedPosition(m->scrollRect->NormalizedPositionFor(
        wh::RectTransform::Of(locked->GetObject()), wh::ScrollRect::Align::Center));
    // Applies the new scroll position before the button's centre is read; otherwise the tap could
    // go to where the button was before.
    wh::UiSystem::ForceLayout();
    Tap(Center(locked));
    EXPECT_EQ(rt->ActiveScene().Name(), STAGE_SELECT_SCENE);
    EXPECT_EQ(SceneHandoff::StageID, -1);
}

TEST_F(StageSelect, TheListOpensOnTheBlockOfTheStagePlayedLast) {
    PlayerRecord::SetUnlockedBlock(3);
    // Stage 13 lies in block 1 (13 / 9 = 1). The unlocked block is 3, so a list that followed the
    // unlocked block instead would fail here.
    SceneHandoff::StageID = 13;
    Open();
    auto* m = StageSelectManager::Instance();
    EXPECT_NEAR(Center(m->stageBlocks[1].Get()).y, 960, 1) << "block 1 in the middle";
}

TEST_F(StageSelect, WithoutAStagePlayedTheListOpensOnTheUnlockedBlock) {
    PlayerRecord::SetUnlockedBlock(2);
    Open();
    auto* m = StageSelectManager::Instance();
    EXPECT_NEAR(Center(m->stageBlocks[2].Get()).y, 960, 1);
}

TEST_F(StageSelect, AWordTooLongForItsButtonShrinksToFitAndAShortOneKeepsItsSize) {
    Open();
    StageButtonObject* b = Button(0, 0);
    wh::Text* t = b->themeText.Get();
    // Read after the scene has set its own word, so this is the authored size only as long as the
    // catalogue's first word fits without shrinking.
    float authored = t->FontSize();
    // Initialize is called again on the same button, which is how the test shows that a size
    // shrunk for one word doesn't carry over to the next.
    b->Initialize(b->stageBlock, 0, "WATERMELONSEEDS", false, false, false, Skin());
    EXPECT_LT(t->FontSize(), authored);
    EXPECT_LE(t->PreferredSize().x, t->GetRectTransform()->Size().x - 20);
    b->Initialize(b->stageBlock, 0, "SUN", false, false, false, Skin());
    EXPECT_EQ(t->FontSize(), authored) << "the next word starts from the authored size";
    auto* m = StageSelectManager::Instance();
    // Every word of the catalogue is measured against the first button's width less 20, which
    // relies on all the buttons being equally wide.
    for (auto& block : m->stageBlocks)
        for (auto& sb : block->GetStageButtons())
            EXPECT_LE(sb->themeText->PreferredSize().x, t->GetRectTransform()->Size().x - 20)
                << sb->themeText->GetText();
}

TEST_F(StageSelect, AGainFliesAtMostTheCapInCoinsAndTheHeaderCountsAllOfIt) {
    // Two calls leave a balance of 250 with only the second step of 150 pending, so the header has
    // to open on 250 - 150 = 100.
    PlayerRecord::SetCoin(100);
    PlayerRecord::SetCoin(250);  // 150 not shown yet
    Open();
    auto* m = StageSelectManager::Instance();
    wh::Text* coins = m->coinCounter->coinText.Get();
    EXPECT_EQ(coins->GetText(), "100") << "the header opens on the balance the player last saw";
    EXPECT_EQ(m->coinParticleMax, 20);
    // Called directly with a button as the source, so the timing below starts here and not at the
    // scene's own set-up. The gain of 150 is above the cap of 20.
    m->OnAddCoin(Button(0, 4)->GetObject());
    const auto& pool = m->coinParticle->coins;
    EXPECT_EQ(Flying(pool), 20);
    EXPECT_EQ(pool.size(), size_t(CoinParticle::POOL_SIZE)) << "idle items were enough";
    // The moments bracket the start of the count: at 0.95 s the coins have landed but the header
    // still reads 100, at 1.05 s the pending gain is used up, and by 1.65 s the total is shown.
    Seconds(0.95);
    EXPECT_EQ(coins->GetText(), "100") << "the count waits for the coins to arrive";
    wh::Vec3 target = StageSelectManager::WorldPointOf(m->coinParticleTarget.Get());
    // The first 20 items of the pool are the ones that flew; once finished they stay at the
    // target, so their positions can still be checked.
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_FALSE(pool[i]->IsPlaying()) << i;
        EXPECT_NEAR((pool[i]->GetObject()->WorldPosition() - target).Length(), 0, 1e-3f) << i;
    }
    Seconds(0.1);
    EXPECT_EQ(PlayerRecord::PrevAddCoin, 0) << "shown once the count starts";
    Seconds(0.6);
    EXPECT_EQ(coins->GetText(), "250") << "the whole gain, not the 20 coins that flew";
}

TEST_F(StageSelect, AFirstClearsStarFliesFromItsButtonAndIsCounted) {
    struct Case {
        const char* name;
        int cleared;  ///< the hand-off's cleared stage
        int flying;   ///< stars in the air 0.6 s after the set-up
        const char* after;
    };
    // Both cases hold the same record with one pending star and differ only in the cleared stage
    // handed over, so that alone decides whether the star flies and is counted.
    for (Case c : {Case{"after a first clear", 4, 1, "1"},
                   Case{"without a clear handed over", -1, 0, "0"}}) {
        SCOPED_TRACE(c.name);
        FreshRecord();
        PlayerRecord::AddClearStage(4);
        PlayerRecord::AddStarEarnedStage(4);  // star 1, PrevAddStar 1
        SceneHandoff::StageID = 4;
        SceneHandoff::ClearedStageID = c.cleared;
        Open();
        auto* m = StageSelectManager::Instance();
        EXPECT_EQ(m->coinCounter->starText->GetText(), "0");
        Seconds(0.6);
        EXPECT_EQ(Flying(m->coinParticle->stars), c.flying);
        Seconds(1.6);
        EXPECT_EQ(m->coinCounter->starText->GetText(), c.after);
        // The load takes effect in the next frame. Leaving drops the pending star even in the case
        // that never showed it, so a later visit can't play it.
        SceneManager::LoadScene("Empty");
        rt->Frame();
        EXPECT_EQ(PlayerRecord::PrevAddStar, 0) << "leaving shows no gain again";
    }
}

TEST_F(StageSelect, ABingoBlinkShowsClearedAfterItsDelayThenBlinksEveryHalfSecond) {
    Open();
    StageButtonObject* b = Button(0, 0);
    // Puts the button in the open look first, so that turning cleared at 0.1 s registers as a
    // change.
    b->SetDefault();
    b->PlayBingoAnimation(0.1, false);
    // Five changes, 0.5 s apart after the delay, ending on cleared. Watching for 3 s also proves
    // that no sixth comes at 2.6 s.
    ExpectChanges(Watch(b, 3), {{0.1, Look::Cleared},
                                {0.6, Look::Open},
                                {1.1, Look::Cleared},
                                {1.6, Look::Open},
                                {2.1, Look::Cleared}});
    b->SetDefault();
    // With the count set to 0 this run turns cleared once and stays so; a blink would have shown
    // the open look again at 0.7 s, well within the 2 s watched.
    b->bingoAnimationCount = 0;
    b->PlayBingoAnimation(0.2, true);
    ExpectChanges(Watch(b, 2), {{0.2, Look::Cleared}});
    EXPECT_TRUE(b->starImage->GetObject()->ActiveSelf()) << "the cleared look keeps its star";
}

TEST_F(StageSelect, AnUnlockedBlocksButtonsShowLockedThenOpenOneAfterAnother) {
    Open();
    auto* m = StageSelectManager::Instance();
    // The argument is the wait in seconds before the first button opens. The locked look is
    // checked below without running a frame, so the call itself has to set it.
    m->stageBlocks[0]->PlayUnlockAnimation(3);
    std::vector<const StageButtonObject*> buttons;
    for (int c = 0; c < 9; ++c) {
        buttons.push_back(Button(0, c));
        EXPECT_EQ(Button(0, c)->themeText->GetText(), "?") << c;
        EXPECT_FALSE(Button(0, c)->button->IsInteractable()) << c;
    }
    // Button c opens at 3 + 0.1 × c seconds, the last one at 3.8, so 5 s covers them all.
    std::vector<double> opened = FirstTimes(buttons, Look::Open, 5, nullptr);
    for (int c = 0; c < 9; ++c)
        EXPECT_NEAR(opened[size_t(c)], 3.0 + 0.1 * c, wh::Runtime::FIXED_DT + 1e-6) << c;
    EXPECT_TRUE(Button(0, 8)->button->IsInteractable());
}

// The record's clear outcome as the play scene leaves it: stage 1 (and in the cases with a
// line stage 0) cleared earlier, then stage 2, which completes the top row of block 0 and
// unlocks block 1.
TEST_F(StageSelect, OnlyAFirstClearWithALineBlinksItFromTheClearedButtonAndPaysFromThere) {
    struct Case {
        const char* name;
        int cleared;  ///< the hand-off's cleared stage
        bool line;    ///< whether the clear completes the row
        bool blinks;  ///< whether the row blinks and coins fly
    };
    for (Case c : {Case{"a first clear completing the row", 2, true, true},
                   Case{"the same outcome with no clear handed over", -1, true, false},
                   Case{"a first clear without a line", 2, false, false}}) {
        SCOPED_TRACE(c.name);
        // The whole fixture restarts for every case, so no record, scene or running animation of
        // the previous one is left. The framework's own final tear-down then pairs with the last
        // SetUp here.
        TearDown();
        SetUp();
        if (c.line) PlayerRecord::AddClearStage(0);
        PlayerRecord::AddClearStage(1);
        // Stage 2 has to go in last: it is then the clear that completes the row, matching the
        // stage handed over below.
        PlayerRecord::AddClearStage(2);
        ASSERT_EQ(PlayerRecord::CurrentBingoNum(), c.line ? 1 : 0);
        if (c.line) {
            ASSERT_GT(PlayerRecord::PrevAddCoin, 0) << "a line pays coins";
        }
        SceneHandoff::StageID = 2;
        SceneHandoff::ClearedStageID = c.cleared;
        Open();
        // Checked before the cases split: opening the scene uses up the outcome even when no clear
        // is handed over and nothing blinks.
        EXPECT_EQ(PlayerRecord::CurrentBingoNum(), 0) << "the outcome is shown once";
        // The row's buttons already look cleared: a blink shows as its first change to open.
        double coinsAt = -1;
        std::vector<double> opened =
            FirstTimes({Button(0, 0), Button(0, 1), Button(0, 2)}, Look::Open, 1.5, &coinsAt);
        if (!c.blinks) {
            // An exact comparison is fine here, as an entry that was never filled still holds the
            // -1.0 it started with.
            EXPECT_EQ(opened, std::vector<double>(3, -1.0));
            EXPECT_EQ(coinsAt, -1);
            continue;
        }
        // The delays from cell 2, the cleared one. A blinking button first turns open 0.5 s after
        // its delay, so cell 0, two columns away, does so at 0.6 s.
        const double delays[] = {0.1, 0.05, 0};
        for (size_t cell = 0; cell < 3; ++cell)
            EXPECT_NEAR(opened[cell], 0.5 + delays[cell], wh::Runtime::FIXED_DT + 1e-6) << cell;
        EXPECT_NEAR(coinsAt, 0.5, wh::Runtime::FIXED_DT + 1e-6);
    }
}

TEST_F(StageSelect, AClearThatUnlocksABlockOpensItsButtonsFromThreeSeconds) {
    // The three clears complete block 0's top row, which is what raises the unlock flag asserted
    // next.
    for (int s : {0, 1, 2}) PlayerRecord::AddClearStage(s);
    ASSERT_TRUE(PlayerRecord::CurrentUnlockFlag());
    SceneHandoff::StageID = 2;
    SceneHandoff::ClearedStageID = 2;
    Open();
    std::vector<const StageButtonObject*> next;
    for (int c = 0; c < 9; ++c) next.push_back(Button(1, c));
    EXPECT_EQ(next[0]->CurrentLook(), Look::Locked) << "the new block starts locked";
    std::vector<double> opened = FirstTimes(next, Look::Open, 5, nullptr);
    for (int c = 0; c < 9; ++c)
        EXPECT_NEAR(opened[size_t(c)], 3.0 + 0.1 * c, wh::Runtime::FIXED_DT + 1e-6) << c;
    // Only the next block opens; this fails if the animation or the record reached one block too
    // far.
    EXPECT_EQ(Button(2, 0)->CurrentLook(), Look::Locked) << "the block after stays locked";
}

// Block 1's top row completed by stage 11; stage 10's star was collected, stage 1's was not.
TEST_F(StageSelect, ABlinkingButtonKeepsTheStarOfItsOwnStage) {
    PlayerRecord::SetUnlockedBlock(1);
    PlayerRecord::AddClearStage(9);
    PlayerRecord::AddClearStage(10);
    PlayerRecord::AddStarEarnedStage(10);
    PlayerRecord::AddClearStage(11);
    ASSERT_EQ(PlayerRecord::CurrentBingoNum(), 1);
    SceneHandoff::StageID = 11;
    SceneHandoff::ClearedStageID = 11;
    Open();
    StageButtonObject* starred = Button(1, 1);
    // Used only to run frames; the times are dropped. The button is one column from the cleared
    // cell, so it opens at 0.05 + 0.5 = 0.55 s and turns cleared again at 1.05 s: stopping at 0.6
    // s catches it open.
    FirstTimes({starred}, Look::Open, 0.6, nullptr);
    ASSERT_EQ(starred->CurrentLook(), Look::Open);
    EXPECT_FALSE(starred->starImage->GetObject()->ActiveSelf()) << "the open look has no star";
    // At about 2.6 s the blinking is over, its last change having come at 0.05 + 2.0 = 2.05 s, so
    // the look read here is the final one.
    Seconds(2);
    ASSERT_EQ(starred->CurrentLook(), Look::Cleared);
    EXPECT_TRUE(starred->starImage->GetObject()->ActiveSelf());
    EXPECT_FALSE(Button(1, 0)->starImage->GetObject()->ActiveSelf());
}

TEST_F(StageSelect, AClearThatUnlocksABlockBringsItsPanelToTheTopBelowTheHeader) {
    Open();
    // Looks the manager up on every call, because the scene is built anew between the two uses.
    // Screen y grows downwards, so the top edge is the centre less half the height.
    auto top = [&](int block) {
        auto* m = StageSelectManager::Instance();
        auto* panel = wh::RectTransform::Of(m->stageBlocks[size_t(block)]->GetObject());
        return panel->ScreenCenter().y - panel->Size().y / 2;
    };
    // Measured in a first run of the scene and kept as a plain number, since the restart below
    // destroys the panel it came from.
    float listTop = top(0);  // the first panel with the list at its top
    TearDown();
    SetUp();
    PlayerRecord::SetUnlockedBlock(1);
    // Stages 9 to 11 complete the top row of block 1, the block set as unlocked just above, so the
    // next one is unlocked and the scene scrolls to the panel's top instead of centring it.
    for (int s : {9, 10, 11}) PlayerRecord::AddClearStage(s);
    ASSERT_TRUE(PlayerRecord::CurrentUnlockFlag());
    SceneHandoff::StageID = 11;
    SceneHandoff::ClearedStageID = 11;
    Open();
    EXPECT_NEAR(top(1), listTop, 1) << "the cleared block's panel, not centred";
    EXPECT_GT(listTop, 0) << "the header keeps its own room";
}

// The screen as its layout table places it: the list, a block panel and a passage (copies of
// their templates), the header's buttons and the lessons' overlay. A finger's holder is its
// sprite's size scaled, its pivot `reach` above the tip.
TEST_F(StageSelect, EveryElementSitsWhereTheLayoutTableSays) {
    Open();
    const StageSelectSceneLayout& l = StageSelectSceneLayout::Portrait();
    const std::string list = "StageSelectCanvas/scrollRect/stageBlockParent/";
    const std::string block = list + "stageBlocks_0/",
                      coins = list + "stageBlockLocks_0/coinButtonRoot/";
    const std::string header = "StageSelectCanvas/coinCounter/", lesson = "tutorialCanvas/";
    auto holder = [&l](const LessonFingerDef& f) {
        wh::Vec2 size = l.fingerSize * f.scale;
        // The pivot is a fraction of the height, so the distance has to be divided by it: a holder
        // 200 high with a reach of 50 gets 1 + 50 / 200 = 1.25, a quarter of its height above its
        // upper edge.
        wh::Vec2 pivot{l.fingerTipX, 1 + f.reach / size.y};
        return wh::UiElementDef{
            .anchors = {f.anchor, f.anchor, pivot}, .position = f.position, .sizeDelta = size};
    };
    // Placed takes only the anchors, position and size of an entry, so entries of different types
    // can stand in one list. Each path is written out in full from the scene root, and the first
    // copy stands for its template.
    const Placed cases[] = {
        {"StageSelectCanvas/scrollRect", l.scrollRect},
        {block + "bgImage", l.blockBase},
        {block + "stageText", l.blockTitle},
        {block + "stageButtonGrid", l.buttonGrid},
        {block + "stageButtonGrid/stageButtons_4/frameImage", l.stageButtonFrame},
        {block + "stageButtonGrid/stageButtons_4/themeText", l.stageButtonWord},
        {list + "stageBlockLocks_0/bgImage", l.passageBase},
        {coins + "freeCoinImage", l.freeCoinButton},
        {coins + "freeCoinImage/iconImage", l.coinIcon},
        {coins + "freeCoinImage/coinText", l.coinText},
        {coins + "rewardCoinLockImage", l.rewardCoinLockButton},
        {coins + "rewardCoinLockImage/iconImage", l.lockIcon},
        {coins + "rewardCoinImage", l.rewardCoinButton},
        {list + "stageBlockLocks_0/lockBgImage/lockImage", l.lockImage},
        {header + "menuRoot", l.menuRoot},
        {header + "OnPressSkinSelect", l.skinSelectButton},
        {header + "OnPressSkinSelect/iconImage", l.skinSelectIcon},
        {header + "OnPressSkinSelect/newSkinObject", l.newSkinBadge},
        {lesson + "tutorialDim", l.tutorialDim},
        {lesson + "tutorialMessage", l.tutorialMessage},
        {lesson + "tutorialMessage/tutorialText", l.tutorialText},
        {lesson + "tutorialFinger", holder(l.tutorialFinger)},
        {lesson + "tutorialFingerBig", holder(l.tutorialFingerBig)},
        {lesson + "tutorialFingerBig/fingerImage", l.finger},
    };
    // Each entry is checked even after a failure, so one run lists every element that is out of
    // place.
    for (const Placed& c : cases) EXPECT_TRUE(SitsAsPlaced(*rt, c));
}

}  // namespace
}  // namespace wordhook::test
