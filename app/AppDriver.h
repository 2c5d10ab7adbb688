#pragma once
// The app's part of the headless driver: the "handoff", "skin" and "render" sections of
// every state, the "play" command that enters the play scene on a stage, and "screenshot".
//
//   {"cmd":"play","stage":N}  GameManager::StageID = N and "GameScene" loads at the end of
//       the next frame step; N is −1 (the catalogue's current stage) or a catalogue stage.
//       An error line before the start-up scene's set-up has run (its first frame).
//   {"cmd":"screenshot","path":P}  the last drawn frame (or, before any, the current state
//       drawn now) as a PNG at P; an error line without --render gl.
namespace wordhook::AppDriver {

/// Adds the app's sections and commands to the driver.
void Register();

}  // namespace wordhook::AppDriver
