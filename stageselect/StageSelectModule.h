#pragma once
// The stage-select scene joining the app: the scene "StageSelectScene".
namespace wh {
class Runtime;
}

namespace wordhook::StageSelectModule {

/// The scene has no content checks of its own.
void RegisterContent();
/// Registers the scene under its name and build index, and its panel template; 0 on success.
int Register(wh::Runtime& rt);

}  // namespace wordhook::StageSelectModule
