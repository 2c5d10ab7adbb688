#include "engine/input/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace wh {

float GestureRecognizer::LineAngle(Vec2 a, Vec2 b) {
    // Screen y grows downwards; flip it so the angle grows counter-clockwise on screen.
    return std::atan2(-(b.y - a.y), b.x - a.x) * RAD2DEG;
}

float GestureRecognizer::WrapDegrees(float d) {
    float w = std::fmod(d + 180.0f, 360.0f);
    if (w < 0) w += 360.0f;
    return w - 180.0f;
}

GestureRecognizer::Finger* GestureRecognizer::Find(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void GestureRecognizer::Send(GestureNotice n, float delta) {
    if (!fingers_.empty()) lastPointer_ = fingers_.front().pos;
    Gesture g;
    g.notice = n;
    g.deltaRotation = delta;
    g.position = lastPointer_;
    g.center = pairActive_ ? (fingers_[0].pos + fingers_[1].pos) * 0.5f : lastPointer_;
    g.touchCount = int(fingers_.size());
    if (sink_) sink_(g);
}

void GestureRecognizer::FingerDown(int id, Vec2 pos) {
    if (Find(id)) return;
    fingers_.push_back({id, pos});
    if (fingers_.size() == 1) Send(GestureNotice::Pressed);
    UpdatePair();
    UpdateTransform();
}

void GestureRecognizer::FingerMove(int id, Vec2 pos) {
    Finger* f = Find(id);
    if (!f || f->pos == pos) return;
    f->pos = pos;
    if (!pairActive_ || (id != pairA_ && id != pairB_)) return;
    float angle = LineAngle(fingers_[0].pos, fingers_[1].pos);
    // Each move turns the line by less than half a turn; wrapping keeps ±180 crossings small.
    pending_ += WrapDegrees(angle - pairAngle_);
    pairAngle_ = angle;
    changed_ = true;
}

void GestureRecognizer::FingerUp(int id, Vec2 pos) {
    if (!Find(id)) return;
    FingerMove(id, pos);  // the last stretch of the turn still counts
    lastPointer_ = fingers_.front().pos;
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
    UpdatePair();
    UpdateTransform();
    if (fingers_.empty()) Send(GestureNotice::Released);
}

void GestureRecognizer::VirtualTurnBegin() {
    virtualActive_ = true;
    UpdateTransform();
}

void GestureRecognizer::VirtualTurn(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (!virtualActive_) VirtualTurnBegin();
    pending_ += degrees;
    changed_ = true;
}

void GestureRecognizer::VirtualTurnEnd() {
    if (!virtualActive_) return;
    virtualActive_ = false;
    UpdateTransform();
}

void GestureRecognizer::UpdatePair() {
    if (fingers_.size() < 2) {
        pairActive_ = false;
        pairA_ = pairB_ = -1;
        return;
    }
    // The two oldest fingers drive the turn; when the pair changes (one of them lifted
    // while a third stays) the new line becomes the reference without a jump.
    if (!pairActive_ || pairA_ != fingers_[0].id || pairB_ != fingers_[1].id) {
        pairA_ = fingers_[0].id;
        pairB_ = fingers_[1].id;
        pairAngle_ = LineAngle(fingers_[0].pos, fingers_[1].pos);
        pairActive_ = true;
    }
}

void GestureRecognizer::UpdateTransform() {
    bool active = pairActive_ || virtualActive_;
    if (active && !transformActive_) {
        transformActive_ = true;
        pending_ = 0;
        changed_ = false;
        Send(GestureNotice::TransformStarted);
    } else if (!active && transformActive_) {
        Flush();
        transformActive_ = false;
        Send(GestureNotice::TransformCompleted);
    }
}

void GestureRecognizer::Flush() {
    if (!transformActive_ || !changed_) return;
    float d = pending_;
    pending_ = 0;
    changed_ = false;
    sentThisFrame_ = true;
    Send(GestureNotice::Transformed, d);
}

void GestureRecognizer::EndFrame() {
    // A transform that started after another one completed in this same frame keeps its
    // turn for the next frame's notice: one Transformed notice per frame at most.
    if (!sentThisFrame_) Flush();
    sentThisFrame_ = false;
}

void GestureRecognizer::Reset() {
    fingers_.clear();
    pairActive_ = false;
    pairA_ = pairB_ = -1;
    virtualActive_ = false;
    transformActive_ = false;
    pending_ = 0;
    changed_ = false;
    sentThisFrame_ = false;
}

}  // namespace wh
