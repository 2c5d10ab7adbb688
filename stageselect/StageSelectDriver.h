#pragma once
// The stage select as the driver's state shows it: the look of every stage button, so that
// scripts can follow the bingo blink and the opening of an unlocked block.
namespace wordhook::StageSelectDriver {

/// Adds the "stageSelect" state section (null while the scene is not live); once, at start-up.
void Register();

}  // namespace wordhook::StageSelectDriver
