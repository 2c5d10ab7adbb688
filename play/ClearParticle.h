#pragma once
// The clear screen's celebration: confetti shot up from the two lower corners when the
// effect becomes active, tumbling and fluttering down under gravity, then raining gently
// from the top for as long as the screen is up. UI pieces under the component's element,
// made once and reused; the draws come from the game's seeded random source. The pieces keep
// off the result's controls: nearing one they fade, and over it they are not drawn, so a
// button and its caption stay clean while the burst goes on round them.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace wh {
class Image;
class RectTransform;
}  // namespace wh

namespace wordhook {

class ClearParticle : public wh::Component {
  public:
    int count = 70;         ///< pieces
    float gravity = 1400;   ///< reference pixels per second²
    float drag = 1.6f;      ///< per second: how fast fluttering pieces lose speed
    float fallSpeed = 260;  ///< terminal falling speed, pixels per second
    float clearFade = 40;   ///< screen pixels from a kept-clear rectangle over which a piece fades
    /// Rectangles the pieces keep off: the result's buttons and their captions.
    std::vector<wh::Handle<wh::RectTransform>> keepClear;
    std::vector<wh::Color> colors{{0.96f, 0.36f, 0.36f, 1}, {1.0f, 0.78f, 0.2f, 1},
                                  {0.3f, 0.75f, 0.95f, 1},  {0.45f, 0.85f, 0.4f, 1},
                                  {0.85f, 0.45f, 0.95f, 1}, {1, 1, 1, 1}};

    /// Makes the pieces under the component's element; the builder calls it once, before
    /// the effect is first switched on (the pieces are never made during an activation).
    void Make();

    void OnEnable() override;
    void Update() override;

  private:
    struct Piece {
        wh::Image* image = nullptr;
        wh::Vec2 pos, vel;  // screen pixels, y up from the bottom-left corner
        float angle = 0, spin = 0, phase = 0;
        float fall = 0;  // its own terminal speed, pixels per second
    };
    void Burst(Piece& p, bool left);
    void Rain(Piece& p);
    void Place(const Piece& p);
    std::vector<Piece> pieces_;
    float time_ = 0;
};

}  // namespace wordhook
