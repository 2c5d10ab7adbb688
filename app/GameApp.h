#pragma once
// Runs the game: resolves folders, builds the runtime, registers every module, then runs
// the window loop, the headless driver or a screenshot.
#include "app/CommandLine.h"

#include <string>

namespace wordhook {

/// Resolves the data folder (flag, $XDG_DATA_HOME/wordhook, ~/.local/share/wordhook),
/// creates it and checks that it is writable; empty and `error` set when it is not.
std::string ResolveDataDir(const Options& o, std::string& error);
/// Where the game's own files are. An installed binary, PREFIX/bin/wordhook, reads them from
/// PREFIX/share/wordhook, which `cmake --install` marks with the file INSTALL_MARKER; any
/// other binary (build/app/wordhook) reads the source content and the build's art cache,
/// whatever an install into the build folder may have left there.
struct ShippedFiles {
    bool installed = false;   ///< from an install prefix, not the source tree and build
    std::string contentDir;   ///< the shipped content/
    std::string artCacheDir;  ///< the rasterised shipped art (read-only)
};
/// Marks PREFIX/share/wordhook as an installed copy of the game's files.
inline constexpr const char* INSTALL_MARKER = "installed";
/// The shipped files of the binary at `exe` (an absolute path, symlinks resolved).
ShippedFiles ShippedFilesFor(const std::string& exe);
/// The shipped files of the running binary (/proc/self/exe).
ShippedFiles CurrentShippedFiles();
/// The content folder: the flag, else the running binary's shipped content.
std::string ResolveContentDir(const Options& o);
/// Runs the game or a subcommand; returns the process exit code.
int RunApp(const Options& o);

}  // namespace wordhook
