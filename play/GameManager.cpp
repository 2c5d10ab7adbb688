#include "play/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "play/AlphabetObject.h"
#include "play/HookObject.h"

namespace wordhook {

void GameManager::Awake() {
    instance_ = HandleAs<GameManager>();
}

void GameManager::OnDestroy() {
    if (instance_.Get() == this || !instance_.Live()) instance_.Reset();
}

wh::ContactFilter2D GameManager::AlphabetContactFilter() {
    GameManager* gm = Instance();
    return gm ? gm->alphabetContactFilter : wh::ContactFilter2D{};
}

wh::Handle<AlphabetObject> GameManager::GetAlphabetFromCollider(wh::Collider2D* collider) {
    if (!collider) return {};
    GameManager* gm = Instance();
    auto lookup = [collider]() -> wh::Handle<AlphabetObject> {
        AlphabetObject* a = collider->GetObject()->GetComponentInParent<AlphabetObject>();
        return a ? a->HandleAs<AlphabetObject>() : wh::Handle<AlphabetObject>{};
    };
    if (!gm) return lookup();
    auto& cache = gm->colliderToAlphabetDict_;
    size_t slot = collider->Slot();
    if (slot >= cache.size()) cache.resize(wh::Collider2D::SlotLimit());
    CachedPiece& entry = cache[slot];
    if (entry.colliderId == collider->Id()) return entry.piece;
    // Stored also when no piece owns it, so hooks and stars are looked up once.
    entry.colliderId = collider->Id();
    entry.piece = lookup();
    return entry.piece;
}

void GameManager::RequireCheck() {
    if (GameManager* gm = Instance()) gm->isRequiredCheck = true;
}

void GameManager::OnFailed() {
    GameManager* gm = Instance();
    if (!gm || gm->isFailed || gm->isCleared) return;  // reported every frame; acted on once
    gm->isFailed = true;
    wh::Log::Info("stage failed: a letter fell below the dead line");
}

std::vector<wh::Collider2D*>& GameManager::VisitBuffer(size_t depth) {
    if (visitBuffers_.size() <= depth) visitBuffers_.resize(depth + 1);
    return visitBuffers_[depth];
}

void GameManager::CollectHooks() {
    std::vector<HookObject*> hooks;
    wh::Runtime::Get().FindAll(hooks);
    for (HookObject* h : hooks) {
        bool known = false;
        for (auto& k : hookObjects) known = known || k.Get() == h;
        if (!known) hookObjects.push_back(h->HandleAs<HookObject>());
    }
}

int GameManager::TouchingCount() const {
    int n = 0;
    for (auto& a : alphabetObjects)
        if (a && a->IsTouchingHook()) ++n;
    return n;
}

bool GameManager::RunRequestedCheck() {
    if (!isRequiredCheck) return false;
    isRequiredCheck = false;
    for (auto& a : alphabetObjects)
        if (a) a->ResetTouchingHook();
    for (auto& h : hookObjects)
        if (h) h->CheckTouching();
    bool all = true;
    for (auto& a : alphabetObjects)
        if (a && !a->IsTouchingHook()) all = false;
    isCheckClear = all && putNum >= panelNum;
    for (auto& a : alphabetObjects)
        if (a) a->SaveReplayData();
    return true;
}

}  // namespace wordhook
