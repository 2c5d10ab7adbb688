/*
 * Checks the list, colour, number and fade helpers against small hand-worked inputs. The list and
 * colour tests call the helpers directly, while the counting tests start a runtime, let a tween
 * write into a text label and read that label back after each frame. The random engine and the
 * number locale outlive a single test, so a test that changes one of them has to put it back, or
 * later tests in the same process would depend on the running order.
 */
#include "tests/ui/TweenSceneFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "ui/ColorExtension.h"
#include "ui/MyExtensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

using namespace wordhook;
using wh::Color;

TEST(MyExtensions, GetSafetyClampsTheIndex) {
    const std::vector<int> list{10, 20, 30};
    struct Case {
        int id, expected;
    };
    for (Case c : {Case{-5, 10}, Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{3, 30}, Case{100, 30}})
        EXPECT_EQ(MyExtensions::GetSafety(list, c.id), c.expected) << c.id;
}

TEST(MyExtensions, EmptyListsFailWithAClearError) {
    std::vector<int> empty;
    EXPECT_THROW(MyExtensions::GetSafety(empty, 0), std::out_of_range);
    EXPECT_THROW(MyExtensions::GetRandom(empty), std::out_of_range);
    EXPECT_THROW(MyExtensions::Shift(empty), std::out_of_range);
    try {
        MyExtensions::Shift(empty);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Shift on an empty list");
    }
}

// The last element is returned, the others move one index up and slot 0 keeps its old value. The
// length doesn't change, so a list of one stays as it was.
TEST(MyExtensions, ShiftMovesEveryElementUp) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(MyExtensions::Shift(list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 1, 2}));
    std::vector<std::string> one{"x"};
    EXPECT_EQ(MyExtensions::Shift(one), "x");
    EXPECT_EQ(one, (std::vector<std::string>{"x"}));
}

TEST(MyExtensions, IndexOfUsesTheItemsEqualityAndFindsTheFirst) {
    std::vector<std::string> list{"a", "b", "a"};
    EXPECT_EQ(MyExtensions::IndexOf(list, std::string("a")), 0);
    EXPECT_EQ(MyExtensions::IndexOf(list, "b"), 1);
    EXPECT_EQ(MyExtensions::IndexOf(list, "z"), -1);
}

TEST(MyExtensions, GetRandomIsUniformOverTheWholeList) {
    // A copy of the whole engine state, not a reference, so the assignment at the end undoes both
    // the fixed seed and the 4000 draws.
    const std::mt19937_64 before = wh::Random::Engine();  // shared by every test here
    wh::Random::Seed(7);
    std::vector<int> list{0, 1, 2, 3};
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) ++seen[size_t(MyExtensions::GetRandom(list))];
    // An even spread gives each value 1000 draws; 850 leaves room for ordinary scatter, and the
    // fixed seed makes the counts repeatable.
    for (int n : seen) EXPECT_GT(n, 850);
    wh::Random::Engine() = before;
}

