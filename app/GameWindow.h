#pragma once
// The game in a window: its events feed the input layer, its links open in the browser, and
// the renderer draws into it.
namespace wh {
class Window;
}

namespace wordhook::GameWindow {

/// Lets the game listen to the window (input, renderer); false (after a message) stops
/// start-up. After the modules have registered.
bool Attach(wh::Window& window);
/// Draws a window frame; false when nothing drew (the window then clears).
bool DrawFrame(wh::Window& window);

}  // namespace wordhook::GameWindow
