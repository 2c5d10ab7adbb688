/*
 * Lets a headless run read the play scene as JSON and play it with a scripted finger. State
 * assembles the section from the small builders, which read the controller, its tray, its hooks
 * and the tutorial line; Section gives null unless a controller is active. DragCommand checks the
 * whole command and turns its world points into screen points before it touches anything, so a
 * rejected drag presses no finger. After that it steps the frames itself, one leg of the path
 * after another.
 */
#include "play/PlayDriver.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenMapping.h"
#include "engine/driver/Driver.h"
#include "engine/driver/ScriptedInput.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"
#include "play/HookObject.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"
#include "play/StarObject.h"
#include "play/TutorialLine.h"
#include "skins/SpriteColorGroup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace wordhook::PlayDriver {
namespace {
using json = nlohmann::json;

// `v` to `digits` decimals, so the state prints short numbers.
double Round(double v, int digits = 4) {
    // Scales up, rounds to a whole number and scales back: 1.23456 at 4 digits becomes 12346 /
    // 10000 = 1.2346.
    double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

bool Active(const wh::Handle<wh::Object>& o) {
    return o && o->ActiveInHierarchy();
}

// Shown as the toolkit's fading groups mean it: visible and catching input.
bool Shown(const wh::Handle<wh::CanvasGroup>& g) {
    // An active group faded to alpha 0, or a visible one that lets touches through, counts as not
    // shown.
    return g && g->GetObject()->ActiveInHierarchy() && g->Alpha() > 0 && g->BlocksRaycasts();
}

// Index of the piece in the controller's list, or null.
json IndexOf(const GameManager& gm, const wh::Handle<AlphabetObject>& piece) {
    // The result is the same number that Piece prints as "index", so "held" and "prev" can be
    // matched with an entry of "pieces". A piece that is not in the list gives null too.
    if (!piece) return nullptr;
    for (size_t i = 0; i < gm.alphabetObjects.size(); ++i)
        if (gm.alphabetObjects[i] == piece) return i;
    return nullptr;
}

json Piece(const AlphabetObject& a, size_t index) {
    // A piece without a body prints position 0, 0 and rotation 0 and does not count as asleep.
    const wh::Rigidbody2D* b = a.body;
    wh::Vec2 p = b ? b->Position() : wh::Vec2{};
    return {{"index", index},
            {"id", a.Id()},
            {"x", Round(p.x)},
            {"y", Round(p.y)},
            {"rotation", Round(b ? b->Rotation() : 0, 3)},
            {"released", a.isRelease},
            {"asleep", b && b->IsSleeping()},
            {"isTouchingHook", a.IsTouchingHook()},
            {"hasReplay", a.replayData.isSaved},
            {"fontSkin", a.FontSkinName()},
            {"decal", a.DecalName()}};
}

json Hook(const HookObject& h) {
    // The box prints as min x, min y, max x, max y; a hook without colliders has no valid box and
    // prints an empty list.
    wh::Bounds2D b = h.WorldBounds();
    json bounds = b.Valid() ? json{Round(b.min.x), Round(b.min.y), Round(b.max.x), Round(b.max.y)}
                            : json::array();
    return {{"name", h.GetObject()->Name()},
            {"tutorialPos", HookObject::TutorialPosName(h.Tutorial())},
            {"bounds", bounds}};
}

json Star(const GameManager& gm) {
    StarObject* s = gm.starObject.Get();
    if (!s) return nullptr;
    wh::Vec3 p = s->GetObject()->WorldPosition();
    // The lit state is read from the material the mesh wears. Both pointers are tested first, so a
    // missing emission material cannot match a missing mesh material.
    bool lit = s->meshRenderer && s->emissionMaterial &&
               s->meshRenderer->SharedMaterial() == s->emissionMaterial;
    return {{"x", Round(p.x)}, {"y", Round(p.y)}, {"lit", lit}};
}

json Tray(const GameManager& gm) {
    PanelManager* pm = gm.panelManager.Get();
    json visible = json::array(), world = json::array();
    // Without a tray the keys stay the same, with empty lists and zeros, so a reader needs no
    // special case.
    if (!pm) return {{"visible", visible}, {"world", world}, {"pages", 0}, {"page", 0}};
    for (PanelObject* p : pm->VisiblePanels()) {
        // Both lists grow together: entry k of "visible" and of "world" belongs to the panel that
        // the drag command calls k.
        visible.push_back(p->Id());
        // Where a drag from the panel starts in the field: the world point under its centre.
        wh::Vec2 c = wh::RectTransform::Of(p->GetObject())->ScreenCenter();
        wh::Vec3 w = gm.targetCamera ? gm.targetCamera->ScreenToWorldPoint(c, 0) : wh::Vec3{};
        world.push_back({Round(w.x), Round(w.y)});
    }
    wh::PagedScrollView* view = pm->scrollView.Get();
    return {{"visible", visible},
            {"world", world},
            {"pages", view ? view->PageCount() : 0},
            {"page", view ? view->CurrentPage() : 0}};
}

// Tested from 3 down, so the highest number wins if more than one object is active.
json Countdown(const GameManager& gm) {
    if (Active(gm.countdown3)) return 3;
    if (Active(gm.countdown2)) return 2;
    if (Active(gm.countdown1)) return 1;
    return nullptr;
}

json Tutorial(const GameManager& gm) {
    // If several arrows are active, the last one in the list is reported.
    json arrow = nullptr;
    for (auto& a : gm.tutorialArrows)
        if (Active(a)) arrow = a->Name();
    SpriteColorGroup* sprites = gm.tutorialSprites.Get();
    // Null means there is no tutorial line, 0 one without a renderer or points; otherwise it is
    // the number of points listed in `guide`.
    json line = nullptr;
    json guide = json::array();
    if (auto* t = wh::Runtime::Get().FindFirst<TutorialLine>()) {
        line = t->lineRenderer ? t->lineRenderer->Positions().size() : 0;
        if (t->lineRenderer)
            for (wh::Vec3 p : t->lineRenderer->Positions())
                guide.push_back({Round(p.x), Round(p.y)});
    }
    return {{"sprites", sprites && sprites->GetObject()->ActiveInHierarchy()},
            {"camera", gm.tutorialCamera && gm.tutorialCamera->GetObject()->ActiveInHierarchy()},
            {"alpha", sprites ? Round(sprites->Color().a, 3) : 0.0},
            {"arrow", arrow},
            {"line", line},
            {"guide", guide}};
}

json Section() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->GetObject()->ActiveInHierarchy()) return nullptr;
    return State(*gm);
}

