// The header counter counts from what the player saw before a change to the balance; the
// flying coins and stars come from pools that grow on demand and reuse finished items.
#include "counters/CoinCounter.h"
#include "counters/CoinParticle.h"
#include "counters/CoinParticleItem.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "progress/PlayerRecord.h"
#include "ui/MyExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace wordhook::test {
namespace {

// Drives the coin counter and the flying items through a real runtime, one fixed 1/60 s frame at a
// time, so that durations can be checked by counting frames. The fixture opens an empty store,
// loads the player record from it and registers the item template; Counter() and Effect() then
// build the objects a test needs. The record, the store, the tween engine and
// CoinParticle::Instance are shared by the whole process, so TearDown has to undo what SetUp and
// the test did to them.
constexpr double DT = 1.0 / 60;

class Counters : public ::testing::Test {
  protected:
    void SetUp() override {
        // XDG_DATA_HOME must be set, since a path cannot be built from a null pointer.
        dir_ = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "counters";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Drops a record left loaded by an earlier test, so that Initialize below starts from the
        // empty store and not from old balances.
        PlayerRecord::Unload();
        PlayerRecord::PrevAddCoin = PlayerRecord::PrevAddStar = 0;
        wh::Prefs::Open((dir_ / "prefs.sqlite3").string());
        PlayerRecord::Initialize();
        // The classic locale puts no separators between digits, so labels can be compared with
        // std::to_string and read back by std::stoll.
        MyExtensions::SetNumberLocale(std::locale::classic());
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        rt.RegisterTemplate("flyingCoin", [](wh::Object* parent) {
            wh::Object* o = wh::Object::Create("flyingCoin", parent);
            auto* s = o->AddComponent<wh::SpriteRenderer>();
            // The green of 0.8 is what the pool test looks for to see that hiding an item changes
            // only its alpha.
            s->SetColor({1, 0.8f, 0.2f, 1});
            o->AddComponent<CoinParticleItem>();
            return o;
        });
        wh::TweenEngine::Get().Install(rt);
        rt.Start();
        // A fixed seed gives the random bursts the same course on every run.
        wh::Random::Seed(7);
    }
    void TearDown() override {
        // Tweens go first, while the objects they move still exist: rt is a member and is
        // destroyed only after TearDown.
        wh::TweenEngine::Get().KillAll();
        CoinParticle::Instance = nullptr;
        PlayerRecord::PrevAddCoin = PlayerRecord::PrevAddStar = 0;
        PlayerRecord::Unload();
        // The store is closed before its directory is deleted below.
        wh::Prefs::Close();
        MyExtensions::ResetNumberLocale();
        std::filesystem::remove_all(dir_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    /// Frames covering `seconds` of game time, plus one for the start of the tweens.
    void Seconds(double seconds) { Frames(int(std::ceil(seconds / DT)) + 1); }

    // Makes the counter and both labels children of one canvas, so destroying the canvas removes
    // them together.
    CoinCounter* Counter() {
        wh::Object* canvas = wh::UiFactory::CreateCanvas("Canvas");
        rt.BeginBuild();
        auto* c = wh::Object::Create("coinCounter", canvas)->AddComponent<CoinCounter>();
        c->coinText =
            wh::UiFactory::CreateText({.name = "coinText", .parent = canvas})->HandleAs<wh::Text>();
        c->starText =
            wh::UiFactory::CreateText({.name = "starText", .parent = canvas})->HandleAs<wh::Text>();
        rt.EndBuild();
        return c;
    }
    // Builds the effect from an inactive copy of the template, then runs one frame so that its
    // pools are filled before the caller looks at them.
    CoinParticle* Effect() {
        wh::Object* tpl = rt.Instantiate("flyingCoin");
        tpl->SetActive(false);
        auto item = tpl->GetComponent<CoinParticleItem>()->HandleAs<CoinParticleItem>();
        rt.BeginBuild();
        auto* p = wh::Object::Create("coinParticle")->AddComponent<CoinParticle>();
        // Coins and stars share one template here, so the roots are what tells their items apart.
        p->coinTemplate = p->starTemplate = item;
        p->coinRoot = wh::Object::Create("coinRoot")->GetHandle();
        p->starRoot = wh::Object::Create("starRoot")->GetHandle();
        rt.EndBuild();
        Frames(1);  // Start
        return p;
    }
    static int Playing(const std::vector<wh::Handle<CoinParticleItem>>& pool) {
        int n = 0;
        for (auto& i : pool) n += i->IsPlaying();
        return n;
    }

    // Each test gets its own fixture object and with it a fresh runtime.
    wh::Runtime rt;
    std::filesystem::path dir_;
};

// ---------------------------------------------------------------- the counter

TEST_F(Counters, ShowsTheBalanceBeforeTheChangeThenCountsToTheBalance) {
    struct Case {
        const char* name;
        bool star;
        int balance, change;  ///< the record's balance and its unshown change
        std::string before;   ///< shown by UpdateText
    };
    // The old balance is the balance less the change: 130 - 30 = 100 for the gain, 80 + 50 = 130
    // for the purchase. In the last case INT_MAX - INT_MIN is 4294967295, which is cut to INT_MAX,
    // so that label has nowhere to count to.
    for (Case c : {Case{"no change", false, 100, 0, "100"}, Case{"a gain", false, 130, 30, "100"},
                   Case{"a purchase counts down", false, 80, -50, "130"},
                   Case{"a star", true, 4, 1, "3"}, Case{"a spent star", true, 0, -7, "7"},
                   Case{"the largest gain", false, INT_MAX, INT_MAX, "0"},
                   Case{"a change past the int range keeps the nearest int", false, INT_MAX,
                        INT_MIN, std::to_string(INT_MAX)}}) {
        SCOPED_TRACE(c.name);
        if (c.star) {
            PlayerRecord::SetStar(c.balance);
            // Set after SetStar, because the setter notes a change of its own that would replace
            // the one under test. The coin branch keeps the same order.
            PlayerRecord::PrevAddStar = c.change;
        } else {
            PlayerRecord::SetCoin(c.balance);
            PlayerRecord::PrevAddCoin = c.change;
        }
        CoinCounter* counter = Counter();
        wh::Text* label = c.star ? counter->starText.Get() : counter->coinText.Get();
        counter->UpdateText();
        EXPECT_EQ(label->GetText(), c.before);
        EXPECT_EQ(c.star ? PlayerRecord::PrevAddStar : PlayerRecord::PrevAddCoin, c.change)
            << "showing the old balance leaves the change unshown";

        wh::Tween t = c.star ? counter->UpdateStarTextWithAnimation()
                             : counter->UpdateCoinTextWithAnimation();
        EXPECT_EQ(c.star ? PlayerRecord::PrevAddStar : PlayerRecord::PrevAddCoin, 0)
            << "the change counts as shown as soon as the count starts";
        EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
        // Every frame of the count moves from the old balance towards the new one; the
        // first lies near the old balance.
        const long long from = std::stoll(c.before), span = (long long)c.balance - from;
        long long last = from;
        // 32 frames are about 0.53 s, just enough to finish the 0.5 s count.
        for (int f = 0; f < 32; ++f) {
            rt.Frame(DT);
            long long n = std::stoll(label->GetText());
            // A zero span is skipped to avoid dividing by it. For the purchase, from 130 with a
            // span of -50, the first frame must still show more than 120.
            if (f == 0 && span != 0) {
                EXPECT_LT(double(n - from) / double(span), 0.2) << n;
            }
            // The sign turns a downward count round, so one check rejects a step backwards in
            // either direction.
            EXPECT_GE((span >= 0 ? 1 : -1) * (n - last), 0) << last << " then " << n;
            last = n;
        }
        EXPECT_EQ(label->GetText(), std::to_string(c.balance)) << "ends on the balance in 0.5 s";
        // The counter's parent is the canvas, so this clears the labels as well before the next
        // case builds its own.
        wh::Object::Destroy(counter->GetObject()->Parent());
        Frames(1);
    }
}

// The second SetCoin leaves only its own change of 30, so the label shows 130 - 30 = 100; the
// stars show 2 - 2 = 0. No test line calls UpdateText: the first frame has to do it through Start.
TEST_F(Counters, StartShowsTheOldBalances) {
    PlayerRecord::SetCoin(100);
    PlayerRecord::SetCoin(130);
    PlayerRecord::SetStar(2);
    CoinCounter* counter = Counter();
    Frames(1);
    EXPECT_EQ(counter->coinText->GetText(), "100");
    EXPECT_EQ(counter->starText->GetText(), "0");
}

// ---------------------------------------------------------------- the pools

TEST_F(Counters, PoolsStartWithSixtyFourIdleInvisibleItemsEach) {
    CoinParticle* p = Effect();
    EXPECT_EQ(CoinParticle::Instance, p);
    ASSERT_EQ(p->coins.size(), 64u);
    ASSERT_EQ(p->stars.size(), 64u);
    EXPECT_EQ(p->coins[0]->GetObject()->Parent(), p->coinRoot.Get());
    EXPECT_EQ(p->stars[0]->GetObject()->Parent(), p->starRoot.Get());
    for (auto& i : p->coins) {
        EXPECT_FALSE(i->IsPlaying());
        wh::Color c = i->spriteDisplay->GetColor();
        EXPECT_EQ(c.a, 0) << "an idle item is invisible";
        EXPECT_FLOAT_EQ(c.g, 0.8f) << "and keeps its colour";
    }
}

TEST_F(Counters, ABurstLargerThanTheIdleItemsGrowsThePoolAndFinishedItemsAreReused) {
    CoinParticle* p = Effect();
    p->PlayCoinParticle(70, {0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(p->coins.size(), 70u) << "six items made for the six missing";
    EXPECT_EQ(Playing(p->coins), 70);
    // Ten frames are about 0.17 s of a 0.9 s flight, so the whole first burst is still in the air
    // when the second asks for 70 more.
    Frames(10);
    p->PlayCoinParticle(70, {0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(p->coins.size(), 140u) << "none of the first 70 is idle yet";
    EXPECT_EQ(p->stars.size(), 64u) << "the star pool is not touched";
    Seconds(0.9);
    EXPECT_EQ(Playing(p->coins), 0);

    p->PlayCoinParticle(10, {0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(p->coins.size(), 140u) << "idle items are reused, none is made";
    for (size_t i = 0; i < p->coins.size(); ++i)
        EXPECT_EQ(p->coins[i]->IsPlaying(), i < 10) << "the first idle ones in pool order, " << i;
}

// A count of zero or below gives an empty sequence, and the pool neither grows nor starts an item.
TEST_F(Counters, ABurstOfNoneMovesNothing) {
    CoinParticle* p = Effect();
    for (int num : {0, -3}) {
        wh::Sequence s = p->PlayStarParticle(num, {0, 0, 0}, {1, 0, 0});
        EXPECT_FLOAT_EQ(s.Duration(), 0) << num;
        EXPECT_EQ(Playing(p->stars), 0) << num;
        EXPECT_EQ(p->stars.size(), 64u) << num;
    }
}

// ---------------------------------------------------------------- one item

TEST_F(Counters, AnItemBurstsPausesAndArrivesAtTheTargetOverItsFlight) {
    CoinParticle* p = Effect();
    CoinParticleItem* item = p->coins[0].Get();
    const wh::Vec3 start{-2, 3, 0}, end{4, -5, 0};
    wh::Sequence s = item->Play(start, end);
    EXPECT_NEAR(s.Duration(), 0.9f, 1e-4f);
    // No frame has run yet: Play itself puts the item at the start.
    EXPECT_EQ(item->GetObject()->WorldPosition(), start);
    Seconds(0.3);  // in the pause: burst done, fully shown
    wh::Vec3 burst = item->GetObject()->WorldPosition();
    // The burst is random, so only its greatest distance can be checked; the small margin allows
    // for float rounding.
    EXPECT_LE((burst - start).Length(), item->burstRange + 1e-4f);
    EXPECT_FLOAT_EQ(item->spriteDisplay->GetColor().a, 1);
    Seconds(0.3);  // 0.6 s: on the way, not there yet
    EXPECT_GT((item->GetObject()->WorldPosition() - end).Length(), 0.1f);
    EXPECT_TRUE(item->IsPlaying());
    // Each Seconds call adds a frame, so the three together cover at least 57 frames, 0.95 s, and
    // the flight is over.
    Seconds(0.3);
    EXPECT_FALSE(item->IsPlaying()) << "idle again after 0.9 s";
    wh::Vec3 at = item->GetObject()->WorldPosition();
    EXPECT_NEAR((at - end).Length(), 0, 1e-4f);
    EXPECT_FLOAT_EQ(item->spriteDisplay->GetColor().a, 0) << "faded out on arrival";
}

// With start and end equal, the burst is the only thing that can move the item away, so any
// distance at all after 0.3 s proves it happened.
TEST_F(Counters, AnItemWhoseTargetIsItsStartStillBurstsAndFliesBack) {
    CoinParticle* p = Effect();
    CoinParticleItem* item = p->coins[0].Get();
    const wh::Vec3 start{1, 1, 0};
    item->Play(start, start);
    Seconds(0.3);
    EXPECT_GT((item->GetObject()->WorldPosition() - start).Length(), 0) << "it burst out";
    Seconds(0.6);
    EXPECT_NEAR((item->GetObject()->WorldPosition() - start).Length(), 0, 1e-4f);
}

TEST_F(Counters, PlayingAMovingItemAgainRestartsItFromTheNewStart) {
    CoinParticle* p = Effect();
    CoinParticleItem* item = p->coins[0].Get();
    wh::Sequence first = item->Play({0, 0, 0}, {5, 0, 0});
    // By 0.6 s the item is on its way to the first target, so the second Play interrupts a real
    // movement.
    Seconds(0.6);
    item->Play({-3, 0, 0}, {-6, 0, 0});
    EXPECT_FALSE(first.IsActive()) << "the running flight is killed";
    EXPECT_EQ(item->GetObject()->WorldPosition(), (wh::Vec3{-3, 0, 0}));
    // The two targets lie on opposite sides, so a first flight still running would pull the item
    // away from -6.
    Seconds(0.9);
    EXPECT_NEAR((item->GetObject()->WorldPosition() - wh::Vec3{-6, 0, 0}).Length(), 0, 1e-4f);
}

}  // namespace
}  // namespace wordhook::test
