#pragma once
// The game started in-process as `wordhook --headless` starts it: over the shipped content
// (WORDHOOK_CONTENT of the program), its modules registered and the runtime started, its data
// in a folder of its own that goes with it. The modules are statics, so one per process.
#include "app/GameModules.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace whbench {

struct HeadlessGame {
    std::filesystem::path dataDir;
    std::unique_ptr<wh::Runtime> rt;

    /// `name` tells the data folder apart; `beforeStart` adds what the benchmark registers
    /// before the runtime starts.
    explicit HeadlessGame(const std::string& name,
                          const std::function<void(wh::Runtime&)>& beforeStart = {}) {
        dataDir = std::filesystem::temp_directory_path() /
                  ("wordhook-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        wh::RuntimeConfig cfg;
        cfg.headless = true;
        cfg.contentDir = WORDHOOK_CONTENT;
        cfg.dataDir = dataDir.string();
        rt = std::make_unique<wh::Runtime>(cfg);
        wordhook::Options o;
        o.headless = true;
        if (wordhook::GameModules::Register(*rt, o) != 0) std::abort();
        if (beforeStart) beforeStart(*rt);
        rt->Start();
    }
    /// The runtime and the outside services ended, the store flushed, the folder removed.
    ~HeadlessGame() {
        rt->Shutdown();
        rt.reset();
        wordhook::GameModules::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Runs driver commands, one JSON line each, through the game's driver; the printed lines
    /// are dropped.
    void Drive(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        wh::Driver::Run(in, out);
    }
};

}  // namespace whbench
