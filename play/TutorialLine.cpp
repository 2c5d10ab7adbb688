/*
 * Builds the guide line's points once per Show and hands the same points to the line renderer and
 * to the finger's looping tween, so the finger follows the drawn line. Update only shifts the
 * texture.
 */
#include "play/TutorialLine.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderComponents.h"

#include <cmath>
#include <vector>

namespace wordhook {
namespace {

constexpr const char* MAIN_TEX = "_MainTex";
constexpr wh::Vec3 WORLD_UP{0, 1, 0};

wh::Vec3 Lerp(wh::Vec3 a, wh::Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

float TutorialLine::EaseInOutSin(float x) {
    return -(std::cos(wh::PI * x) - 1) / 2;
}

void TutorialLine::Awake() {
    // Leaves the line empty until Show supplies points.
    if (lineRenderer) lineRenderer->SetPositions({});
}

void TutorialLine::Update() {
    if (!lineRenderer) return;
    wh::Material& m = lineRenderer->GetMaterial();
    float dt = float(wh::Runtime::Get().DeltaTime());
    wh::Vec2 offset = m.GetTextureOffset(MAIN_TEX);
    m.SetTextureOffset(MAIN_TEX, {offset.x + scrollSpeed * dt, offset.y});
}

void TutorialLine::OnDestroy() {
    // The finger's loop never ends by itself, so it is stopped with the component.
    fingerTween_.Kill();
}

void TutorialLine::Show(wh::Vec3 start, wh::Vec3 upFrom, wh::Vec3 end) {
    upFrom.y = start.y;  // the sideways leg keeps the start's height
    wh::Vec3 corner{upFrom.x, end.y, start.z};
    std::vector<wh::Vec3> points{start};
    if (upFrom.x != start.x) points.push_back(upFrom);
    points.push_back(corner);
    // Half the arc's width serves as its height. For a corner and an end 4 apart, the middle step
    // (t = 0.5) lies halfway across and is lifted by 2.
    float h = (end - corner).Length() / 2;
    // Runs from 1 to segments - 1 because the corner and the end are pushed separately and so stay
    // exact.
    for (int i = 1; i < segments; ++i) {
        float t = float(i) / float(segments);
        wh::Vec3 p = Lerp(corner, end, EaseInOutSin(t));
        points.push_back(p + WORLD_UP * (h * std::sin(wh::PI * t)));
    }
    points.push_back(end);
    if (lineRenderer) lineRenderer->SetPositions(points);
    if (wh::Object* finger = fingerObject.Get()) {
        finger->SetWorldPosition(start);
        // The earlier endless loop has to stop first, or two tweens would move the same finger.
        fingerTween_.Kill();
        // The path starts at the finger's place (start), so it runs through the rest.
        std::vector<wh::Vec3> path(points.begin() + 1, points.end());
        fingerTween_ = wh::Tween::Path([finger] { return finger->WorldPosition(); },
                                       [finger](wh::Vec3 p) { finger->SetWorldPosition(p); }, path,
                                       fingerMoveTime)
                           .SetLoops(-1, wh::LoopType::Restart)
                           .SetTarget(finger);
    }
    if (wh::Object* marker = endPointObject.Get()) marker->SetWorldPosition(end);
    if (wh::Object* marker = centerObject.Get())
        marker->SetWorldPosition(Lerp(upFrom, corner, 0.5f));
}

}  // namespace wordhook
