#pragma once
// One try of the solver in the live play scene: a gesture played through the game's driver as
// a script would play it, then the game's fixed step until every released letter rests (or one
// falls, or time is up) and the hanging marks decide; the last letter waits for the clear.
// And the random placements the difficulty figure is sampled from, let go straight into the
// field.
//
// A try changes the game, so the solver runs each one in a copy of the game it can throw away;
// what it keeps is the script lines, which replay to the same state.
#include "play/SolverMoves.h"
#include "play/SolverView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wordhook::Solver {

/// How a try ended.
struct Outcome {
    bool hangs = false;     ///< every released letter hangs (the last letter: the stage cleared)
    bool fell = false;      ///< a letter fell below the dead line
    int frames = 0;         ///< frames stepped after the gesture (whole tenths of a second)
    float pileTop = 0;      ///< the highest point of the letters afterwards (lower is better)
    wh::Vec2 landed;        ///< where the letter came to rest (its body's position)
    float landedAngle = 0;  ///< and its turn, degrees
    std::string error;      ///< the driver's error line, when the gesture was refused
    std::string script;     ///< the gesture's lines and the wait after it
};

/// Frames a letter gets to come to rest (ten seconds).
inline constexpr int SETTLE_FRAMES = 600;
/// Frames the last letter gets to rest and hold through the clear countdown.
inline constexpr int CLEAR_FRAMES = 900;

/// The letters of the stage in play, in word order (the tray's panels at set-up), with their
/// shapes; empty outside the play scene.
std::vector<LetterShape> WordLetters();
/// Plays `g` in the live play scene, then steps until it is decided. `placed` is the number of
/// letters out of the tray afterwards; `last` waits for the clear instead of rest.
Outcome Play(const Gesture& g, size_t placed, bool last);

/// A small seeded random source (the same numbers on every machine).
class Draws {
  public:
    explicit Draws(uint64_t seed) : state_(seed) {}
    /// Uniform in [0, 1).
    double Next();
    /// Uniform in [a, b).
    float Range(float a, float b) { return a + float(Next()) * (b - a); }

  private:
    uint64_t state_;
};

/// A sensible random placement of `letter`: over the structure (anywhere a part of it can
/// land on it), at any angle, let go just clear of what is under it.
struct RandomPlacement {
    Placement p;
    float y = 0;
    bool overSomething = false;  ///< false: nothing lies under it (it cannot hang)
};
RandomPlacement DrawPlacement(const FieldView& field, const LetterShape& letter, Draws& draws);
/// Lets `letter` go at `r` straight into the live field, steps it to rest and says whether
/// every released letter hangs.
bool PlaceAndSettle(const LetterShape& letter, const RandomPlacement& r);

}  // namespace wordhook::Solver
