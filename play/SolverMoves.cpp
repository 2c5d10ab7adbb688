#include "play/SolverMoves.h"

#include "engine/driver/ScriptedInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wordhook::Solver {
namespace {
using ojson = nlohmann::ordered_json;

// Units between a travelling letter and what it passes, beside and above.
constexpr float SIDE_CLEAR = 0.15f;
constexpr float TOP_CLEAR = 0.35f;
// Spacing of the drop points over a part of the structure, and the finest spacing.
constexpr float STEP = 0.3f;
constexpr float FINE_STEP = 0.1f;
constexpr float LETTER_STEP = 0.15f;
// Columns a letter may go up, either way of the drop point.
constexpr float COLUMN_STEP = 0.1f;
constexpr int COLUMN_STEPS = 80;
// The finger's first point, beside the tray: this far above the panel, units.
constexpr float LOW_ABOVE_PANEL = 0.6f;
// Drop points beyond the structure's ends that are still worth a try.
constexpr float REACH = 0.5f;
// What a later angle and a point off the structure's middle cost in the order, in units of
// release height.
constexpr float ANGLE_COST[] = {0,    0.35f, 0.35f, 0.35f, 0.7f, 0.7f, 0.7f, 0.7f,
                                0.8f, 0.8f,  0.8f,  0.8f,  0.8f, 0.8f, 0.8f, 0.8f};
constexpr float OFF_MIDDLE_COST = 0.08f;

// World coordinates as the script writes them: thousandths, so that the script's numbers and
// the ones planned with are the same floats.
float Thousandths(float v) {
    return float(std::round(double(v) * 1000.0) / 1000.0);
}
wh::Vec2 Thousandths(wh::Vec2 p) {
    return {Thousandths(p.x), Thousandths(p.y)};
}

constexpr float NONE = -std::numeric_limits<float>::infinity();

void AddSpread(std::vector<float>& xs, float a, float b) {
    float w = b - a;
    float step = std::clamp(w / 4, FINE_STEP, STEP);
    int n = std::max(1, int(std::ceil(w / step - 1e-4f)));
    for (int i = 0; i <= n; ++i) xs.push_back(a + w * float(i) / float(n));
}

// Angle rank of `degrees` in ANGLES.
size_t AngleRank(float degrees) {
    for (size_t i = 0; i < std::size(ANGLES); ++i)
        if (ANGLES[i] == degrees) return i;
    return std::size(ANGLES) - 1;
}

// The helper finger of a turn circles the finger: every point of its arc must be on the
// screen too.
bool TurnOnScreen(const ScreenView& screen, wh::Vec2 lift, float degrees) {
    const float r = wh::ScriptedInput::ROTATE_RADIUS, m = ScreenView::FINGER_MARGIN;
    int steps = std::max(1, int(std::ceil(std::fabs(degrees) / 15)));
    for (int i = 0; i <= steps; ++i) {
        float a = degrees * float(i) / float(steps) * wh::DEG2RAD;
        wh::Vec2 p{lift.x + r * std::cos(a), lift.y - r * std::sin(a)};
        if (p.x < m || p.y < m || p.x > wh::REFERENCE_WIDTH - m || p.y > screen.trayTop - m)
            return false;
    }
    return true;
}

// True when no shape of the field reaches into the box.
bool Free(const FieldView& field, wh::Bounds2D box) {
    for (auto* list : {&field.structure, &field.letters})
        for (const WorldShape& s : *list) {
            wh::Bounds2D b = s.Bounds();
            if (b.max.x > box.min.x && b.min.x < box.max.x && b.max.y > box.min.y &&
                b.min.y < box.max.y)
                return false;
        }
    return true;
}

// The box a letter of extent `e` sweeps going straight from `a` to `b` (an axis-parallel leg,
// or the low leg along the tray), grown by `clear`.
wh::Bounds2D Swept(wh::Bounds2D e, wh::Vec2 a, wh::Vec2 b, float clear) {
    return {{std::min(a.x, b.x) + e.min.x - clear, std::min(a.y, b.y) + e.min.y - clear},
            {std::max(a.x, b.x) + e.max.x + clear, std::max(a.y, b.y) + e.max.y + clear}};
}
}  // namespace

