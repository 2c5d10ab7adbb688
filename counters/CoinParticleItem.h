#pragma once
// One flying coin or star: a world sprite that fades in, bursts out from its start, pauses,
// then flies to its target and fades out on arrival. Idle items are invisible (alpha 0).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace wh {
class SpriteRenderer;
}

namespace wordhook {

class CoinParticleItem : public wh::Component {
  public:
    static constexpr float FADE_TIME = 0.1f;  ///< seconds of the fade in and the fade out

    wh::Handle<wh::SpriteRenderer> spriteDisplay;
    float burstTime = 0.2f;   ///< seconds of the burst outwards
    float waitTime = 0.2f;    ///< seconds of the pause after it
    float moveTime = 0.5f;    ///< seconds of the flight to the target
    float burstRange = 1.0f;  ///< world units: radius of the burst
    wh::Sequence sequence;

    /// True while the item's animation runs.
    bool IsPlaying() const { return sequence.IsActive(); }
    /// Restarts the flight from `startPos` (world) to `endPos` (world) and returns it. With a
    /// `lead` (seconds, at most waitTime) the pause is that much shorter and the item arrives
    /// that much sooner: a burst's items arrive in turn and the last on time.
    wh::Sequence Play(wh::Vec3 startPos, wh::Vec3 endPos, float lead = 0);

    void Awake() override;

  private:
    wh::Tween Fade(float alpha, float duration);
};

}  // namespace wordhook
