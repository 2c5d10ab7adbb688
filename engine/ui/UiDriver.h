#pragma once
// The driver's view of the UI: the "ui" state section and the "tap" command.
//
// state.ui: every active, visible element with a name (a graphic or a button whose fading
// groups leave it some alpha and whose rectangle touches the screen), in draw order:
// {"name", "path", "rect":[x,y,w,h] (screen reference pixels), "text" (labels),
// "interactable" (buttons)}.
// tap {"target": NAME or PATH}: the one active element whose name is NAME or whose path ends
// with PATH; pointer down at its centre through the real raycast and routing, one frame,
// up, one frame. Errors: no match, several matches, centre off-screen, centre covered by an
// element outside the target ("occluded by PATH"), nothing catching input there.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wh {

class Object;

class UiDriver {
  public:
    /// Registers the state section and the command with the driver.
    static void Register();
    /// The "ui" state section.
    static nlohmann::json State();
    /// Active UI elements matching a name or '/'-path suffix.
    static std::vector<Object*> Find(const std::string& target);
    /// Taps the target as the driver's command does; throws DriverError on the error rules.
    static void Tap(const std::string& target);
};

}  // namespace wh
