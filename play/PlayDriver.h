#pragma once
// The play scene in the headless driver: the "play" section of every state while the play
// scene is live, and the "drag" command that pulls a letter out of the tray with a finger.
//
//   {"cmd":"drag","panel":K,"to":{"world":[x,y]},"seconds":0.3,"hold":false}
//     a free scripted finger goes down on visible tray panel K (word order; it must be on
//     the tray's current page), moves in a straight line to the screen point over the world
//     point (the finger's target, not the piece's) over ceil(seconds × 60) frames and lifts
//     with one more frame unless `hold`. The same recogniser and UI routing as a real finger.
//     An optional "via":[{"world":[x,y]}, …] sends the finger through those points first (a
//     held letter collides with the structure on its way, so a test can lead it around);
//     the time is shared out over the legs by their lengths. Every point must lie on the
//     screen, as a finger's does: one off it is an error that names it.
#include <nlohmann/json.hpp>

namespace wordhook {

class GameManager;

namespace PlayDriver {
/// Adds the "play" state section and the "drag" command to the driver.
void Register();
/// The "play" section of `gm` (exactly the fields the driver documents).
nlohmann::json State(GameManager& gm);
}  // namespace PlayDriver

}  // namespace wordhook
