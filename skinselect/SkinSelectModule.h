#pragma once
// The shop joining the app: the scene "SkinSelectScene", its templates and its driver parts.
namespace wh {
class Runtime;
}

namespace wordhook::SkinSelectModule {

/// The shop has no content of its own (it shows the skin catalogues).
void RegisterContent();
/// Registers the scene under its name and build index, its button templates, the "shop"
/// state section and command; 0 on success.
int Register(wh::Runtime& rt);

}  // namespace wordhook::SkinSelectModule
