#pragma once
// "SkinSelectScene": the shop scene's builder and its button templates.
namespace wh {
class Runtime;
class Scene;
}  // namespace wh

namespace wordhook {

/// Registers the three button templates ("skinSelectButtonTemplate",
/// "fontSkinSelectButtonTemplate", "decalSelectButtonTemplate"); safe to call again.
void RegisterSkinSelectTemplates(wh::Runtime& rt);
/// Builds the shop's objects into the scene being built: the controller, the header, the
/// tabs and pages, the back control, the six dialogs and the (inactive) button templates.
void BuildSkinSelectScene(wh::Scene& scene);

}  // namespace wordhook
