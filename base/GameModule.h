#pragma once
// How a game folder joins the app: every folder offers the same pair, its content types and
// checks, and its part of the runtime (scenes, templates, resources, state sections). The
// app lists the modules in order (app/GameModules.cpp).
namespace wh {
class Runtime;
}

namespace wordhook {

struct GameModule {
    const char* name;
    /// Teaches the content check and the loaders this folder's content; runs for every start
    /// and every `wordhook content check`. May be null.
    void (*RegisterContent)();
    /// Registers the folder with a runtime whose content passed the check; non-zero (after
    /// error lines) stops start-up. May be null.
    int (*Register)(wh::Runtime& rt);
};

}  // namespace wordhook