TEST(MyExtensions, ForEachVisitsInOrderAndPassesFailuresOn) {
    std::list<int> items{1, 2, 3};
    std::vector<int> visited;
    MyExtensions::ForEach(items, [&](int v) { visited.push_back(v); });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    visited.clear();
    EXPECT_THROW(MyExtensions::ForEach(items,
                                       [&](int v) {
                                           visited.push_back(v);
                                           if (v == 2) throw std::runtime_error("stop");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
}

TEST(ColorExtension, SetAKeepsTheColour) {
    Color c = ColorExtension::SetA({0.1f, 0.2f, 0.3f, 1}, 0.25f);
    EXPECT_EQ(c, (Color{0.1f, 0.2f, 0.3f, 0.25f}));
}

namespace {
// A hand-made facet keeps the tests independent of the locales installed on the machine. The
// string \3 is one char with value 3, a group size that repeats to the left. The facet starts with
// a reference count of zero, so the std::locale it is passed to owns and deletes it.
struct Grouping : std::numpunct<char> {
    char sep;
    explicit Grouping(char s) : sep(s) {}
    char do_thousands_sep() const override { return sep; }
    std::string do_grouping() const override { return "\3"; }
};

class Counting : public TweenSceneFixture {
  protected:
    void SetUp() override {
        TweenSceneFixture::SetUp();
        label = wh::UiFactory::CreateText("label", canvas, "", 40);
    }
    void TearDown() override {
        MyExtensions::ResetNumberLocale();
        TweenSceneFixture::TearDown();
    }
    // Keeps the text of each frame, so a test can check the values on the way. At 60 frames a
    // second a 0.5 second count takes 30 frames, and running 40 leaves some to spare.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            rt.Frame();
            shown.push_back(label->GetText());
        }
        return shown;
    }
    wh::Text* label = nullptr;
};
}  // namespace

TEST_F(Counting, GroupsWithTheLocalesSeparatorAndRounds) {
    MyExtensions::SetNumberLocale(std::locale(std::locale::classic(), new Grouping(',')));
    EXPECT_EQ(MyExtensions::FormatCount(12345), "12,345");
    EXPECT_EQ(MyExtensions::FormatCount(1234567.4), "1,234,567");
    // Rounding has to come before grouping: 999.5 becomes 1000, which gains a digit and with it a
    // separator.
    EXPECT_EQ(MyExtensions::FormatCount(999.5), "1,000");
    EXPECT_EQ(MyExtensions::FormatCount(-1500), "-1,500");
    MyExtensions::SetNumberLocale(std::locale(std::locale::classic(), new Grouping('.')));
    EXPECT_EQ(MyExtensions::FormatCount(12345), "12.345");
    MyExtensions::SetNumberLocale(std::locale::classic());
    EXPECT_EQ(MyExtensions::FormatCount(12345), "12345") << "the C locale has no grouping";
}

TEST_F(Counting, CountsUpAndDownToTheEndWithoutDecimals) {
    struct Case {
        int from, to;
        const char* end;
    };
    for (Case c : {Case{0, 25, "25"}, Case{10, 3, "3"}, Case{0, 12345, "12,345"}}) {
        MyExtensions::SetNumberLocale(std::locale(std::locale::classic(), new Grouping(',')));
        MyExtensions::DOCount(label, "{0}", c.from, c.to, 0.5f);
        auto shown = Run(40);
        EXPECT_EQ(shown.back(), c.end);
        for (auto& s : shown) EXPECT_EQ(s.find_first_of(".e"), std::string::npos) << s;
    }
    MyExtensions::DOCount(label, "x{0} coins", 0, 3, 0);
    Run(1);
    EXPECT_EQ(label->GetText(), "x3 coins");
}

TEST_F(Counting, EndsExactlyOnAnyIntTargetAndNeverTurnsBack) {
    // Beyond 2^24 a float no longer holds every whole number: the count must not pass
    // through one, or it ends a unit off and may step backwards on the way.
    constexpr int MAX = std::numeric_limits<int>::max(), MIN = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        int from, to;
    };
    // 2^24 is 16777216, and 16777217 as a float would round back to it. From MIN to MAX the span
    // is 4294967295, more than an int can hold.
    for (Case c : {Case{"just past float precision", 0, 16777217},
                   Case{"one step past 2^24", 16777216, 16777217},
                   Case{"negative target", 0, -16777217}, Case{"largest int", 0, MAX},
                   Case{"smallest int", 0, MIN}, Case{"whole range up", MIN, MAX},
                   Case{"whole range down", MAX, MIN}, Case{"odd count down", 16777219, 3}}) {
        // std::stoll stops at the first character that isn't a digit, so a grouped 16,777,217
        // would be read as 16.
        MyExtensions::SetNumberLocale(std::locale::classic());  // bare digits
        MyExtensions::DOCount(label, "{0}", c.from, c.to, 0.5f);
        auto shown = Run(40);
        EXPECT_EQ(shown.back(), std::to_string(c.to)) << c.name;
        long long last = c.from;
        int sign = c.to >= c.from ? 1 : -1;
        for (auto& s : shown) {
            long long n = std::stoll(s);
            // Multiplying by the sign lets one check serve both directions. Equal neighbours are
            // allowed, because a count of one step shows the same number over many frames.
            EXPECT_GE(sign * (n - last), 0) << c.name << ": " << last << " then " << n;
            last = n;
        }
    }
}

TEST_F(Counting, TimedShowAndHideSwitchInputAtOnce) {
    auto* g = label->GetObject()->AddComponent<wh::CanvasGroup>();
    MyExtensions::Hide(g);
    EXPECT_EQ(g->Alpha(), 0);
    EXPECT_FALSE(g->BlocksRaycasts());
    // Input switches inside the call, but alpha needs frames to move: it is still 0 here, and
    // still 1 right after the timed Hide below.
    wh::Tween t = MyExtensions::Show(g, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(g->BlocksRaycasts()) << "catches input before the fade has run";
    EXPECT_EQ(g->Alpha(), 0);
    Run(40);
    EXPECT_EQ(g->Alpha(), 1);
    MyExtensions::Hide(g, 0.5f);
    EXPECT_FALSE(g->BlocksRaycasts());
    EXPECT_EQ(g->Alpha(), 1);
    Run(40);
    EXPECT_EQ(g->Alpha(), 0);
    g->SetInteractable(false);
    MyExtensions::Show(g);
    EXPECT_FALSE(g->Interactable()) << "the interactable flag is never touched";
}
