#pragma once
// What differs between the desktop and the browser inside this layer; the build links one
// of DesktopPlatform.cpp and WebPlatform.cpp. Only engine/platform includes this file.
#include <functional>

namespace wh::platform {

/// Asks SDL for the GL context of this platform (before the window is created): OpenGL 3.3
/// core on the desktop, OpenGL ES 3.0 (WebGL2) in the browser.
void RequestGlContext();
/// True when the display paces the frame loop itself (the browser's animation frames).
bool DisplayPacesFrames();
/// Calls fn(visible) when the page is hidden or shown (a browser tab); never on the desktop,
/// whose window events say it. fn lives for the run.
void WatchPageVisibility(std::function<void(bool visible)> fn);

}  // namespace wh::platform
