#pragma once
// The runtime configuration of a headless game over the source tree's content, started
// in-process: its data in the test's own XDG_DATA_HOME (CTest gives each test one).
#include "engine/core/Runtime.h"

#include <cstdlib>

namespace whtest {

inline wh::RuntimeConfig HeadlessConfig() {
    wh::RuntimeConfig cfg;
    cfg.headless = true;
    cfg.contentDir = WORDHOOK_SOURCE_DIR "/content";
    const char* data = std::getenv("XDG_DATA_HOME");
    cfg.dataDir = data ? data : "";
    return cfg;
}

}  // namespace whtest
