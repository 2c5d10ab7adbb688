/*
 * Lists the UI elements a player could see for the state object, and taps one chosen by name or
 * path. Both walk the UI tree, but the search does not apply the listing's visibility tests. Tap
 * therefore makes its own checks: one match, its centre on the screen and input caught there. It
 * then sends a scripted finger, which steps frames before Tap returns.
 */
#include "engine/driver/UiDriver.h"

#include "engine/core/Object.h"
#include "engine/driver/Driver.h"
#include "engine/driver/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <string_view>

namespace wh {
namespace {
using json = nlohmann::json;

double Round2(float v) {
    return std::round(double(v) * 100.0) / 100.0;
}

// The names of a target "a/b/c"; empty when one of them is empty ("a//b", "/b", "b/").
std::vector<std::string_view> PathNames(std::string_view target) {
    // The views point into the characters of `target`, which must outlive the result.
    std::vector<std::string_view> names;
    for (size_t start = 0;;) {
        size_t slash = target.find('/', start);
        // Without a further slash the count is far too large and substr cuts it at the end of the
        // text. After a trailing slash `start` equals the length, which gives an empty name.
        std::string_view name = target.substr(start, slash - start);
        if (name.empty()) return {};
        names.push_back(name);
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

// `o` carries the last name and, going up, some ancestor carries each earlier name in turn:
// in "a/b", b is any descendant of an a, whatever layout containers lie between. Taking the
// nearest ancestor with each name finds a match whenever one exists.
bool Matches(const Object* o, const std::vector<std::string_view>& names) {
    if (names.empty() || o->Name() != names.back()) return false;
    const Object* at = o->Parent();
    // A single name skips this loop. Each match moves on to its parent, so "a/a" needs two nested
    // objects of that name.
    for (size_t i = names.size() - 1; i-- > 0; at = at->Parent()) {
        while (at && at->Name() != names[i]) at = at->Parent();
        if (!at) return false;
    }
    return true;
}

bool Under(const Object* o, const Object* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}
}  // namespace

json UiDriver::State() {
    json list = json::array();
    const Rect screen{0, 0, Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    UiSystem::Walk([&](const UiNode& n) {
        if (!n.rect || n.object->Name().empty() || n.alpha <= 0) return;
        auto* g = n.object->GetComponent<Graphic>();
        auto* b = n.object->GetComponent<Button>();
        // A button is listed even without an enabled graphic; anything else needs one.
        if ((!g || !g->Enabled()) && !b) return;
        Rect r = ScreenBounds(n);
        // The clipped rectangle only decides whether the element is listed. The one reported is
        // whole, so x may be negative.
        Rect onScreen = r.Intersect(screen);
        if (onScreen.w <= 0 || onScreen.h <= 0) return;
        json e = {{"name", n.object->Name()},
                  {"path", n.object->Path()},
                  {"rect", {Round2(r.x), Round2(r.y), Round2(r.w), Round2(r.h)}}};
        if (auto* t = dynamic_cast<Text*>(g)) e["text"] = t->GetText();
        if (b) e["interactable"] = b->IsInteractable();
        list.push_back(std::move(e));
    });
    return list;
}

std::vector<Object*> UiDriver::Find(const std::string& target) {
    std::vector<Object*> out;
    auto names = PathNames(target);
    if (names.empty()) return out;
    UiSystem::Walk([&](const UiNode& n) {
        if (n.rect && n.object->Live() && Matches(n.object, names)) out.push_back(n.object);
    });
    return out;
}

void UiDriver::Tap(const std::string& target) {
    // Find returns nothing for a malformed target too; testing first keeps the two errors apart.
    if (PathNames(target).empty())
        throw DriverError("\"" + target + "\" is not a name or a path of names joined by '/'");
    auto found = Find(target);
    if (found.empty()) throw DriverError("no active UI element named \"" + target + "\"");
    if (found.size() > 1) {
        std::string paths;
        for (Object* o : found) paths += (paths.empty() ? "" : ", ") + o->Path();
        throw DriverError(std::to_string(found.size()) + " active UI elements match \"" + target +
                          "\": " + paths);
    }
    Object* obj = found.front();
    Vec2 c = RectTransform::Of(obj)->ScreenCenter();
    // Written as a negated test so that a NaN coordinate also counts as off-screen.
    if (!(c.x >= 0 && c.y >= 0 && c.x <= Canvas::REFERENCE_WIDTH &&
          c.y <= Canvas::REFERENCE_HEIGHT))
        throw DriverError("\"" + target + "\" is off-screen");
    Object* hit = UiEventSystem::TopmostHit(c);
    if (!hit) throw DriverError("\"" + target + "\" does not catch input at its centre");
    // Either direction is accepted: the hit may be a label inside the target button, or the target
    // a label inside the button that catches input.
    if (!Under(hit, obj) && !Under(obj, hit))
        throw DriverError("\"" + target + "\" is occluded by " + hit->Path());
    // A real finger, so the gesture recogniser sees the press as well as the UI.
    ScriptedInput::Tap(c);
}

void UiDriver::Register() {
    Driver::AddStateSection("ui", [] { return State(); });
    Driver::AddCommand("tap", [](const json& cmd) { Tap(Driver::String(cmd, "target")); });
}

}  // namespace wh
