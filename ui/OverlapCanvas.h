#pragma once
// Three full-screen overlays above every scene, alive for the whole run: black, half-dark
// and clear (shows nothing, only catches input). Created from the "OverlapCanvas" template
// before the first scene loads; all three start hidden.
#include "base/SingletonComponent.h"

namespace wh {
class CanvasGroup;
class Runtime;
}  // namespace wh

namespace wordhook {

class OverlapCanvas : public SingletonComponent<OverlapCanvas> {
  public:
    static constexpr const char* TEMPLATE_NAME = "OverlapCanvas";

    wh::CanvasGroup* black = nullptr;
    wh::CanvasGroup* blackHalf = nullptr;
    wh::CanvasGroup* clear = nullptr;

    /// Registers the "OverlapCanvas" template and Initialize as a before-first-scene hook.
    static void Register(wh::Runtime& rt);
    /// Places a copy of the template in the running app, kept across every scene change.
    static void Initialize();
    /// Instant Show on one layer; the other two stay as they are.
    static void ShowBlack();
    static void ShowBlackHalf();
    static void ShowClear();
    /// Instant Hide on black, then blackHalf, then clear.
    static void HideAll();
};

}  // namespace wordhook
