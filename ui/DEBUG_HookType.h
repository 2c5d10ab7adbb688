#pragma once
// A developer's switch between hook structures: a dropdown lists the structures by their
// objects' names, exactly one of them is active, and the choice is remembered under
// "DEBUG_HOOK_TYPE" (written at the store's next flush). A stored name that matches no
// structure starts on the first one and is overwritten with its name.
//
// The set-up runs when the scene starts, or earlier when a scene needs the choice applied
// before it collects its structures (SetUp runs once either way).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace wh {
class Dropdown;
class Object;
}  // namespace wh

namespace wordhook {

class DEBUG_HookType : public wh::Component {
  public:
    static constexpr const char* PREFS_KEY = "DEBUG_HOOK_TYPE";

    // ---- authored references ----
    wh::Handle<wh::Dropdown> dropdown;
    std::vector<wh::Handle<wh::Object>> hookObjects;  ///< the alternative structures
    /// Called after a choice the user made in the dropdown was applied (the play scene
    /// starts again on it); not for the choice applied at set-up.
    std::function<void(int)> onUserChoice;

    // ---- state ----
    std::vector<std::string> labels;  ///< the structures' names, in order

    /// Fills the dropdown, selects the stored choice (else the first) without a change
    /// notice, applies it, then listens for the user's choices. Runs once.
    void SetUp();
    /// Stores `labels[v]` under PREFS_KEY and makes `hookObjects[v]` the one active structure;
    /// an index out of range is logged and ignored.
    void ApplyChoice(int v);
    /// The index of the active choice (after SetUp), or -1.
    int Choice() const { return choice_; }

    void Start() override { SetUp(); }

  private:
    bool setUp_ = false;
    int choice_ = -1;
};

}  // namespace wordhook
