#include "counters/CoinParticleItem.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/ObjectTweens.h"

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {

// Uniform in the ball: a uniform direction and a radius drawn as the cube root of a
// uniform value (so the outer shells, which are larger, get their share).
wh::Vec3 InsideSphere(float radius) {
    // A uniform height with a uniform angle gives a uniform direction; a uniform polar angle would
    // crowd the poles.
    float z = wh::Random::Range(-1.0f, 1.0f);
    float a = wh::Random::Range(0.0f, 2 * wh::PI);
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    // A drawn value of 0.125 gives half the radius, matching the inner half-radius ball's eighth
    // of the volume.
    float r = radius * std::cbrt(wh::Random::Value());
    return {ring * std::cos(a) * r, ring * std::sin(a) * r, z * r};
}

}  // namespace

void CoinParticleItem::Awake() {
    if (!spriteDisplay)
        if (auto* s = GetObject()->GetComponent<wh::SpriteRenderer>())
            spriteDisplay = s->HandleAs<wh::SpriteRenderer>();
    if (!spriteDisplay) return;
    wh::Color c = spriteDisplay->GetColor();
    spriteDisplay->SetColor({c.r, c.g, c.b, 0});  // idle items are invisible
}

wh::Tween CoinParticleItem::Fade(float alpha, float duration) {
    wh::SpriteRenderer* s = spriteDisplay.Get();
    if (!s) return wh::Sequence::Create().AppendInterval(duration);
    // The tween is tied to the sprite: it is killed before it would touch a destroyed one, so
    // the plain pointer is safe, and small enough to be kept without the heap.
    wh::Tween t = wh::Tween::Float([s] { return s->GetColor().a; },
                                   [s](float a) {
                                       wh::Color c = s->GetColor();
                                       s->SetColor({c.r, c.g, c.b, a});
                                   },
                                   alpha, duration);
    t.SetTarget(s);
    return t;
}

wh::Sequence CoinParticleItem::Play(wh::Vec3 startPos, wh::Vec3 endPos, float lead) {
    if (sequence.IsActive()) sequence.Kill(false);
    wh::Object* o = GetObject();
    sequence = wh::Sequence::Create();
    o->SetWorldPosition(startPos);
    sequence.Append(Fade(1, FADE_TIME));
    sequence.Join(wh::TweenPosition(o, startPos + InsideSphere(burstRange), burstTime)
                      .SetEase(wh::Ease::OutQuad));
    sequence.AppendInterval(std::max(0.0f, waitTime - std::max(0.0f, lead)));
    wh::Sequence flight = wh::Sequence::Create();
    flight.Append(wh::TweenPosition(o, endPos, moveTime).SetEase(wh::Ease::InQuad));
    flight.Insert(std::max(0.0f, moveTime - FADE_TIME), Fade(0, FADE_TIME));
    sequence.Append(flight);
    sequence.SetTarget(o);
    sequence.Play();
    return sequence;
}

}  // namespace wordhook
