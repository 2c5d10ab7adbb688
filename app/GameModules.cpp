#include "app/GameModules.h"

#include <cstdio>

#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"

namespace wordhook {
namespace GameModules {

int Register(wh::Runtime& rt, const Options& /*o*/) {
    wh::PhysicsWorld::Install();  // steps in the runtime's fixed steps from now on
    RegisterScenes(rt);
    return 0;
}

int RunSubcommand(const Options& o, const wh::RuntimeConfig& /*cfg*/) {
    std::fprintf(stderr, "wordhook: unknown subcommand \"%s\" (see --help)\n", o.subcommand[0].c_str());
    return 1;
}

int Screenshot(wh::Runtime& rt, const Options& o) {
    wh::Driver::StepFrames(o.frames);
    (void)rt;
    std::fprintf(stderr, "wordhook: screenshots need the renderer, which this build lacks\n");
    return 1;
}

void AttachWindow(wh::Window& /*window*/) {}

bool DrawWindowFrame(wh::Window& /*window*/) { return false; }

}  // namespace GameModules
}  // namespace wordhook
