#pragma once
// The UI kit every screen uses: list helpers with forgiving index rules, hiding and showing
// a fading group (instantly or with a fade), and a number that counts inside a label.
//
// Hidden means alpha 0 and not catching input; shown means alpha 1 and catching input. The
// group's interactable flag is never touched here.
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <iterator>
#include <locale>
#include <stdexcept>
#include <string>

namespace wh {
class CanvasGroup;
class Text;
}  // namespace wh

namespace wordhook {

class MyExtensions {
  public:
    /// The element at a uniformly drawn index; throws std::out_of_range on an empty list.
    template <class List>
    static auto GetRandom(const List& list) -> typename List::value_type {
        if (list.empty()) throw std::out_of_range("GetRandom on an empty list");
        return list[size_t(wh::Random::Range(0, int(list.size())))];
    }
    /// The element at `id`; the first below 0, the last past the end; throws on an empty list.
    template <class List>
    static auto GetSafety(const List& list, int id) -> typename List::value_type {
        if (list.empty()) throw std::out_of_range("GetSafety on an empty list");
        if (id < 0) return list.front();
        if (size_t(id) >= list.size()) return list.back();
        return list[size_t(id)];
    }
    /// Calls `action` on every element in order; a failure passes on to the caller.
    template <class Collection, class Action>
    static void ForEach(Collection&& collection, Action&& action) {
        for (auto&& e : collection) action(e);
    }
    /// The first index whose element `item` equals (item == element), or -1.
    template <class List, class Item>
    static int IndexOf(const List& list, const Item& item) {
        int i = 0;
        for (const auto& e : list) {
            if (item == e) return i;
            ++i;
        }
        return -1;
    }
    /// Takes the last element, moves every other one up by one (element 0 stays) and returns
    /// the taken one; throws std::out_of_range on an empty list.
    template <class List>
    static auto Shift(List& list) -> typename List::value_type {
        if (list.empty()) throw std::out_of_range("Shift on an empty list");
        auto result = list[list.size() - 1];
        for (size_t i = list.size() - 1; i >= 1; --i) list[i] = list[i - 1];
        return result;
    }

    /// Alpha 0 and stops catching input, at once.
    static void Hide(wh::CanvasGroup* group);
    /// Alpha 1 and catches input, then plays every TweenUI on active objects of the group's
    /// subtree, in hierarchy order.
    static void Show(wh::CanvasGroup* group);
    /// Stops catching input at once, then fades to alpha 0 over `duration` seconds.
    static wh::Tween Hide(wh::CanvasGroup* group, float duration);
    /// Catches input at once, then fades to alpha 1 over `duration` seconds (no TweenUI).
    static wh::Tween Show(wh::CanvasGroup* group, float duration);

    /// Counts from `startValue` to `endValue` over `duration` seconds, writing the rounded
    /// number with thousands grouping in place of "{0}" in `text` into the label; ends on
    /// `endValue` exactly for any int. The returned tween's Value() is the share of the way
    /// done (0 to 1, after its ease), not the number shown.
    static wh::Tween DOCount(wh::Text* label, std::string text, int startValue, int endValue,
                             float duration);
    /// `n` rounded to a whole number with the number locale's thousands grouping.
    static std::string FormatCount(double n);
    /// The locale whose grouping DOCount uses (default: the device's, from the environment).
    static void SetNumberLocale(const std::locale& locale);
    /// Back to the device's locale.
    static void ResetNumberLocale();
};

}  // namespace wordhook
