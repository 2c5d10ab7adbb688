#pragma once
// The hanging check in one place: which released letters hang on the hook structure,
// directly or through other released letters. A held letter neither hangs nor passes the
// hold on. HookObject::CheckTouching and AlphabetObject::CheckTouchingHook are the walk's
// two kinds of visit and call in here.
//
// Every overlap query uses PlayField::AlphabetContactFilter and every collider is mapped to
// its letter with PlayField::GetAlphabetFromCollider (a collider of no letter is reached
// and not followed).
#include "engine/core/Handle.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace wh {
class Collider2D;
}

namespace wordhook {

class AlphabetObject;
class ColliderSet;
class HookObject;

class HangingCheck {
  public:
    struct Result {
        int marked = 0;         ///< live pieces marked as hanging
        bool allMarked = true;  ///< every live piece is marked (true for none)
    };

    /// The scratch lists every walk of the run shares (main thread only, never re-entered).
    static HangingCheck& Shared();

    /// The whole check: every piece's mark reset, every hook's walk in list order, then
    /// every piece saves its pose (released and marked) or drops it. Dead handles are skipped.
    Result Run(const std::vector<wh::Handle<AlphabetObject>>& pieces,
               const std::vector<wh::Handle<HookObject>>& hooks);
    /// The walk from one hook, with an empty set of reached colliders.
    void WalkFromHook(HookObject& hook);
    /// One visit of a piece reached at `depth`: marks it when released and walks on from
    /// what it overlaps, depth first. Each visit walks its own snapshot of its findings, so
    /// a nested visit of the same piece cannot disturb it.
    void VisitPiece(AlphabetObject& piece, ColliderSet& checked, size_t depth);
    /// Marked live pieces, and whether every live piece is marked.
    static Result Count(const std::vector<wh::Handle<AlphabetObject>>& pieces);

  private:
    // Follows one found collider: skipped when reached before, else reached and, when a live
    // piece owns it, visited.
    void Follow(wh::Collider2D* c, ColliderSet& checked, size_t depth);
    // A deque: growing it for a deeper visit never moves the lists outer visits walk.
    std::deque<std::vector<wh::Collider2D*>> visitBuffers_;
};

}  // namespace wordhook
