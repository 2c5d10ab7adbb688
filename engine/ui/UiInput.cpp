/*
 * Passes pointer notices from Input on to UiEventSystem as they arrive, without using its queue.
 */
#include "engine/ui/UiInput.h"

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"

namespace wh {

void UiInput::Connect() {
    Input::AddPointerListener([](const PointerNotice& n) {
        switch (n.phase) {
            case PointerPhase::Down:
                UiEventSystem::PointerDown(n.pointerId, n.position);
                break;
            case PointerPhase::Move:
                UiEventSystem::PointerMove(n.pointerId, n.position);
                break;
            case PointerPhase::Up:
                // A cancelled up ends every pointer, not just n.pointerId, so other fingers still
                // down lose their presses without a click too.
                if (n.cancelled)
                    UiEventSystem::CancelAll();
                else
                    UiEventSystem::PointerUp(n.pointerId, n.position);
                break;
        }
    });
}

}  // namespace wh
