#pragma once
// Tweens of UI elements, each tied to its element (safe mode). Use SetRelative on the
// returned tween for "by" moves.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace wh {

class CanvasGroup;
class Graphic;
class RectTransform;

/// Anchored position to `end` (pixels), no pixel snapping.
Tween TweenAnchoredPosition(RectTransform* rt, Vec2 end, float duration);
/// Anchored x only.
Tween TweenAnchoredPosX(RectTransform* rt, float end, float duration);
/// Anchored y only.
Tween TweenAnchoredPosY(RectTransform* rt, float end, float duration);
/// Graphic colour to `end`.
Tween TweenColor(Graphic* g, Color end, float duration);
/// Graphic colour alpha to `end` (red, green, blue stay).
Tween TweenFade(Graphic* g, float end, float duration);
/// Fading-group alpha to `end`.
Tween TweenFade(CanvasGroup* group, float end, float duration);

}  // namespace wh
