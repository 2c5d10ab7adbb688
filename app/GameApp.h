#pragma once
// Runs the game: resolves folders, builds the runtime, registers every module, then runs
// the window loop, the headless driver or a screenshot.
#include "app/CommandLine.h"

#include <string>

namespace wordhook {

/// Resolves the data folder (flag, $XDG_DATA_HOME/wordhook, ~/.local/share/wordhook),
/// creates it and checks that it is writable; empty and `error` set when it is not.
std::string ResolveDataDir(const Options& o, std::string& error);
/// The content folder: the flag, else the installed one next to the binary, else the source one.
std::string ResolveContentDir(const Options& o);
/// Runs the game or a subcommand; returns the process exit code.
int RunApp(const Options& o);

}  // namespace wordhook
