/*
 * Passes scene changes on to the Runtime; a reload goes by the active scene's build index, not its
 * name.
 */
#include "base/SceneManager.h"

#include "engine/core/Runtime.h"

namespace wordhook {

void SceneManager::LoadScene(const std::string& sceneName) {
    wh::Runtime::Get().LoadScene(sceneName);
}

void SceneManager::ReloadScene() {
    auto& rt = wh::Runtime::Get();
    rt.LoadScene(rt.ActiveScene().BuildIndex());
}

}  // namespace wordhook
