#pragma once
// The play scene's lesson for a new player: while no block beyond the first is open, the
// tutorial sprites fade in over the field in the skin's counter colour, with the one arrow
// the stage's hook structure asks for and a guide line from the tray to where the first
// letter goes, all drawn by the tutorial camera over the UI. The first touch hides the
// sprites; the controller does that through `tutorialSprites` (Hide does the same).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "play/HookObject.h"

#include <vector>

namespace wh {
class Camera;
class Object;
}  // namespace wh

namespace wordhook {

class PanelManager;
class SkinData;
class SpriteColorGroup;
class TutorialLine;

class PlayTutorial : public wh::Component {
  public:
    /// The render layer only the tutorial camera draws.
    static constexpr int LAYER = 8;
    /// Cameras and canvases interleave by order: above the scene's canvases, below the overlay.
    static constexpr float CAMERA_DEPTH = 50;
    static constexpr float FADE_SECONDS = 2;

    // Authored.
    wh::Handle<SpriteColorGroup> tutorialSprites;
    std::vector<wh::Handle<wh::Object>> tutorialArrows;  ///< each named after a TutorialPos
    wh::Handle<wh::Camera> tutorialCamera;
    wh::Handle<TutorialLine> tutorialLine;  ///< under the sprites: it goes with them
    wh::Handle<wh::Camera> targetCamera;    ///< the play field's camera
    wh::Handle<PanelManager> panelManager;  ///< where the guide line starts

    /// The set-up: camera and sprites active exactly when `shown`; then the fade from alpha 0
    /// in the skin's counter colour, the arrow named after the first hook's position, and
    /// the guide line to it: to the hook's `tutorialTarget` where it has one, else to
    /// TargetOffset; up beside the structure when it stands over the first panel. A first
    /// hook at `None`, or none at all, switches the lesson off.
    void Setup(bool shown, const SkinData& skinData, const HookObject* firstHook);
    /// The first touch: the sprites (and the line among them) go; the camera stays.
    void Hide();
    /// Where a letter goes for a structure of this kind, from the hook's object, world units.
    static wh::Vec2 TargetOffset(HookObject::TutorialPos pos);

    void OnDestroy() override;

  private:
    void SetColor(wh::Color c);
    void SwitchOff();
    void ShowArrow(HookObject::TutorialPos pos, wh::Vec2 offset);
    void ShowGuide(wh::Vec3 target, const HookObject& hook);
    wh::Tween fade_;
};

/// Builds the lesson's objects at the scene's top level: "playTutorial" (the component),
/// "tutorialCamera" matching `playCamera`, which stops drawing the tutorial layer, and
/// "tutorialSprites" with one arrow per TutorialPos name and the guide line. All start
/// inactive until Setup.
PlayTutorial* BuildPlayTutorial(wh::Camera& playCamera, PanelManager* tray);

}  // namespace wordhook
