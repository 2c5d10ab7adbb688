#pragma once
// The skins folder joining the app: the catalogues' content check and each skin's
// background template.
namespace wh {
class Runtime;
}

namespace wordhook::SkinsModule {

/// Adds the skin, font-skin and decal catalogues to the content check.
void RegisterContent();
/// Registers each skin's background template; 0 on success.
int Register(wh::Runtime& rt);

}  // namespace wordhook::SkinsModule
