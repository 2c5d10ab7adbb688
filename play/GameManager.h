#pragma once
// The play scene's controller. This part holds the services the letter pieces, the hooks
// and the star lean on: the contact filter of every overlap query, the collider-to-piece
// lookup, the hanging-check request and the check itself, and the failure report.
#include "base/SceneHandoff.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "play/ColliderSet.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace wh {
class Collider2D;
}

namespace wordhook {

class AlphabetObject;
class HookObject;

class GameManager : public wh::Component {
  public:
    /// The stage to play: block × 9 + cell; negative when none was chosen. Kept in the
    /// scene hand-off, which the stage select writes too.
    static inline int& StageID = SceneHandoff::StageID;
    static inline int DEBUG_FONT_ID = 0;

    /// The live controller, or nullptr.
    static GameManager* Instance() { return instance_.Get(); }

    /// A copy of the filter every overlap query of the play scene uses (a default filter when
    /// no controller is live).
    static wh::ContactFilter2D AlphabetContactFilter();
    /// The piece owning the collider (on its object or nearest ancestor), cached per collider;
    /// the answer may be a piece that is no longer live, so callers check.
    static wh::Handle<AlphabetObject> GetAlphabetFromCollider(wh::Collider2D* collider);
    /// Asks for a hanging check in the controller's next frame step.
    static void RequireCheck();
    /// The stage is failed (a released piece fell below the dead line).
    static void OnFailed();

    // ---- authored and state fields ----
    wh::ContactFilter2D alphabetContactFilter;
    std::vector<wh::Handle<AlphabetObject>> alphabetObjects;
    std::vector<wh::Handle<HookObject>> hookObjects;
    int panelNum = 0;
    int putNum = 0;
    bool isCheckClear = false;
    bool isFailed = false;
    bool isCleared = false;
    bool isRequiredCheck = false;

    /// Runs the hanging check when one was requested: reset every mark, let every hook walk,
    /// derive the clear flag, then let every piece save or drop its pose. True when it ran.
    bool RunRequestedCheck();
    /// Adds every live HookObject of the scene to `hookObjects` (after the structure is built).
    void CollectHooks();
    /// Number of pieces marked as hanging at the last check.
    int TouchingCount() const;

    /// Scratch list for one visit of the walk at `depth` (each visit walks its own snapshot).
    std::vector<wh::Collider2D*>& VisitBuffer(size_t depth);
    /// Length of the collider-to-piece cache (tests: bounded by the most colliders alive at once).
    size_t ColliderCacheSize() const { return colliderToAlphabetDict_.size(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline wh::Handle<GameManager> instance_;
    // By collider slot; the id tells whether the entry is still that slot's collider's.
    struct CachedPiece {
        uint64_t colliderId = 0;  // 0: empty (ids start at 1)
        wh::Handle<AlphabetObject> piece;
    };
    std::vector<CachedPiece> colliderToAlphabetDict_;
    // A deque: growing it for a deeper visit never moves the buffers outer visits are walking.
    std::deque<std::vector<wh::Collider2D*>> visitBuffers_;
};

}  // namespace wordhook
