#pragma once
// The game's UI kit joining the app: the tween budget and the overlay "OverlapCanvas".
namespace wh {
class Runtime;
}

namespace wordhook::UiModule {

/// The UI kit has no content of its own.
void RegisterContent();
/// Sets the tween budget and registers the overlay's template and start-up hook.
int Register(wh::Runtime& rt);

}  // namespace wordhook::UiModule
