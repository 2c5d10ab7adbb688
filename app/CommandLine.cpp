/*
 * Turns the argument list into an Options value, or into an error message and nullopt at the first
 * bad argument. One pass takes global flags wherever they stand and leaves the other words, in
 * order, as the subcommand. The rules that tie --frames to --screenshot wait until the pass is
 * over, so the order of the two does not matter. What --headless needs, and a subcommand's own
 * arguments, are not checked here.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace wordhook {
namespace {
// The whole string must be a number: "12x", "" and "+5" fail, and so does a value too large for
// long long. A minus sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// ParseCommandLine does not read this text, so a new flag needs an entry in both. The raw string
// ends at the first closing parenthesis followed by a double quote, a pair the text must not
// contain.
std::string UsageText() {
    return R"(Usage: wordhook [options] [subcommand]

Plays Wordhook in a window, or headless for scripts and tests.

Options:
  --data-dir DIR        where preferences and analytics live
                        (default: $XDG_DATA_HOME/wordhook, else ~/.local/share/wordhook)
  --content DIR         content folder (default: the installed or source content/)
  --headless            no window; needs --script or --screenshot
  --script FILE         drive the game with JSON Lines commands (- for standard input)
  --seed N              fix every random draw
  --screenshot FILE     step --frames N frames and render the last one to a PNG
  --frames N            frames to step before the screenshot
  --size WxH            screenshot size in pixels (default 540x960)
  --render gl           headless runs render every frame (for the driver's screenshot)
  --debug               developer aids: a hook-structure switch in the play scene
                        (remembered under DEBUG_HOOK_TYPE) and the menu's debug buttons
  --help                show this text
  --version             show the version

Subcommands:
  prefs dump|get KEY|set-int KEY N|set-string KEY TEXT|delete KEY
  content check [--solutions]   (--solutions: every stage's solution replays to a clear)
  analytics export
  analytics report [--out DIR] [FILE...]
                        where players stop: a page with plots, CSVs, a summary
  solve --stage ID|--all [--jobs J] [--budget N] [--samples M] [--out DIR] [--report DIR]
                        find a solution script for stages, and their difficulty
)";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Moves i onto the value so the loop skips it. The value is not inspected: in "--script
    // --headless" the second word becomes the file name.
    auto need = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--data-dir" || a == "--content" || a == "--script" ||
                   a == "--screenshot" || a == "--render" || a == "--seed" || a == "--frames" ||
                   a == "--size") {
            if (!(v = need(i, a))) return std::nullopt;
            long long n = 0;
            if (a == "--data-dir") {
                o.dataDir = *v;
            } else if (a == "--content") {
                o.contentDir = *v;
            } else if (a == "--script") {
                o.script = *v;
            } else if (a == "--screenshot") {
                o.screenshot = *v;
            } else if (a == "--render") {
                if (*v != "gl") {
                    error = "--render takes \"gl\"";
                    return std::nullopt;
                }
                o.render = *v;
            } else if (a == "--seed") {
                if (!ParseInt(*v, n) || n < 0) {
                    error = "--seed takes a whole number of 0 or more";
                    return std::nullopt;
                }
                o.seed = uint64_t(n);
            } else if (a == "--frames") {
                if (!ParseInt(*v, n) || n < 1 || n > 1000000) {
                    error = "--frames takes a whole number from 1 to 1000000";
                    return std::nullopt;
                }
                o.frames = int(n);
            } else {
                long long w = 0, h = 0;
                size_t x = v->find('x');
                // "540x960" splits at position 3 into 540 and 960; "540x960x2" fails because
                // "960x2" is not a whole number.
                if (x == std::string::npos || !ParseInt(v->substr(0, x), w) ||
                    !ParseInt(v->substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
                    error = "--size takes WxH, each from 16 to 8192, e.g. 540x960";
                    return std::nullopt;
                }
                o.width = int(w);
                o.height = int(h);
            }
        } else if (a.size() > 1 && a[0] == '-' && o.subcommand.empty()) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            // Unknown dashed words also land here once a subcommand has begun, so "prefs set-int
            // COIN -5" keeps its -5 and "solve --all" keeps its flag. A lone "-" counts as a plain
            // word even at the start.
            o.subcommand.push_back(a);
        }
    }
    // Zero can only mean that --frames was absent, since the loop refuses it as a value; a
    // screenshot alone then steps one frame.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
    if (o.frames && o.screenshot.empty()) {
        error = "--frames goes with --screenshot";
        return std::nullopt;
    }
    return o;
}

}  // namespace wordhook
