#pragma once
// The play field: the letter pieces and the hook structure they hang on, the contact filter
// of every overlap query in the field, the collider → piece cache, the hanging check's request
// and result, the count of letters out of the tray and the clear countdown.
//
// The play controller owns one and passes the field's two notices on (a panel's drag, a fall
// below the dead line); the pieces, hooks, star and panels reach the live field through the
// statics below and know nothing of the controller. A field also stands alone, with a runtime
// and a physics world but no play scene and no controller, so that a stage can be built,
// filled and checked as the game would:
//
//   PlayField field;                              // the live field while it lasts
//   field.BuildStage(catalogue, 1);               // stage 1's hook structure
//   field.AddLetter("Alphabet_U", {0, 4.6f}, 0);  // let go there, as a finger would
//   field.Settle();                               // the game's fixed step until at rest
//   field.Check();                                // then the hanging check
//   field.HangingPieces();                        // the letters that hang
//
// Such a field checks only when asked: the controller's frame step is what runs a requested
// check in the game.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "play/ClearCountdown.h"
#include "play/HangingCheck.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wh {
class Collider2D;
}

namespace wordhook {

class AlphabetObject;
class HookObject;
class PanelObject;
struct StageData;
struct StageListData;

class PlayField {
  public:
    /// A new field becomes the live one, which the statics below work on; it stops being
    /// live when it goes (a field made after it takes over, and none is live after that).
    PlayField();
    ~PlayField();
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    /// The live field, or nullptr.
    static PlayField* Live();

    // ---- the services the field's parts call (each on the live field) ----

    /// A tray panel's drag moved: passed on to the field's controller.
    static void OnDragPanel(PanelObject* panel);
    /// A released piece is below the dead line: passed on to the field's controller.
    static void OnFailed();
    /// A copy of the filter of every overlap query in the field (a default filter when no
    /// field is live).
    static wh::ContactFilter2D AlphabetContactFilter();
    /// The piece owning the collider (on its object or nearest ancestor), cached per collider
    /// while a field is live; the answer may be a piece that is no longer live, so callers check.
    static wh::Handle<AlphabetObject> GetAlphabetFromCollider(wh::Collider2D* collider);
    /// Asks for a hanging check (RunRequestedCheck runs it).
    static void RequireCheck();

    /// What the field passes on; an unset one drops its notice (a field without a controller).
    struct Listeners {
        std::function<void(PanelObject*)> dragPanel;
        std::function<void()> failed;
    };
    Listeners listeners;

    // ---- state ----
    /// Every piece in the field, in creation order.
    std::vector<wh::Handle<AlphabetObject>> alphabetObjects;
    /// Every hook of the structure.
    std::vector<wh::Handle<HookObject>> hookObjects;
    /// Selects what overlap queries report; the default reports the letters and the hooks,
    /// not the stars' trigger areas.
    wh::ContactFilter2D alphabetContactFilter;
    /// A hanging check is requested.
    bool isRequiredCheck = false;
    /// Panels made at set-up, and letters taken out of the tray minus those put back.
    int panelNum = 0;
    int putNum = 0;
    /// The clear condition as of the last check: every piece hangs and no panel is left.
    bool isCheckClear = false;
    /// clearCount (seconds left, CLEAR_COUNT_TIME when idle) and graceCount.
    ClearCountdown countdown;

    // ---- building and filling ----

    /// The stage `stageId` of `catalogue` (its default stage for a negative id), or nullptr.
    static const StageData* StageFor(const StageListData& catalogue, int stageId);
    /// The structure of `catalogue`'s stage `stageId` (see StageFor): the stage, or nullptr
    /// when there is no such stage or its hook template is unknown.
    const StageData* BuildStage(const StageListData& catalogue, int stageId);
    /// One copy of the hook template (at the template's own pose), then CollectHooks. False
    /// when there is no such template; an empty name builds nothing.
    bool BuildStructure(const std::string& hookTemplate);
    /// Adds every live HookObject of the scene that is not in `hookObjects` yet.
    void CollectHooks();
    /// A held piece, a copy of the letter template `templateName` with its body at `pos`
    /// (world units) turned by `angle` degrees, appended to `alphabetObjects`; nullptr when the
    /// template makes no letter.
    AlphabetObject* AddPiece(const std::string& templateName, wh::Vec2 pos, float angle = 0);
    /// A letter as a player lets it go there: a held piece (AddPiece) released, nudged off
    /// what it overlaps, and a check requested; nullptr as AddPiece.
    AlphabetObject* AddLetter(const std::string& templateName, wh::Vec2 pos, float angle = 0);

    // ---- stepping and checking ----

    /// Steps the runtime `frames` frames of the game's fixed step (1/60 s in a headless run):
    /// physics, collision notices, every component's frame. Never from inside a frame.
    void Step(int frames = 1);
    struct Settled {
        int frames = 0;       ///< frames stepped
        bool atRest = false;  ///< every released piece sleeps
        bool fell = false;    ///< a released piece is below the dead line: the stage would fail
    };
    /// Steps until every released piece sleeps or one is below the dead line, at most
    /// `maxFrames` frames (ten seconds by default); no frame when that holds already.
    Settled Settle(int maxFrames = 600);

    /// Runs the hanging check when one was requested: reset every mark, let every hook walk,
    /// derive the clear flag, then let every piece save or drop its pose. True when it ran.
    bool RunRequestedCheck();
    /// The hanging check now, requested or not (the request is used up).
    HangingCheck::Result Check();
    /// The live pieces marked as hanging at the last check, in creation order.
    std::vector<AlphabetObject*> HangingPieces() const;
    /// Number of pieces marked as hanging at the last check.
    int TouchingCount() const;
    /// One frame of the clear countdown of `dt` seconds; true when it ran out (the stage clears).
    bool StepCountdown(float dt);
    /// Length of the collider-to-piece cache (tests: bounded by the most colliders alive at once).
    size_t ColliderCacheSize() const { return colliderToAlphabetDict_.size(); }

  private:
    static inline PlayField* live_ = nullptr;
    // By collider slot; the id tells whether the entry is still that slot's collider's.
    struct CachedPiece {
        uint64_t colliderId = 0;  // 0: empty (ids start at 1)
        wh::Handle<AlphabetObject> piece;
    };
    std::vector<CachedPiece> colliderToAlphabetDict_;
};

}  // namespace wordhook
