#pragma once
// "SkinSelectScene": the skin-select scene's builder.
namespace wh {
class Scene;
}

namespace wordhook {

/// Builds the skin-select scene's objects into the scene being built.
void BuildSkinSelectScene(wh::Scene& scene);

}  // namespace wordhook
