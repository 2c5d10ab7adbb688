#include "play/HangingCheck.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/AlphabetObject.h"
#include "play/ColliderSet.h"
#include "play/HookObject.h"
#include "play/PlayField.h"

namespace wordhook {

HangingCheck& HangingCheck::Shared() {
    static HangingCheck check;
    return check;
}

HangingCheck::Result HangingCheck::Run(const std::vector<wh::Handle<AlphabetObject>>& pieces,
                                       const std::vector<wh::Handle<HookObject>>& hooks) {
    for (auto& a : pieces)
        if (a) a->ResetTouchingHook();
    for (auto& h : hooks)
        if (h) h->CheckTouching();
    Result r = Count(pieces);
    for (auto& a : pieces)
        if (a) a->SaveReplayData();
    return r;
}

HangingCheck::Result HangingCheck::Count(const std::vector<wh::Handle<AlphabetObject>>& pieces) {
    Result r;
    for (auto& a : pieces) {
        if (!a) continue;
        if (a->IsTouchingHook())
            ++r.marked;
        else
            r.allMarked = false;
    }
    return r;
}

void HangingCheck::WalkFromHook(HookObject& hook) {
    hook.checkedColliders.Clear();
    wh::ContactFilter2D filter = PlayField::AlphabetContactFilter();
    // The hook's own colliders are not reached first: a piece that reports one adds it and
    // does not follow it, as no piece owns it.
    for (auto& h : hook.colliders) {
        if (!h) continue;
        h->Overlap(filter, hook.overlapResults);
        // Visits below never touch the hook's list, so it can be walked in place.
        for (size_t i = 0; i < hook.overlapResults.size(); ++i)
            Follow(hook.overlapResults[i], hook.checkedColliders, 0);
    }
}

void HangingCheck::VisitPiece(AlphabetObject& piece, ColliderSet& checked, size_t depth) {
    if (!piece.isRelease || !piece.body) return;  // held: no mark, and the chain stops here
    piece.isTouchingHook = true;
    piece.body->Overlap(PlayField::AlphabetContactFilter(), piece.overlapResults);
    // A nested visit may reach this piece again and refill its list: walk a snapshot.
    if (visitBuffers_.size() <= depth) visitBuffers_.resize(depth + 1);
    std::vector<wh::Collider2D*>& found = visitBuffers_[depth];
    found.assign(piece.overlapResults.begin(), piece.overlapResults.end());
    for (size_t i = 0; i < found.size(); ++i) Follow(found[i], checked, depth + 1);
}

void HangingCheck::Follow(wh::Collider2D* c, ColliderSet& checked, size_t depth) {
    if (!checked.Add(c)) return;
    if (AlphabetObject* piece = PlayField::GetAlphabetFromCollider(c).Get())
        VisitPiece(*piece, checked, depth);
}

}  // namespace wordhook