// A world point [x, y] made a screen point by the play camera.
wh::Vec2 WorldPoint(const GameManager& gm, const json& w, const char* what) {
    if (!w.is_array() || w.size() != 2 || !w[0].is_number() || !w[1].is_number())
        throw wh::DriverError(fmt::format("\"{}\" must be [x, y] in world units", what));
    double x = w[0].get<double>(), y = w[1].get<double>();
    // Tested while still a double, so a value too large for a float never reaches the conversion
    // for the camera.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1000 || std::fabs(y) > 1000)
        throw wh::DriverError(fmt::format("\"{}\" must be finite world units within ±1000", what));
    if (!gm.targetCamera) throw wh::DriverError("the play scene has no camera");
    // The field lies at z 0. The screen test that follows is a negated "inside", so a NaN
    // coordinate is refused as well.
    wh::Vec3 s = gm.targetCamera->WorldToScreenPoint({float(x), float(y), 0});
    // A finger touches only the screen.
    if (!(s.x >= 0 && s.y >= 0 && s.x <= wh::REFERENCE_WIDTH && s.y <= wh::REFERENCE_HEIGHT))
        throw wh::DriverError(
            fmt::format("\"{}\" [{}, {}] is off the screen (at screen point [{}, {}] of 1080×1920)",
                        what, x, y, Round(s.x, 1), Round(s.y, 1)));
    return {s.x, s.y};
}

