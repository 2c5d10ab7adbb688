/*
 * Carries a letter piece from held, through falling, to put away. Initialize makes it held:
 * weightless, rotation frozen, placed by Move. Release then hands it to the physics once, and
 * Update follows isRelease from there, stilling a held piece each frame or timing a falling one
 * and watching how low it gets. Collisions ask the play field for a new check, and for a released
 * piece can also sound a knock and start the squash that Update plays out. The replay methods keep
 * a hanging piece's pose and bring it back at rest.
 */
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
#include "sound/GameSounds.h"

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {
// An empty path gives null silently; a failed load gives null too, but with a warning in the log.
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

// The front takes its colours from the two skins, the other renderer the piece's own `color`, so
// that must be set before this call. Names and decal speed are recorded even without renderers.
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
    // Move adds its turns to this angle, so it starts from how the body lies now.
    angle = body->Rotation();
    body->SetCollisionDetection(wh::CollisionDetection::Continuous);
    body->SetMaterial(movingMaterial);
    isRelease = false;
    isInitialized = true;
    replayData.isSaved = false;
}

// `pos` is a target but `rot` is a change: from angle 30, two calls with 15 end at 60.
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
    // Drops whatever speed the piece had while held, so the fall starts from rest.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->ClearMaterial();
    isRelease = true;
    // Arms the squash for the first contact of this fall.
    landed_ = false;
    releaseCount = 0;
}

// A new squash replaces one still running and starts at its flattest.
void AlphabetObject::Squash(float amount) {
    if (!std::isfinite(amount) || amount <= 0) return;
    squashAmount_ = std::min(amount, SQUASH_LANDING_MOST);
    squashTime_ = 0;
    ShowSquash(squashAmount_);
}

// With amount A the piece is round at p = 1/6, tall by 0.44 A at 1/3 and flat again by 0.11 A at
// 2/3.
void AlphabetObject::StepSquash(float dt) {
    if (squashAmount_ <= 0) return;
    squashTime_ += dt;
    float p = squashTime_ / SQUASH_SECONDS;
    if (p >= 1) {
        squashAmount_ = 0;
        ShowSquash(0);
        return;
    }
    // Flat at once, past round to a little tall, and back, dying away.
    ShowSquash(squashAmount_ * (1 - p) * (1 - p) * std::cos(3 * wh::PI * p));
}

// A k of 0.1 draws the piece 1.1 wide and 0.9 high. A renderer on the piece's own object is
// skipped, since scaling that would scale the piece itself and not just its picture.
void AlphabetObject::ShowSquash(float k) {
    squashNow_ = k;
    wh::Vec3 scale{1 + k, 1 - k, 1};
    for (auto* r : {frontRenderer.Get(), otherRenderer.Get()})
        if (r && r->GetObject() != GetObject()) r->GetObject()->SetLocalScale(scale);
}

bool AlphabetObject::IsClick(wh::Vec2 worldPos) const {
    if (!isRelease || !body || releaseCount > Const::ALPHABET_RELEASE_TIME) return false;
    wh::Vec2 d = worldPos - body->Position();
    return d.Dot(d) < Const::ALPHABET_CLICK_RADIUS;
}

void AlphabetObject::Update() {
    float dt = float(wh::Runtime::Get().DeltaTime());
    // Runs before the guard below, so a squash plays out even on a piece without a body.
    StepSquash(dt);
    if (!isInitialized || !body) return;
    if (isRelease) {
        releaseCount += dt;
        if (body->Position().y < DEAD_LINE) PlayField::OnFailed();
        // Far below, it would only fall on for ever: it waits, put away, for continue or retry.
        if (body->Position().y < PUT_AWAY_LINE) {
            body->SetVelocity({0, 0});
            GetObject()->SetActive(false);
            return;
        }
    } else {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    decalOffset += decalMove * dt;
    if (!frontRenderer) return;
    wh::Material& m = frontRenderer->GetMaterial();
    // Skips the write when the offset is unchanged, but a swapped material still gets it.
    if (&m == writtenTo_ && wh::SameBits(decalOffset, writtenOffset_)) return;
    m.SetTextureOffset("_DecalTex", decalOffset);
    writtenOffset_ = decalOffset;
    writtenTo_ = &m;
}

void AlphabetObject::CheckTouchingHook(ColliderSet& checked, size_t depth) {
    HangingCheck::Shared().VisitPiece(*this, checked, depth);
}

// A piece not hanging at this moment also loses its older pose, so LoadReplayData then returns
// false and leaves the body alone.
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

void AlphabetObject::OnCollisionEnter2D(const wh::Collision2D& c) {
    PlayField::RequireCheck();
    SoundImpact(c);
    if (isRelease && !landed_) {
        // Set even when the contact is given no impact parameters, so a later, harder hit in the
        // same fall does not squash.
        landed_ = true;
        float speed = c.relativeVelocity.Length();
        if (auto p = GameSounds::ImpactParams(speed)) Squash(SQUASH_LANDING_MOST * p->volume);
    }
}

void AlphabetObject::SoundImpact(const wh::Collision2D& c) {
    // A held letter pushes through the pile at the finger's will: only falling letters knock.
    if (!isRelease || !body) return;
    // Two falling letters both hear their meeting; the higher one (then the one to the right)
    // plays it, so it sounds once.
    if (AlphabetObject* other = PlayField::GetAlphabetFromCollider(c.otherCollider).Get();
        other && other->isRelease && other->body) {
        wh::Vec2 a = body->Position(), b = other->body->Position();
        if (a.y < b.y || (a.y == b.y && a.x < b.x)) return;
    }
    double now = wh::Runtime::Get().Time();
    if (now - lastImpactTime_ < GameSounds::IMPACT_GAP_SECONDS) return;
    // Only a knock that played starts the gap, so a silent contact does not hold back the next
    // one.
    if (GameSounds::PlayImpact(c.relativeVelocity.Length())) lastImpactTime_ = now;
}

void AlphabetObject::OnCollisionExit2D(const wh::Collision2D&) {
    PlayField::RequireCheck();
}

}  // namespace wordhook
