#pragma once
// Where the solver tries the next letter and how a finger takes it there. Candidates come from
// the field's geometry: over every part of the structure and on and beside every letter
// already let go, each at a few angles, lowest first. A gesture leads the letter from its
// panel along the side of everything in the field, over it, and down to just above where it
// is let go, turns it there with two fingers when it goes turned, and lets go; every finger
// point lies on the screen and the release is clear of the tray.
#include "engine/core/Math.h"
#include "play/SolverView.h"

#include <optional>
#include <string>
#include <vector>

namespace wordhook::Solver {

/// Where a letter is let go: the finger's x (world units) and the letter's turn (degrees,
/// counter-clockwise; it leaves the tray upright).
struct Placement {
    float x = 0;
    float degrees = 0;
};

/// The angles a letter is tried at, in the order they are tried.
inline constexpr float ANGLES[] = {0,  180, 90, -90, 45,  -45,  135, -135,
                                   30, -30, 60, -60, 120, -120, 150, -150};

/// One letter's way from the tray to its release, as driver commands.
struct Gesture {
    std::vector<wh::Vec2> via;  ///< world points the finger passes, in order
    wh::Vec2 to;                ///< world point the finger lets go at
    float degrees = 0;          ///< the two-finger turn before letting go
    double seconds = 0;         ///< of the drag
    wh::Vec2 lift;              ///< screen point the finger lifts at after a turn
    /// The script lines (JSON, one command a line, each ending in a newline): a drag from the
    /// first visible panel; when turned, held, turned and lifted.
    std::string Commands() const;
};

/// Units of air left between the letter and what is under it when it is let go.
inline constexpr float RELEASE_GAP = 0.12f;
/// Seconds of a two-finger turn.
inline constexpr double TURN_SECONDS = 0.3;
/// World units per second a finger travels.
inline constexpr float FINGER_SPEED = 18.0f;

/// The candidates for `letter` in the field as it is, in the order they are worth trying.
std::vector<Placement> Candidates(const FieldView& field, const LetterShape& letter);
/// The height the finger lets `letter` go at over `p`: just clear of what lies under it
/// (with room to turn when it is turned); nullopt when nothing lies under it.
std::optional<float> ReleaseHeight(const FieldView& field, const LetterShape& letter, Placement p);
/// Plans the finger's ways for one letter in one state of the field: from the first visible
/// panel low along the tray to a free column (beside the structure, between its parts, beside
/// the letters), up it, over everything between it and the drop point, and down to it.
class Planner {
  public:
    /// The field, screen and letter must outlive the planner.
    Planner(const FieldView& field, const ScreenView& screen, const LetterShape& letter);
    /// The way to `p` up the nearest column that works; nullopt when no way keeps every
    /// finger point on the screen or the release is over the tray.
    std::optional<Gesture> For(Placement p) const;

  private:
    struct Column {
        float x;       ///< world x of the finger going up it
        float freeTo;  ///< the highest the finger may go up it before the letter meets something
    };
    std::optional<Gesture> Along(Placement p, wh::Vec2 to, const Column& c) const;
    const FieldView& field_;
    const ScreenView& screen_;
    const LetterShape& letter_;
    wh::Bounds2D upright_;
    std::vector<Column> columns_;
};

/// Planner(field, screen, letter).For(p).
std::optional<Gesture> GestureFor(const FieldView& field, const ScreenView& screen,
                                  const LetterShape& letter, Placement p);

}  // namespace wordhook::Solver
