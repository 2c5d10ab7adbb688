#pragma once
// "GameScene": the play scene's builder.
namespace wh {
class Scene;
}

namespace wordhook {

/// Builds the play scene's objects into the scene being built.
void BuildGameScene(wh::Scene& scene);

}  // namespace wordhook
