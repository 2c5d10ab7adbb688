#include "ui/MyExtensions.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/TweenUI.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

namespace wordhook {
namespace {
// The device's locale from the environment (LANG, LC_ALL…), without changing the global
// locale that the rest of the program (JSON, logs) formats with; "C" when it is unknown.
std::locale DeviceLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

std::optional<std::locale>& NumberLocale() {
    static std::optional<std::locale> loc;
    return loc;
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
}  // namespace

void MyExtensions::Hide(wh::CanvasGroup* group) {
    if (!group) return;
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
}

void MyExtensions::Show(wh::CanvasGroup* group) {
    if (!group) return;
    group->SetAlpha(1);
    group->SetBlocksRaycasts(true);
    std::vector<TweenUI*> tweens;
    group->GetObject()->GetComponentsInChildren(tweens);
    for (TweenUI* t : tweens) t->Play();
}

wh::Tween MyExtensions::Hide(wh::CanvasGroup* group, float duration) {
    if (!group) return {};
    group->SetBlocksRaycasts(false);
    return wh::TweenFade(group, 0, duration);
}

wh::Tween MyExtensions::Show(wh::CanvasGroup* group, float duration) {
    if (!group) return {};
    group->SetBlocksRaycasts(true);
    return wh::TweenFade(group, 1, duration);
}

std::string MyExtensions::FormatCount(double n) {
    if (!std::isfinite(n)) n = 0;
    long long whole = std::llround(n);
    if (!NumberLocale()) NumberLocale() = DeviceLocale();
    return fmt::format(*NumberLocale(), "{:L}", whole);
}

void MyExtensions::SetNumberLocale(const std::locale& locale) {
    NumberLocale() = locale;
}
void MyExtensions::ResetNumberLocale() {
    NumberLocale().reset();
}

wh::Tween MyExtensions::DOCount(wh::Text* label, std::string text, int startValue, int endValue,
                                float duration) {
    // A float holds whole numbers exactly only up to 2^24: the tween moves the share of the
    // way done (0 to 1, eased) and the count itself is worked out in double, which holds
    // every int, so the label ends on `endValue` exactly and never steps back on the way.
    auto done = std::make_shared<float>(0.0f);
    const double from = startValue, span = double(endValue) - double(startValue);
    wh::Tween t =
        wh::Tween::Float([done] { return *done; }, [done](float v) { *done = v; }, 1.0f, duration);
    t.SetTarget(label).OnUpdate([label, text, done, from, span] {
        std::string s = text;
        ReplaceAll(s, "{0}", FormatCount(from + span * double(*done)));
        label->SetText(std::move(s));
    });
    return t;
}

}  // namespace wordhook
