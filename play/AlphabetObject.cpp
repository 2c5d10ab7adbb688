#include "play/AlphabetObject.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "play/ColliderSet.h"
#include "play/Const.h"
#include "play/HangingCheck.h"
#include "play/PlayField.h"
#include "skins/FontSkinData.h"

namespace wordhook {
namespace {
std::shared_ptr<wh::Texture> Texture(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string error;
    auto t = wh::Assets::LoadTexture(path, error);
    if (!t) wh::Log::Warning("letter texture {}: {}", path, error);
    return t;
}
}  // namespace

void AlphabetObject::ReplayData::Save(const wh::Rigidbody2D& b) {
    isSaved = true;
    position = b.Position();
    rotation = b.Rotation();
}

void AlphabetObject::ReplayData::Load(wh::Rigidbody2D& b) const {
    b.SetPosition(position);
    b.SetRotation(rotation);
    b.SetVelocity({0, 0});
    b.SetAngularVelocity(0);
    b.Sleep();
}

void AlphabetObject::Awake() {
    body = GetObject()->GetComponent<wh::Rigidbody2D>();
}

void AlphabetObject::SetColorAndDecal(const std::string& letterId, const FontSkinData& skinData,
                                      const FontSkinData& decalData) {
    if (frontRenderer) {
        wh::Material& m = frontRenderer->GetMaterial();
        m.SetMainColor(skinData.GetAlphabetColor(letterId).color);
        m.SetTexture("_MainTex", Texture(skinData.tex));
        m.SetTextureScale("_MainTex", skinData.tiling);
        m.SetTexture("_DecalTex", Texture(decalData.tex));
        m.SetTextureScale("_DecalTex", decalData.tiling);
        m.SetColor("_DecalColor", decalData.GetAlphabetColor(letterId).color);
        m.SetFloat("_Decal", decalData.value);
    }
    if (otherRenderer) otherRenderer->GetMaterial().SetMainColor(color);
    decalMove = decalData.move;
    fontSkinName_ = skinData.name;
    decalName_ = decalData.name;
}

void AlphabetObject::Initialize() {
    if (!body) return;
    body->SetGravityScale(0);
    body->SetMass(0);
    body->SetFreezeRotation(true);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    angle = body->Rotation();
    body->SetCollisionDetection(wh::CollisionDetection::Continuous);
    body->SetMaterial(movingMaterial);
    isRelease = false;
    isInitialized = true;
    replayData.isSaved = false;
}

void AlphabetObject::Move(wh::Vec2 pos, float rot) {
    if (!body) return;
    angle += rot;
    body->SetAngularVelocity(0);
    body->SetRotation(angle);
    body->MovePosition(pos);
}

void AlphabetObject::Release() {
    if (isRelease || !body) return;
    // A long drag's move may still be under way; once let go the piece only falls.
    body->CancelMove();
    body->SetGravityScale(1);
    body->SetMass(1);
    body->SetFreezeRotation(false);
    body->Overlap(PlayField::AlphabetContactFilter(), overlapResults);
    // Nudge away from everything it was let go on, a thousandth of a unit per collider.
    for (wh::Collider2D* c : overlapResults) {
        wh::Vec3 away = GetObject()->WorldPosition() - c->GetObject()->WorldPosition();
        wh::Vec2 dir = away.Normalized().XY();
        body->SetPosition(body->Position() + dir / 1000.0f);
    }
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->ClearMaterial();
    isRelease = true;
    releaseCount = 0;
}

bool AlphabetObject::IsClick(wh::Vec2 worldPos) const {
    if (!isRelease || !body || releaseCount > Const::ALPHABET_RELEASE_TIME) return false;
    wh::Vec2 d = worldPos - body->Position();
    return d.Dot(d) < Const::ALPHABET_CLICK_RADIUS;
}

void AlphabetObject::Update() {
    if (!isInitialized || !body) return;
    float dt = float(wh::Runtime::Get().DeltaTime());
    if (isRelease) {
        releaseCount += dt;
        if (body->Position().y < DEAD_LINE) PlayField::OnFailed();
    } else {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    decalOffset += decalMove * dt;
    if (!frontRenderer) return;
    wh::Material& m = frontRenderer->GetMaterial();
    if (&m == writtenTo_ && wh::SameBits(decalOffset, writtenOffset_)) return;
    m.SetTextureOffset("_DecalTex", decalOffset);
    writtenOffset_ = decalOffset;
    writtenTo_ = &m;
}

void AlphabetObject::CheckTouchingHook(ColliderSet& checked, size_t depth) {
    HangingCheck::Shared().VisitPiece(*this, checked, depth);
}

void AlphabetObject::SaveReplayData() {
    if (isRelease && isTouchingHook && body)
        replayData.Save(*body);
    else
        replayData.isSaved = false;
}

bool AlphabetObject::LoadReplayData() {
    if (!replayData.isSaved || !body) return false;
    replayData.Load(*body);
    return true;
}

void AlphabetObject::OnCollisionEnter2D(const wh::Collision2D&) {
    PlayField::RequireCheck();
}

void AlphabetObject::OnCollisionExit2D(const wh::Collision2D&) {
    PlayField::RequireCheck();
}

}  // namespace wordhook
