#pragma once
// A fixed part of a stage's hook structure: colliders letters hang on and meshes that take
// the skin's hook colour. CheckTouching walks from its colliders through every released
// letter that hangs on them, directly or through other letters.
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"
#include "play/ColliderSet.h"
#include "skins/SkinEffectObject.h"

#include <optional>
#include <vector>

namespace wh {
class MeshRenderer;
}  // namespace wh

namespace wordhook {

class HookObject : public SkinEffectObject {
  public:
    /// Where the play-scene tutorial points for this structure; the names are what the
    /// tutorial matches its arrows by.
    enum class TutorialPos : int {
        Default = 0,
        Below = 1,
        Below2 = 2,
        Under = 3,
        Left = 4,
        Right = 5,
        None = 6
    };
    /// The enumeration name ("Below"), or "Default" for a value outside it.
    static const char* TutorialPosName(TutorialPos p);
    /// The value for a name; Default when unknown.
    static TutorialPos TutorialPosFromName(const std::string& name);

    std::vector<wh::Handle<wh::MeshRenderer>> meshRenderers;
    std::vector<wh::Handle<wh::Collider2D>> colliders;
    TutorialPos tutorialPos = TutorialPos::Default;
    /// Where the tutorial's guide line ends (the drop point), from the hook's object in world
    /// units; without one the tutorial takes its table's place for `tutorialPos`.
    std::optional<wh::Vec2> tutorialTarget;
    std::vector<wh::Collider2D*> overlapResults;
    ColliderSet checkedColliders;

    TutorialPos Tutorial() const { return tutorialPos; }
    /// The world box around all its colliders (empty without any).
    wh::Bounds2D WorldBounds() const;
    /// Every mesh takes the skin's hook colour.
    void SetSkin(const SkinData& skinData) override;
    /// The walk from this hook: marks every released piece hanging on it.
    void CheckTouching();
    /// Refills the lists from the renderers and colliders on this object and its active
    /// descendants, by the structure's own flags, whatever the parent's state (an authoring
    /// aid; templates call it once when built).
    void SetComponents();
};

}  // namespace wordhook
