/*
 * Runs the field of letters and hooks: it builds the hook structure, adds pieces, steps frames and
 * decides whether the stage counts as complete. The static services go through `live_`, and
 * without a live field they do nothing, return a default or, for collider lookups, search
 * directly. RequireCheck only raises a flag; RunRequestedCheck answers any number of requests with
 * one Check, whose verdict StepCountdown then uses.
 */
#include "play/PlayField.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/AlphabetObject.h"
#include "play/HangingCheck.h"
#include "play/HookObject.h"
#include "progress/StageListData.h"

namespace wordhook {

PlayField::PlayField() {
    // The field constructed last becomes the live one.
    live_ = this;
}

PlayField::~PlayField() {
    // Only the live field clears the pointer, so destroying an older field leaves a newer one in
    // service.
    if (live_ == this) live_ = nullptr;
}

PlayField* PlayField::Live() {
    return live_;
}

// ---------------------------------------------------------------- the services

void PlayField::OnDragPanel(PanelObject* panel) {
    if (PlayField* f = Live(); f && f->listeners.dragPanel) f->listeners.dragPanel(panel);
}

void PlayField::OnFailed() {
    if (PlayField* f = Live(); f && f->listeners.failed) f->listeners.failed();
}

wh::ContactFilter2D PlayField::AlphabetContactFilter() {
    PlayField* f = Live();
    return f ? f->alphabetContactFilter : wh::ContactFilter2D{};
}

wh::Handle<AlphabetObject> PlayField::GetAlphabetFromCollider(wh::Collider2D* collider) {
    if (!collider) return {};
    auto lookup = [collider]() -> wh::Handle<AlphabetObject> {
        AlphabetObject* a = collider->GetObject()->GetComponentInParent<AlphabetObject>();
        return a ? a->HandleAs<AlphabetObject>() : wh::Handle<AlphabetObject>{};
    };
    PlayField* f = Live();
    if (!f) return lookup();
    auto& cache = f->colliderToAlphabetDict_;
    size_t slot = collider->Slot();
    // The table is indexed by collider slot and grows to the current slot limit, so one resize
    // covers the other colliders up to that limit too.
    if (slot >= cache.size()) cache.resize(wh::Collider2D::SlotLimit());
    CachedPiece& entry = cache[slot];
    // The id shows whether the entry was filled for this very collider; if another one had the
    // slot before, the owner is looked up again.
    if (entry.colliderId == collider->Id()) return entry.piece;
    // Stored also when no piece owns it, so hooks and stars are looked up once.
    entry.colliderId = collider->Id();
    entry.piece = lookup();
    return entry.piece;
}

void PlayField::RequireCheck() {
    if (PlayField* f = Live()) f->isRequiredCheck = true;
}

// ---------------------------------------------------------------- building and filling

const StageData* PlayField::StageFor(const StageListData& catalogue, int stageId) {
    // A negative id selects the catalogue's current stage data instead of a numbered stage.
    return stageId < 0 ? &catalogue.currentStageData : catalogue.GetStageData(stageId);
}

const StageData* PlayField::BuildStage(const StageListData& catalogue, int stageId) {
    const StageData* stage = StageFor(catalogue, stageId);
    // Null means either that the stage is unknown or that its structure could not be made.
    return stage && BuildStructure(stage->hookTemplate) ? stage : nullptr;
}

bool PlayField::BuildStructure(const std::string& hookTemplate) {
    // An empty template name counts as success. Hooks are collected in every case, so those
    // already in the scene are found.
    bool built = hookTemplate.empty() || wh::Runtime::Get().Instantiate(hookTemplate);
    CollectHooks();
    return built;
}

void PlayField::CollectHooks() {
    std::vector<HookObject*> hooks;
    wh::Runtime::Get().FindAll(hooks);
    for (HookObject* h : hooks) {
        bool known = false;
        // Hooks already listed are passed over, so collecting again adds only new ones and keeps
        // the order.
        for (auto& k : hookObjects) known = known || k.Get() == h;
        if (!known) hookObjects.push_back(h->HandleAs<HookObject>());
    }
}

AlphabetObject* PlayField::AddPiece(const std::string& templateName, wh::Vec2 pos, float angle) {
    wh::Object* o = wh::Runtime::Get().Instantiate(templateName);
    auto* piece = o ? o->GetComponent<AlphabetObject>() : nullptr;
    if (!piece) {
        // A copy without the letter component is destroyed, so a wrong template leaves nothing
        // behind in the scene.
        if (o) wh::Object::Destroy(o);
        return nullptr;
    }
    if (piece->body) {
        piece->body->SetPosition(pos);
        // A copy comes upright; only a turned one is turned.
        if (angle != piece->body->Rotation()) piece->body->SetRotation(angle);
    }
    piece->Initialize();
    alphabetObjects.push_back(piece->HandleAs<AlphabetObject>());
    return piece;
}

AlphabetObject* PlayField::AddLetter(const std::string& templateName, wh::Vec2 pos, float angle) {
    AlphabetObject* piece = AddPiece(templateName, pos, angle);
    if (!piece) return nullptr;
    piece->Release();
    RequireCheck();  // as the controller does when a finger lets go
    return piece;
}

// ---------------------------------------------------------------- stepping and checking

void PlayField::Step(int frames) {
    auto& rt = wh::Runtime::Get();
    for (int i = 0; i < frames; ++i) rt.Frame();
}

// Looks before it steps, so a `maxFrames` of 0 just reports the present state. Both flags are
// worked out afresh each round from released pieces with a body; with none of those the field is
// at rest at once. One piece below the dead line ends the wait, even if others still move.
PlayField::Settled PlayField::Settle(int maxFrames) {
    Settled s;
    for (;;) {
        s.atRest = true;
        s.fell = false;
        for (auto& a : alphabetObjects) {
            if (!a || !a->isRelease || !a->body) continue;
            s.atRest = s.atRest && a->body->IsSleeping();
            s.fell = s.fell || a->body->Position().y < AlphabetObject::DEAD_LINE;
        }
        if (s.atRest || s.fell || s.frames >= maxFrames) return s;
        Step();
        ++s.frames;
    }
}

bool PlayField::RunRequestedCheck() {
    if (!isRequiredCheck) return false;
    Check();
    return true;
}

HangingCheck::Result PlayField::Check() {
    // Lowered before the run, so a request raised during it stays for the next check. Hanging
    // alone is not enough for the verdict: with `panelNum` 5 and `putNum` 4, isCheckClear stays
    // false even if all pieces are marked.
    isRequiredCheck = false;
    HangingCheck::Result r = HangingCheck::Shared().Run(alphabetObjects, hookObjects);
    // Run computes the marks before the poses are saved; the flag depends on the marks only.
    isCheckClear = r.allMarked && putNum >= panelNum;
    return r;
}

std::vector<AlphabetObject*> PlayField::HangingPieces() const {
    std::vector<AlphabetObject*> out;
    for (auto& a : alphabetObjects)
        if (a && a->IsTouchingHook()) out.push_back(a.Get());
    return out;
}

int PlayField::TouchingCount() const {
    return HangingCheck::Count(alphabetObjects).marked;
}

bool PlayField::StepCountdown(float dt) {
    // The marks are counted anew at each step, while isCheckClear stays as the last Check left it.
    bool allMarked = HangingCheck::Count(alphabetObjects).allMarked;
    return countdown.Step(isCheckClear, allMarked, dt);
}

}  // namespace wordhook
