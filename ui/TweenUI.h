#pragma once
// An authored animation on a UI element or a scene object: steps (move up/down, sideways,
// turn, scale, wait, fade) played one after the other as one sequence, optionally looping,
// on scaled or real time. Built once when the component is created.
//
// The sequence is kept after it ends: Play on a finished sequence restarts it (showing a
// fading group plays its animations again every time).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace wh {
class RectTransform;
}

namespace wordhook {

enum class TweenType : int {
    MoveVertical = 0,
    MoveHorizontal = 1,
    Rotate = 2,
    Scale = 3,
    Wait = 4,
    Fade = 5
};

class TweenUI : public wh::Component {
  public:
    class TweenParam {
      public:
        TweenType tweenType = TweenType::MoveVertical;
        float value = 0;     ///< distance, degrees, scale factor or alpha
        float duration = 0;  ///< seconds
        wh::Ease ease = wh::Ease::Unset;
    };

    bool autoPlay = true;
    bool loop = false;
    bool isRealtime = false;
    std::vector<TweenParam> tweenParams;
    wh::Sequence sequence;
    wh::RectTransform* uiRect = nullptr;
    wh::Vec3 defaultPosition{};
    wh::Vec3 defaultScale{1, 1, 1};
    wh::Quat defaultRotate{};
    wh::Color defaultColor = wh::Color::White();
    bool isPlay = false;

    /// Sets isPlay, plays (starts, resumes, or restarts a finished run), then captures defaults.
    void Play();
    /// After a Play: pauses where it is and puts the object back to the captured defaults.
    void Pause();
    /// Captures position, scale, rotation and (UI) graphic colour as the defaults.
    void SetDefaultParam();
    /// Appends one step to the sequence (unknown types are skipped with a warning).
    void AppendTween(const TweenParam& p);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace wordhook
