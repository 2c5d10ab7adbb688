/*
 * Plays one planned or drawn placement in the live play field and judges whether the letter stays
 * up. Play sends a gesture's command lines through the driver, while PlaceAndSettle adds the
 * letter directly at a drawn placement. Both then step frames through StepUntil, which polls Look
 * for falls, and read the result from a fresh FieldView. The field keeps whatever a try leaves in
 * it, so letter counts are checked against what was there before.
 */
#include "play/SolverTrial.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/AlphabetObject.h"
#include "play/FontSetData.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"
#include "play/PlayField.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace wordhook::Solver {
namespace {
// Frames in a tenth of a second: waits are written in tenths, so they step whole frames.
constexpr int TENTH = 6;

// The flag asleep starts true and is ANDed over the released letters, so a field without any
// counts as asleep.
struct Released {
    size_t count = 0;
    bool asleep = true;
    bool fell = false;
};

// A released letter below everything else in the field that is still falling can never be
// caught again: it will cross the dead line, so the try is decided now.
bool Lost(const AlphabetObject& piece, const FieldView& view, size_t index) {
    if (piece.body->Velocity().y >= 0) return false;
    const wh::Bounds2D& mine = view.letterBounds[index];
    if (view.structureBounds.Valid() && mine.max.y >= view.structureBounds.min.y) return false;
    // A letter's own entry is skipped because its top is never below its own bottom, which would
    // rule out every loss.
    for (size_t i = 0; i < view.letterBounds.size(); ++i)
        if (i != index && mine.max.y >= view.letterBounds[i].min.y) return false;
    return true;
}

Released Look(const PlayField& field, bool lookAhead = false) {
    Released r;
    bool low = false;
    for (auto& a : field.alphabetObjects) {
        if (!a || !a->isRelease || !a->body) continue;
        ++r.count;
        r.asleep = r.asleep && a->body->IsSleeping();
        r.fell = r.fell || a->body->Position().y < AlphabetObject::DEAD_LINE;
        low = low || a->body->Velocity().y < 0;
    }
    if (!lookAhead || r.fell || !low) return r;
    // The view is built only when a released letter is moving down and none has crossed the dead
    // line, as this runs after every frame.
    FieldView view = FieldView::Of(field);
    size_t i = 0;
    for (auto& a : field.alphabetObjects) {
        if (!a || !a->isRelease || !a->body || i >= view.letterBounds.size()) continue;
        // The index must advance in step with letterBounds. Once fell is true, i++ is skipped,
        // which is harmless because the result can no longer change.
        r.fell = r.fell || Lost(*a, view, i++);
    }
    return r;
}

// Steps until `done` holds, a letter falls or `limit` frames, then on to a whole tenth of a
// second; the frames stepped.
template <class Done>
int StepUntil(const PlayField& field, int limit, Done done, bool& fell) {
    int frames = 0;
    fell = false;
    while (frames < limit) {
        wh::Driver::StepFrames(1);
        ++frames;
        if ((fell = Look(field, true).fell)) return frames;
        if (done()) break;
    }
    // If done holds at frame 20, four more frames make 24, which a wait of 0.4 seconds can
    // express. A fall returns earlier, without this padding.
    while (frames % TENTH) {
        wh::Driver::StepFrames(1);
        ++frames;
    }
    // The padding frames may carry a letter over the dead line, so the field is looked at again.
    fell = Look(field).fell;
    return frames;
}

std::string WaitLine(int frames) {
    nlohmann::ordered_json w = {{"cmd", "wait"}, {"seconds", double(frames / TENTH) / 10.0}};
    return w.dump() + "\n";
}
}  // namespace

std::vector<LetterShape> WordLetters() {
    std::vector<LetterShape> out;
    PanelManager* tray = wh::Runtime::Get().FindFirst<PanelManager>();
    if (!tray) return out;
    for (auto& panel : tray->panelObjects) {
        if (!panel) continue;
        LetterShape l;
        l.id = panel->Id();
        // A letter without a template keeps its id but has no pieces.
        if (const FontSetData::Entry* e = LetterTemplates().Find(l.id)) l.pieces = e->pieces;
        out.push_back(std::move(l));
    }
    return out;
}

Outcome Play(const Gesture& g, size_t placed, bool last) {
    Outcome o;
    PlayField* field = PlayField::Live();
    if (!field) {
        o.error = "no play field";
        return o;
    }
    std::string lines = g.Commands();
    std::istringstream in(lines);
    std::ostringstream out;
    wh::Driver::Run(in, out);
    // Any driver output counts as an error and ends the try before a frame is stepped here.
    if (!out.str().empty()) {
        o.error = out.str();
        return o;
    }
    auto done = [&] { return last ? field->countdown.clearCount < 0 : Look(*field).asleep; };
    o.frames = StepUntil(*field, last ? CLEAR_FRAMES : SETTLE_FRAMES, done, o.fell);
    FieldView view = FieldView::Of(*field);
    o.pileTop = view.PileTop();
    // Without a break, the last released letter in list order sets the landing values.
    for (auto& a : field->alphabetObjects)
        if (a && a->isRelease && a->body) {
            o.landed = a->body->Position();
            o.landedAngle = a->body->Rotation();
        }
    // The count must equal placed, which therefore includes this letter. For the last letter,
    // running out of frames before clearCount drops below zero is a failure.
    o.hangs = !o.fell && view.letterBounds.size() == placed && view.allHanging &&
              (!last || field->countdown.clearCount < 0);
    o.script = lines + WaitLine(o.frames);
    return o;
}

double Draws::Next() {
    // SplitMix64: small, fast and the same everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift keeps 53 bits and the factor is 2^-53, so the result lies in [0, 1); 2^52 gives
    // 0.5.
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

RandomPlacement DrawPlacement(const FieldView& field, const LetterShape& letter, Draws& draws) {
    RandomPlacement r;
    const wh::Bounds2D& sb = field.structureBounds;
    wh::Bounds2D upright = letter.Extent(0);
    float half = (upright.max.x - upright.min.x) / 2;
    r.p.x = draws.Range(sb.min.x - half, sb.max.x + half);
    r.p.degrees = draws.Range(-180, 180);
    wh::Bounds2D e = letter.Extent(r.p.degrees);
    float under = field.Top(r.p.x + e.min.x, r.p.x + e.max.x);
    // With nothing underneath, Top is negative infinity and y is unusable, so callers must check
    // overSomething first.
    r.overSomething = under > -1e30f;
    r.y = under - e.min.y + RELEASE_GAP;
    return r;
}

bool PlaceAndSettle(const LetterShape& letter, const RandomPlacement& r) {
    PlayField* field = PlayField::Live();
    const FontSetData::Entry* e = LetterTemplates().Find(letter.id);
    if (!field || !e || !r.overSomething) return false;
    // Counted before AddLetter: with two letters out, three must remain afterwards.
    size_t before = Look(*field).count;
    if (!field->AddLetter(e->templateName, {r.p.x, r.y}, r.p.degrees)) return false;
    bool fell = false;
    StepUntil(
        *field, SETTLE_FRAMES, [&] { return Look(*field).asleep; }, fell);
    FieldView view = FieldView::Of(*field);
    return !fell && view.letterBounds.size() == before + 1 && view.allHanging;
}

}  // namespace wordhook::Solver
