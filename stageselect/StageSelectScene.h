#pragma once
// "StageSelectScene": the stage-select scene's builder.
namespace wh {
class Scene;
}

namespace wordhook {

/// Builds the stage-select scene's objects into the scene being built.
void BuildStageSelectScene(wh::Scene& scene);

}  // namespace wordhook
