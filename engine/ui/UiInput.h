#pragma once
// Connects the input layer's primary finger to the UI's pointer routing.
namespace wh {

class UiInput {
  public:
    /// Routes presses, moves and releases of the primary finger (or mouse) to the UI, and a
    /// cancel (focus loss) to UiEventSystem::CancelAll. Call once after Input::Attach.
    static void Connect();
};

}  // namespace wh
