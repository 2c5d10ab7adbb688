#pragma once
// The play scene's parts joining the app: hook and star templates, letter templates, and
// the content check of hooks and stars.
namespace wh {
class Runtime;
}

namespace wordhook::PlayModule {

/// Adds the hooks-and-stars validator to the content check.
void RegisterContent();
/// Registers the hook, star and letter templates; non-zero after error lines when they fail.
int Register(wh::Runtime& rt);

}  // namespace wordhook::PlayModule
