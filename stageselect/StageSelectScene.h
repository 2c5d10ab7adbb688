#pragma once
// "StageSelectScene": the stage-select scene's builder.
namespace wh {
class Runtime;
class Scene;
}  // namespace wh

namespace wordhook {

/// Registers the block panel template ("stageBlockTemplate"); safe to call again.
void RegisterStageSelectTemplates(wh::Runtime& rt);
/// Builds the stage-select scene's objects into the scene being built: the controller, the
/// scrolling list and the (inactive) block panel template.
void BuildStageSelectScene(wh::Scene& scene);

}  // namespace wordhook
