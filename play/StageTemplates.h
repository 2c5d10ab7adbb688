#pragma once
// The hook structures and stars of content/hooks and content/stars as templates the play
// scene copies: colliders from their shapes, meshes drawn from them, and the components that
// walk and light up.
#include <string>

namespace wh {
class Runtime;
}

namespace wordhook {

/// Loads every hook and star template and registers each under its id; false (after error
/// lines) when the content has errors, which the content check reports in full.
bool RegisterStageTemplates(wh::Runtime& rt, const std::string& contentDir);

}  // namespace wordhook
