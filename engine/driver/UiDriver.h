#pragma once
// The driver's view of the UI: the "ui" state section and the "tap" command.
//
// state.ui: every active, visible element with a name (a graphic or a button whose fading
// groups leave it some alpha and whose rectangle touches the screen), in draw order:
// {"name", "path", "rect":[x,y,w,h] (screen reference pixels), "text" (labels),
// "interactable" (buttons)}.
// tap {"target": NAME or PATH}: the one active element named NAME, or matching PATH: in
// "a/b", b is any descendant of an element named a (layout containers in between do not
// matter), and "a/b/c" chains likewise. Pointer down at its centre through the real raycast
// and routing, one frame, up, one frame. Errors: an empty name in the path, no match, several
// matches (their paths listed), centre off-screen, centre covered by an element outside the
// target ("occluded by PATH"), nothing catching input there.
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
    /// Active UI elements matching a name or a '/'-path (see above), in draw order.
    static std::vector<Object*> Find(const std::string& target);
    /// Taps the target as the driver's command does; throws DriverError on the error rules.
    static void Tap(const std::string& target);
};

}  // namespace wh
