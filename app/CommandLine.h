#pragma once
// The executable's flags and subcommands. Global flags may stand before or after a
// subcommand: `wordhook --data-dir D prefs dump` and `wordhook prefs dump --data-dir D`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wordhook {

struct Options {
    std::string dataDir;     ///< empty: $XDG_DATA_HOME/wordhook, else ~/.local/share/wordhook
    std::string contentDir;  ///< empty: the installed or source content/
    bool headless = false;
    std::string script;  ///< file, or "-" for standard input
    std::optional<uint64_t> seed;
    std::string screenshot;     ///< PNG path
    int frames = 0;             ///< frames to step before the screenshot
    int width = 0, height = 0;  ///< screenshot size; 0: the default window size
    std::string render;         ///< "gl": render every headless frame
    bool debug = false;  ///< developer aids: the play scene's hook switch, the menu's debug buttons
    bool help = false, version = false;
    std::vector<std::string> subcommand;  ///< e.g. {"prefs","get","COIN"}
};

/// Parses argv; on bad input returns nullopt and sets `error` to a message for the user.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
/// The --help text.
std::string UsageText();

}  // namespace wordhook
