#pragma once
// The app's scene wrapper: every scene change of the game goes through here.
#include <string>

namespace wordhook {

// Scene names the player moves between, with their build indices (positions in the app's
// scene list). The start-up scene is the first of the list and is never loaded by name.
inline constexpr const char* LOGO_SCENE = "Logo";
inline constexpr const char* GAME_SCENE = "GameScene";
inline constexpr const char* STAGE_SELECT_SCENE = "StageSelectScene";
inline constexpr const char* SKIN_SELECT_SCENE = "SkinSelectScene";
inline constexpr int LOGO_SCENE_INDEX = 0;
inline constexpr int GAME_SCENE_INDEX = 1;
inline constexpr int STAGE_SELECT_SCENE_INDEX = 2;
inline constexpr int SKIN_SELECT_SCENE_INDEX = 3;

class SceneManager {
  public:
    SceneManager() = delete;
    /// Replaces the current scene by the named one at the end of this frame; objects kept
    /// alive across scene changes stay, static values keep theirs.
    static void LoadScene(const std::string& sceneName);
    /// Loads the active scene again by its build index, in place of itself.
    static void ReloadScene();
};

}  // namespace wordhook