std::string Gesture::Commands() const {
    ojson path = ojson::array();
    // Floats as the decimals they were rounded to, not their binary expansions.
    auto dec = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
    for (wh::Vec2 v : via) path.push_back({{"world", {dec(v.x), dec(v.y)}}});
    ojson drag = {{"cmd", "drag"},
                  {"panel", 0},
                  {"via", path},
                  {"to", {{"world", {dec(to.x), dec(to.y)}}}},
                  {"seconds", seconds}};
    if (degrees == 0) return drag.dump() + "\n";
    drag["hold"] = true;
    ojson turn = {{"cmd", "rotate"}, {"degrees", double(degrees)}, {"seconds", TURN_SECONDS}};
    ojson up = {{"cmd", "touch"},
                {"phase", "up"},
                {"id", 0},
                {"x", std::round(double(lift.x) * 100) / 100},
                {"y", std::round(double(lift.y) * 100) / 100}};
    return drag.dump() + "\n" + turn.dump() + "\n" + up.dump() + "\n";
}

std::optional<float> ReleaseHeight(const FieldView& field, const LetterShape& letter, Placement p) {
    wh::Bounds2D e = letter.Extent(p.degrees);
    float under = field.Top(p.x + e.min.x, p.x + e.max.x);
    if (under == NONE) return std::nullopt;
    if (p.degrees == 0) return under - e.min.y + RELEASE_GAP;
    // Turned where it is let go: clear of everything within its reach while it turns.
    float r = letter.Radius();
    return std::max(under - e.min.y, field.Top(p.x - r, p.x + r) + r) + RELEASE_GAP;
}