// The finger's way: the optional "via" points, then "to" (the finger's target, not the piece's).
std::vector<wh::Vec2> DragPath(const GameManager& gm, const json& cmd) {
    // The path ends with "to" and so has at least one point, which DragCommand relies on when it
    // reads path[0] and path.back().
    std::vector<wh::Vec2> path;
    if (auto via = cmd.find("via"); via != cmd.end()) {
        if (!via->is_array() || via->size() > 16)
            throw wh::DriverError("\"via\" must be a list of at most 16 {\"world\":[x, y]}");
        for (const json& v : *via) {
            if (!v.is_object() || !v.contains("world"))
                throw wh::DriverError("each \"via\" point must be {\"world\":[x, y]}");
            path.push_back(WorldPoint(gm, v["world"], "via.world"));
        }
    }
    auto to = cmd.find("to");
    if (to == cmd.end() || !to->is_object() || !to->contains("world"))
        throw wh::DriverError("\"to\" must be {\"world\":[x, y]}");
    path.push_back(WorldPoint(gm, (*to)["world"], "to.world"));
    return path;
}

// The visible panel K, on the tray's current page and not covered by another element.
PanelObject* DragPanel(const GameManager& gm, const json& cmd) {
    int64_t k = wh::Driver::Integer(cmd, "panel");
    PanelManager* pm = gm.panelManager.Get();
    if (!pm) throw wh::DriverError("the play scene has no tray");
    auto visible = pm->VisiblePanels();
    // Compared as 64-bit numbers, before the index is narrowed for the page or used on the list.
    if (k < 0 || k >= int64_t(visible.size()))
        throw wh::DriverError(
            fmt::format("no visible panel {} (the tray shows {})", k, visible.size()));
    // Refresh fills the pages in visible order, so the index gives the page: at 4 per page, panel
    // 5 is on page 1. The lower limit of 1 matches the one in Refresh.
    int page = int(k / std::max(1, pm->panelNumPerPage));
    int current = pm->scrollView ? pm->scrollView->CurrentPage() : 0;
    if (page != current)
        throw wh::DriverError(
            fmt::format("panel {} is on page {}, the tray shows page {}", k, page, current));
    return visible[size_t(k)];
}

// The walk starts with the object itself, so both a panel and anything inside it, such as its
// label, count as under the panel.
bool Under(const wh::Object* o, const wh::Object* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// The finger on from where it is along `to`, one move per frame over `frames` frames.
void MoveFinger(int64_t id, wh::Vec2 from, wh::Vec2 to, int64_t frames) {
    // Counts from 1 because the finger is already at `from`; the last step has t = 1 and lands on
    // `to`. Over 4 frames t is 0.25, 0.5, 0.75 and 1.
    for (int64_t i = 1; i <= frames; ++i) {
        if (!wh::Input::IsDown(wh::InputSource::Script, id)) return;  // lost to a focus change
        float t = float(i) / float(frames);
        wh::Input::QueueTouch(wh::InputSource::Script, id, wh::TouchPhase::Moved,
                              from + (to - from) * t);
        // Stepping inside the loop gives every move a frame of its own, so a held letter is led
        // along the path instead of jumping to its end.
        wh::Driver::StepFrames(1);
    }
}

void DragCommand(const json& cmd) {
    GameManager* gm = GameManager::Instance();
    if (!gm) throw wh::DriverError("drag needs the play scene");
    PanelObject* panel = DragPanel(*gm, cmd);
    std::vector<wh::Vec2> path = DragPath(*gm, cmd);
    double seconds = cmd.contains("seconds") ? wh::Driver::Number(cmd, "seconds") : 0.3;
    bool hold = cmd.contains("hold") ? wh::Driver::Bool(cmd, "hold") : false;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600)
        throw wh::DriverError("\"seconds\" must be between 0 and 3600");
    wh::Vec2 from = wh::RectTransform::Of(panel->GetObject())->ScreenCenter();
    // The press lands on whatever is topmost at the panel's centre, so a covered panel is reported
    // with the path of the object in front.
    wh::Object* hit = wh::UiEventSystem::TopmostHit(from);
    if (!hit || !Under(hit, panel->GetObject()))
        throw wh::DriverError("panel " + std::to_string(wh::Driver::Integer(cmd, "panel")) +
                              " is occluded by " + (hit ? hit->Path() : std::string("nothing")));
    // The time is shared out over the legs by their lengths.
    float total = 0;
    wh::Vec2 at = from;
    // `at` follows the path, so each length is measured from the point before it, the first from
    // the panel's centre.
    for (wh::Vec2 p : path) total += (p - at).Length(), at = p;
    auto frames = [&](wh::Vec2 a, wh::Vec2 b) {
        // If every point equals the start, the total is 0 and the legs get equal shares, which
        // avoids dividing by zero.
        double share = total > 0 ? double((b - a).Length() / total) : 1.0 / double(path.size());
        // Each leg is rounded up by itself: 0.3 seconds over legs of 100 and 300 pixels gives 4.5
        // and 13.5, so 5 and 14 frames. The small subtraction keeps a tiny rounding excess from
        // costing an extra frame, and a leg takes at least one frame even at 0 seconds.
        return std::max<int64_t>(1, int64_t(std::ceil(seconds * share * 60.0 - 1e-9)));
    };
    bool more = path.size() > 1;
    // The first leg goes through ScriptedInput, which is told to hold when more legs follow;
    // otherwise the finger would lift at the first "via" point. The returned id lets the later
    // legs move the same finger.
    int64_t id =
        wh::ScriptedInput::Drag(from, path[0], double(frames(from, path[0])) / 60.0, hold || more);
    for (size_t i = 1; i < path.size(); ++i)
        MoveFinger(id, path[i - 1], path[i], frames(path[i - 1], path[i]));
    // A single-leg drag was already told whether to lift. After several legs the lift is queued
    // here, unless the caller holds or the finger was lost on the way.
    if (more && !hold && wh::Input::IsDown(wh::InputSource::Script, id)) {
        wh::Input::QueueTouch(wh::InputSource::Script, id, wh::TouchPhase::Ended, path.back());
        wh::Driver::StepFrames(1);
    }
}
}  // namespace

