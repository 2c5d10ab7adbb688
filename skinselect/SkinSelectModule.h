#pragma once
// The skin-select scene joining the app: the scene "SkinSelectScene".
namespace wh {
class Runtime;
}

namespace wordhook::SkinSelectModule {

/// The scene has no content of its own yet.
void RegisterContent();
/// Registers the scene under its name and build index; 0 on success.
int Register(wh::Runtime& rt);

}  // namespace wordhook::SkinSelectModule
