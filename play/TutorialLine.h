#pragma once
// A guide line for a new player: from a start point straight up (or down) to the end point's
// height, then in an eased arc over to the end point; where going straight up would run into
// the structure, it first leads sideways at the start's height to where the way up is clear. The
// line's texture scrolls along it and a finger marker runs along it in an endless loop.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace wh {
class LineRenderer;
class Object;
}  // namespace wh

namespace wordhook {

class TutorialLine : public wh::Component {
  public:
    // Authored.
    wh::Handle<wh::LineRenderer> lineRenderer;
    int segments = 10;                      ///< arc steps
    float scrollSpeed = 1;                  ///< texture units per second along the line
    wh::Handle<wh::Object> fingerObject;    ///< optional marker that runs along the line
    float fingerMoveTime = 3;               ///< seconds for one run along the whole line
    wh::Handle<wh::Object> endPointObject;  ///< optional marker at the end point
    wh::Handle<wh::Object> centerObject;    ///< optional marker halfway up the first leg

    /// Builds and shows the line from `startPosition` to `endPosition` (world units); may be
    /// called again with other points, replacing the line and starting another finger loop.
    void Show(wh::Vec3 startPosition, wh::Vec3 endPosition) {
        Show(startPosition, startPosition, endPosition);
    }
    /// The same with a sideways leg first: from `startPosition` across to `upFrom` (at the
    /// start's height; `upFrom` == `startPosition` for none), then up and over to the end.
    void Show(wh::Vec3 startPosition, wh::Vec3 upFrom, wh::Vec3 endPosition);
    /// -(cos(pi x) - 1) / 2: 0 at 0, 0.5 at 0.5, 1 at 1.
    static float EaseInOutSin(float x);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    wh::Tween fingerTween_;
};

}  // namespace wordhook
