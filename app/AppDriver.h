#pragma once
// The app's part of the headless driver: the "handoff" and "skin" sections of every state,
// and the "play" command that enters the play scene on a stage.
//
//   {"cmd":"play","stage":N}  GameManager::StageID = N and "GameScene" loads at the end of
//       the next frame step; N is −1 (the catalogue's current stage) or a catalogue stage.
//       An error line before the start-up scene's set-up has run (its first frame).
namespace wordhook::AppDriver {

/// Adds the sections and the command to the driver.
void Register();

}  // namespace wordhook::AppDriver