json State(GameManager& gm) {
    json pieces = json::array(), hooks = json::array();
    // The index is the place in the controller's list, so skipping an empty handle leaves a gap in
    // the numbers rather than shifting them.
    for (size_t i = 0; i < gm.alphabetObjects.size(); ++i)
        if (AlphabetObject* a = gm.alphabetObjects[i].Get()) pieces.push_back(Piece(*a, i));
    for (auto& h : gm.hookObjects)
        if (h) hooks.push_back(Hook(*h));
    // Under "screens", the two star results also require the clear canvas to be shown, as their
    // roots can be active while that canvas is faded out.
    return {{"StageID", GameManager::StageID},
            {"stageId", gm.StageIdText()},
            {"theme", gm.theme},
            {"panelNum", gm.panelNum},
            {"putNum", gm.putNum},
            {"isCheckClear", gm.isCheckClear},
            {"isCleared", gm.isCleared},
            {"isFailed", gm.isFailed},
            {"clearCount", Round(gm.countdown.clearCount)},
            {"graceCount", Round(gm.countdown.graceCount)},
            {"counterText", gm.touchCountText ? gm.touchCountText->GetText() : std::string()},
            {"countdown", Countdown(gm)},
            {"held", IndexOf(gm, gm.currentObject)},
            {"prev", IndexOf(gm, gm.prevObject)},
            {"pieces", pieces},
            {"hooks", hooks},
            {"star", Star(gm)},
            {"tray", Tray(gm)},
            {"screens",
             {{"clear", Shown(gm.clearCanvas)},
              {"clearStar", Shown(gm.clearCanvas) && Active(gm.clearStarRoot)},
              {"clearNoStar", Shown(gm.clearCanvas) && Active(gm.clearNoStarRoot)},
              {"failed", Shown(gm.failedCanvas)},
              {"clearParticle", Active(gm.clearParticle)}}},
            {"exitButton", gm.exitButton && gm.exitButton->GetObject()->ActiveInHierarchy()},
            {"tutorial", Tutorial(gm)}};
}

void Register() {
    // Both functions look up the controller on each call, so registering needs no live play scene.
    wh::Driver::AddStateSection("play", Section);
    wh::Driver::AddCommand("drag", DragCommand);
}

}  // namespace wordhook::PlayDriver