std::vector<Placement> Candidates(const FieldView& field, const LetterShape& letter) {
    std::vector<float> xs;
    wh::Bounds2D upright = letter.Extent(0);
    float half = (upright.max.x - upright.min.x) / 2;
    for (const WorldShape& s : field.structure) {
        wh::Bounds2D b = s.Bounds();
        AddSpread(xs, b.min.x, b.max.x);
        // A part narrower than a letter is caught by one of the letter's notches: every part
        // of the letter is tried over it.
        if (b.max.x - b.min.x < 2 * half)
            for (float x = b.min.x - half; x <= b.max.x + half; x += FINE_STEP) xs.push_back(x);
    }
    for (const wh::Bounds2D& l : field.letterBounds)
        for (float x = l.min.x - half; x <= l.max.x + half; x += LETTER_STEP) xs.push_back(x);
    for (float& x : xs) x = std::round(x * 20) / 20;
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    const wh::Bounds2D& sb = field.structureBounds;
    float middle = (sb.min.x + sb.max.x) / 2;
    struct Ranked {
        Placement p;
        float key;
    };
    std::vector<Ranked> ranked;
    for (float x : xs) {
        if (x < sb.min.x - REACH || x > sb.max.x + REACH) continue;
        for (float a : ANGLES) {
            Placement p{x, a};
            std::optional<float> h = ReleaseHeight(field, letter, p);
            if (!h) continue;
            float key = *h + ANGLE_COST[AngleRank(a)] + OFF_MIDDLE_COST * std::fabs(x - middle);
            ranked.push_back({p, key});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    std::vector<Placement> out;
    for (const Ranked& r : ranked) out.push_back(r.p);
    return out;
}

Planner::Planner(const FieldView& field, const ScreenView& screen, const LetterShape& letter)
    : field_(field), screen_(screen), letter_(letter), upright_(letter.Extent(0)) {
    if (!screen.camera) return;
    std::vector<float> xs;
    for (int k = -COLUMN_STEPS; k <= COLUMN_STEPS; ++k) xs.push_back(float(k) * COLUMN_STEP);
    for (auto* list : {&field.structure, &field.letters})
        for (const WorldShape& s : *list) {
            wh::Bounds2D b = s.Bounds();
            xs.push_back(b.min.x - SIDE_CLEAR - upright_.max.x - 0.01f);
            xs.push_back(b.max.x + SIDE_CLEAR - upright_.min.x + 0.01f);
        }
    for (float x : xs) {
        Column c{Thousandths(x), 0};
        wh::Vec2 low = Thousandths(wh::Vec2{c.x, screen.panel.y + LOW_ABOVE_PANEL});
        if (!screen.OnScreen(low) || !Free(field, Swept(upright_, screen.panel, low, SIDE_CLEAR)))
            continue;
        // Up to the lowest thing over the column.
        c.freeTo = std::numeric_limits<float>::infinity();
        float x0 = c.x + upright_.min.x - SIDE_CLEAR, x1 = c.x + upright_.max.x + SIDE_CLEAR;
        for (auto* list : {&field.structure, &field.letters})
            for (const WorldShape& s : *list) {
                wh::Bounds2D b = s.Bounds();
                if (b.max.x > x0 && b.min.x < x1) c.freeTo = std::min(c.freeTo, b.min.y);
            }
        c.freeTo -= upright_.max.y + SIDE_CLEAR;  // the highest the finger may go up it
        if (c.freeTo > low.y) columns_.push_back(c);
    }
}

std::optional<Gesture> Planner::For(Placement p) const {
    if (!screen_.camera) return std::nullopt;
    p.x = Thousandths(p.x);
    std::optional<float> h = ReleaseHeight(field_, letter_, p);
    if (!h) return std::nullopt;
    wh::Vec2 to = Thousandths(wh::Vec2{p.x, *h});
    // The free column nearest the drop point: beside the structure, between its parts, or
    // beside the letters, as far as the screen reaches.
    std::vector<const Column*> order;
    for (const Column& c : columns_)
        if (c.freeTo >= to.y) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [&](const Column* a, const Column* b) {
        return std::fabs(a->x - p.x) < std::fabs(b->x - p.x);
    });
    for (const Column* c : order)
        if (auto g = Along(p, to, *c)) return g;
    return std::nullopt;
}

// The way up `c`: low along the tray to it, up it, over to the drop point and down; nullopt
// when something is in the way or a point is off the screen.
std::optional<Gesture> Planner::Along(Placement p, wh::Vec2 to, const Column& c) const {
    float x0 = std::min(c.x, p.x) + upright_.min.x - SIDE_CLEAR;
    float x1 = std::max(c.x, p.x) + upright_.max.x + SIDE_CLEAR;
    float over = std::max(to.y, field_.Top(x0, x1) - upright_.min.y + TOP_CLEAR);
    if (over > c.freeTo) return std::nullopt;
    Gesture g;
    g.via = {Thousandths(wh::Vec2{c.x, screen_.panel.y + LOW_ABOVE_PANEL}),
             Thousandths(wh::Vec2{c.x, over})};
    if (over - to.y > 0.05f) g.via.push_back(Thousandths(wh::Vec2{p.x, over}));
    g.to = to;
    g.degrees = p.degrees;
    for (wh::Vec2 v : g.via)
        if (!screen_.OnScreen(v)) return std::nullopt;
    wh::Vec2 release = screen_.Screen(g.to);
    if (!screen_.OnScreen(g.to) || release.y > screen_.trayTop - ScreenView::FINGER_MARGIN)
        return std::nullopt;
    g.lift = {std::round(release.x * 100) / 100, std::round(release.y * 100) / 100};
    if (g.degrees != 0 && !TurnOnScreen(screen_, g.lift, g.degrees)) return std::nullopt;
    float length = 0;
    wh::Vec2 at = screen_.panel;
    for (wh::Vec2 v : g.via) length += (v - at).Length(), at = v;
    length += (g.to - at).Length();
    g.seconds = std::round(std::clamp(double(length / FINGER_SPEED), 0.4, 3.0) * 20) / 20;
    return g;
}

std::optional<Gesture> GestureFor(const FieldView& field, const ScreenView& screen,
                                  const LetterShape& letter, Placement p) {
    return Planner(field, screen, letter).For(p);
}

}  // namespace wordhook::Solver
