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

// A label's count, kept on the label's object: the count's tween writes through it, so
// starting a count on a label that counted before takes nothing from the heap (the tween's
// functions hold a pointer to it, small enough to be kept in place). A new count on a label
// takes over from one still running there, whose writes the newer count's covered anyway.
class LabelCount : public wh::Component {
  public:
    wh::Text* label = nullptr;
    std::string text;
    double from = 0, span = 0;
    wh::Tween tween;
    void Show(float done) const {
        std::string s = text;
        ReplaceAll(s, "{0}", MyExtensions::FormatCount(from + span * double(done)));
        label->SetText(std::move(s));
    }
};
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
    // Kept between calls (a failed stage shows its canvas again every frame); a call from
    // inside one of the plays gets a list of its own.
    static std::vector<TweenUI*> kept;
    std::vector<TweenUI*> tweens;
    tweens.swap(kept);
    tweens.clear();
    group->GetObject()->GetComponentsInChildren(tweens);
    for (TweenUI* t : tweens) t->Play();
    tweens.clear();
    kept.swap(tweens);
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
    wh::Object* o = label->GetObject();
    auto* count = o->GetComponent<LabelCount>();
    if (!count) count = o->AddComponent<LabelCount>();
    count->tween.Kill();
    count->label = label;
    count->text = text;  // into the capacity it has
    count->from = startValue;
    count->span = double(endValue) - double(startValue);
    wh::Tween t = wh::Tween::Float([] { return 0.0f; }, [](float) {}, 1.0f, duration);
    t.SetTarget(label).OnUpdate([count, t] { count->Show(t.Value()); });
    count->tween = t;
    return t;
}

}  // namespace wordhook
