#pragma once
// The settings menu as the driver's state shows it: "menu" while a menu is in the scene,
// {"open": from Open until Close, "interactable": its group catches input, "alpha"}.
namespace wordhook::FolderMenuDriver {

/// Adds the "menu" state section (null while no menu is live); once, at start-up.
void Register();

}  // namespace wordhook::FolderMenuDriver
