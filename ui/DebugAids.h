#pragma once
// Whether this run offers the developer's aids (the `--debug` flag): the hook-structure
// switch of the play scene and the menu's debug buttons. Off unless the command line asks.
namespace wordhook::DebugAids {

namespace detail {
inline bool enabled = false;
}

/// True in a developer run.
inline bool Enabled() {
    return detail::enabled;
}
/// Set once at start-up from the command line (tests set and reset it).
inline void SetEnabled(bool on) {
    detail::enabled = on;
}

}  // namespace wordhook::DebugAids
