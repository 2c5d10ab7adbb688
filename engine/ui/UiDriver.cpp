/*
 * Reports the visible UI as JSON and taps elements by name. State and Find both run over
 * UiSystem::Walk but filter differently: State wants what can be seen, Find whatever matches the
 * target. Tap needs exactly one match, checks that its centre is on screen and reaches it, and
 * only then plays a scripted touch; a failed check throws DriverError.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/Object.h"
#include "engine/driver/Driver.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace wh {
namespace {
using json = nlohmann::json;

double Round2(float v) {
    return std::round(double(v) * 100.0) / 100.0;
}

// Transforms all four corners, since a turned element's extremes can lie at any of them.
Rect Bounds(const UiNode& n) {
    const Rect& r = n.localRect;
    Vec2 c[4] = {n.toScreen.Apply({r.x, r.y}), n.toScreen.Apply({r.x + r.w, r.y}),
                 n.toScreen.Apply({r.x + r.w, r.y + r.h}), n.toScreen.Apply({r.x, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
        y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A path suffix counts only from a '/' on: "Panel/Ok" matches "Root/Panel/Ok" but not
// "Root/SidePanel/Ok". The size test comes first so that the index of that '/' cannot wrap below
// zero.
bool Matches(const Object* o, const std::string& target) {
    if (o->Name() == target) return true;
    std::string path = o->Path();
    return path == target ||
           (path.size() > target.size() &&
            path.compare(path.size() - target.size(), target.size(), target) == 0 &&
            path[path.size() - target.size() - 1] == '/');
}

// Inclusive: an object counts as under itself.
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
        // A button is listed even when its graphic is missing or disabled.
        if ((!g || !g->Enabled()) && !b) return;
        Rect r = Bounds(n);
        // The intersection only decides whether to list the element; the reported rectangle is the
        // whole one and may reach past the screen.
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
    UiSystem::Walk([&](const UiNode& n) {
        // Transparent and off-screen elements are kept, so Tap can say why one cannot be tapped.
        if (n.rect && n.object->Live() && Matches(n.object, target)) out.push_back(n.object);
    });
    return out;
}

void UiDriver::Tap(const std::string& target) {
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
    // Written as a negated "inside" test so that a NaN centre is rejected too.
    if (!(c.x >= 0 && c.y >= 0 && c.x <= Canvas::REFERENCE_WIDTH &&
          c.y <= Canvas::REFERENCE_HEIGHT))
        throw DriverError("\"" + target + "\" is off-screen");
    Object* hit = UiEventSystem::TopmostHit(c);
    if (!hit) throw DriverError("\"" + target + "\" does not catch input at its centre");
    // Either direction is accepted: the hit may be a label inside the target button, or the button
    // around a target label.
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
