#pragma once
// The game's UI kit joining the app: the tween budget, the overlay "OverlapCanvas" and the
// settings menu's driver section.
namespace wh {
class Runtime;
}

namespace wordhook::UiModule {

/// The UI kit has no content of its own.
void RegisterContent();
/// Sets the tween budget, registers the overlay's template and start-up hook and the "menu"
/// state section.
int Register(wh::Runtime& rt);

}  // namespace wordhook::UiModule
