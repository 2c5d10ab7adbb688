/*
 * Runs a pool of confetti images that Make builds once and the other methods only move, turn and
 * fade. Each activation sends every piece through Burst; Update then integrates speed and
 * position, and hands a piece that has dropped off the bottom to Rain, which puts it back above
 * the top. Burst and Update both finish in Place, the one step that writes a piece's state to its
 * image, so Make must have run before there is anything to show.
 */
#include "play/ClearParticle.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {
constexpr float W = wh::Canvas::REFERENCE_WIDTH, H = wh::Canvas::REFERENCE_HEIGHT;
}

void ClearParticle::OnEnable() {
    // Half from each corner, aimed up and inwards.
    for (size_t i = 0; i < pieces_.size(); ++i) Burst(pieces_[i], i % 2 == 0);
    time_ = 0;
}

void ClearParticle::Make() {
    for (int i = 0; i < count; ++i) {
        // About three in ten are 26 by 26 circles. Strips are at most 26 wide and at least 34
        // high, so equal sides can stand for "circle" when the sprite is chosen below.
        wh::Vec2 size = wh::Random::Value() < 0.3f ? wh::Vec2{26, 26}
                                                   : wh::Vec2{wh::Random::Range(18.0f, 26.0f),
                                                              wh::Random::Range(34.0f, 48.0f)};
        Piece p;
        p.image = wh::UiFactory::CreateImage({.name = wh::ListName("confetti", size_t(i)),
                                              .parent = GetObject(),
                                              .anchors = wh::UiAnchors::BottomLeft(),
                                              .sizeDelta = size,
                                              .sprite = size.x == size.y ? "art/ui/circle.svg" : "",
                                              .color = colors[size_t(i) % colors.size()],
                                              .raycastTarget = false});
        wh::RectTransform::Of(p.image->GetObject())->SetPivot({0.5f, 0.5f});
        pieces_.push_back(p);
    }
}

void ClearParticle::Burst(Piece& p, bool left) {
    float speed = wh::Random::Range(2200.0f, 3200.0f);
    float deg = wh::Random::Range(58.0f, 80.0f);
    float r = deg * wh::DEG2RAD;
    p.pos = {left ? 40.0f : W - 40.0f, wh::Random::Range(-20.0f, 120.0f)};
    // The angle is measured from the horizontal: at 58 degrees and 3200 a piece starts with about
    // 1696 sideways and 2714 upwards. The sign mirrors it for the right corner.
    p.vel = {(left ? 1 : -1) * speed * std::cos(r), speed * std::sin(r)};
    p.angle = wh::Random::Range(0.0f, 360.0f);
    p.spin = wh::Random::Range(-540.0f, 540.0f);
    p.phase = wh::Random::Range(0.0f, 6.28f);
    p.fall = fallSpeed * wh::Random::Range(0.7f, 1.3f);
    Place(p);
}

void ClearParticle::Rain(Piece& p) {
    // Spread over a screen's height above the top, so the rain does not fall in one band.
    p.pos = {wh::Random::Range(0.0f, W), H + wh::Random::Range(40.0f, H)};
    p.vel = {0, -p.fall};
    p.spin = wh::Random::Range(-300.0f, 300.0f);
}

void ClearParticle::Update() {
    float dt = float(wh::Runtime::Get().DeltaTime());
    time_ += dt;
    for (Piece& p : pieces_) {
        // Drag towards a flutter: the pieces fall at their terminal speed and sway sideways.
        wh::Vec2 target{90 * std::sin(time_ * 3 + p.phase), -p.fall};
        // The exponential makes the blend follow elapsed time, not frame count; at 60 frames a
        // second and drag 1.6, k is about 0.026.
        float k = 1 - std::exp(-drag * dt);
        p.vel.y -= gravity * dt;
        p.vel = p.vel + (target - p.vel) * k;
        p.pos = p.pos + p.vel * dt;
        p.angle += p.spin * dt;
        if (p.pos.y < -60) Rain(p);
        Place(p);
    }
}

void ClearParticle::Place(const Piece& p) {
    auto* rect = wh::RectTransform::Of(p.image->GetObject());
    rect->SetAnchoredPosition(p.pos);
    // Turning about the upright axis shows as the width shrinking and growing: a tumble.
    float tumble = std::cos((p.angle + p.phase * 57.3f) * wh::DEG2RAD * 0.5f);
    // The width never drops below a fifth, so an edge-on piece stays visible.
    p.image->GetObject()->SetLocalScale({std::fabs(tumble) * 0.8f + 0.2f, 1, 1});
    p.image->GetObject()->SetLocalRotation(wh::Quat::FromZ(p.angle));
    // The gap to the nearest kept-clear rectangle, along the axis it is widest on.
    wh::Rect r = rect->ScreenRect();
    float gap = clearFade;
    for (const auto& k : keepClear) {
        if (!k) continue;
        wh::Rect z = k->ScreenRect();
        float dx = std::max({z.x - (r.x + r.w), r.x - (z.x + z.w), 0.0f});
        float dy = std::max({z.y - (r.y + r.h), r.y - (z.y + z.h), 0.0f});
        // Overlap on both axes gives 0. A piece 30 to the side and 10 above has a gap of 30, so
        // alpha 0.75 with a fade of 40.
        gap = std::min(gap, std::max(dx, dy));
    }
    wh::Color c = p.image->GetColor();
    // A fade distance of 0 turns the fading off and avoids dividing by zero.
    c.a = clearFade > 0 ? gap / clearFade : 1;
    p.image->SetColor(c);
}

}  // namespace wordhook
