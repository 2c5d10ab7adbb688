#pragma once
// One physical letter in the play field. Held: no gravity, the smallest mass, rotation frozen,
// its own material, velocities zeroed every frame, moved only by the controller. Released: an
// ordinary dynamic body that falls and rests on the hooks and on other letters.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace wh {
class Collider2D;
class Material;
class MeshRenderer;
class Rigidbody2D;
}  // namespace wh

namespace wordhook {

class FontSkinData;
class PanelObject;

class AlphabetObject : public wh::Component {
  public:
    /// World y below which a released piece fails the stage.
    static constexpr float DEAD_LINE = -8.0f;
    /// World y below which a fallen piece is put away (inactive, no longer falling) until
    /// continue or retry decides what becomes of it.
    static constexpr float PUT_AWAY_LINE = DEAD_LINE - 30.0f;
    /// Seconds a squash takes to settle; the squash let go and at the first landing (a
    /// share of the letter's size, the landing's growing with its speed up to the most).
    static constexpr float SQUASH_SECONDS = 0.3f;
    static constexpr float SQUASH_RELEASE = 0.06f;
    static constexpr float SQUASH_LANDING_MOST = 0.14f;

    /// The saved pose for the continue action.
    struct ReplayData {
        bool isSaved = false;
        wh::Vec2 position;
        float rotation = 0;
        void Save(const wh::Rigidbody2D& body);
        void Load(wh::Rigidbody2D& body) const;
    };

    // Authored in the letter template.
    std::string id;
    wh::Color color{1, 1, 1, 1};
    wh::Handle<wh::MeshRenderer> frontRenderer;
    wh::Handle<wh::MeshRenderer> otherRenderer;
    wh::PhysicsMaterial2D movingMaterial{0.8f, 0.0f};

    // State.
    wh::Vec2 decalMove;
    wh::Vec2 decalOffset;
    wh::Rigidbody2D* body = nullptr;
    float angle = 0;
    bool isRelease = false;
    float releaseCount = 0;
    bool isTouchingHook = false;
    bool isInitialized = false;
    std::vector<wh::Collider2D*> overlapResults;
    ReplayData replayData;

    const std::string& Id() const { return id; }
    /// Paints the face with the font skin and the decal, and the second renderer plainly.
    void SetColorAndDecal(const std::string& letterId, const FontSkinData& skinData,
                          const FontSkinData& decalData);
    /// Enters held mode.
    void Initialize();
    /// Moves the held piece to `pos` through the kinematic move and turns it by `rot` degrees.
    void Move(wh::Vec2 pos, float rot);
    /// Held → released, nudging the piece off whatever it overlaps; nothing when released.
    void Release();
    /// Whether a press at `worldPos` picks the piece up again.
    bool IsClick(wh::Vec2 worldPos) const;
    bool IsTouchingHook() const { return isTouchingHook; }
    void ResetTouchingHook() { isTouchingHook = false; }
    /// One visit of the hanging check's walk; continues depth first from this piece.
    void CheckTouchingHook(class ColliderSet& checkedColliders, size_t depth = 0);
    void SaveReplayData();
    bool LoadReplayData();
    /// Squashes the letter's look (never its body) by `amount` (a share of its size): wider
    /// and flatter at once, then a little taller, settling in SQUASH_SECONDS.
    void Squash(float amount);
    /// The look's squash now (0: none); its width is 1 + this, its height 1 − this.
    float SquashNow() const { return squashNow_; }
    void SetPanelObject(PanelObject* panel) { panelObject_ = panel; }
    PanelObject* GetPanelObject() const { return panelObject_; }
    /// Record names of the font skin and decal the face was last painted with ("" before).
    const std::string& FontSkinName() const { return fontSkinName_; }
    const std::string& DecalName() const { return decalName_; }

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const wh::Collision2D& c) override;
    void OnCollisionExit2D(const wh::Collision2D& c) override;

  private:
    // A falling letter's knock on what it met, loud and high by the speed of the meeting.
    void SoundImpact(const wh::Collision2D& c);
    double lastImpactTime_ = -1e9;  // scaled seconds of the last knock heard
    void StepSquash(float dt);
    void ShowSquash(float k);
    float squashAmount_ = 0, squashTime_ = 0, squashNow_ = 0;
    bool landed_ = false;  // released and met something since
    // The decal offset last given to the front material, and that material, so an unmoving
    // decal is not written again every frame.
    wh::Vec2 writtenOffset_;
    const wh::Material* writtenTo_ = nullptr;
    PanelObject* panelObject_ = nullptr;
    std::string fontSkinName_, decalName_;
};

}  // namespace wordhook
