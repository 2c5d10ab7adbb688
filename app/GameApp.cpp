#include "app/GameApp.h"

#include "app/GameModules.h"
#include "app/GameWindow.h"
#include "app/RenderSetup.h"
#include "app/Subcommands.h"
#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlClear.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

#ifndef WORDHOOK_VERSION
#define WORDHOOK_VERSION "0.0.0"
#endif
#ifndef WORDHOOK_SOURCE_CONTENT
#define WORDHOOK_SOURCE_CONTENT "content"
#endif
#ifndef WORDHOOK_INSTALL_BINDIR
#define WORDHOOK_INSTALL_BINDIR "bin"
#endif
#ifndef WORDHOOK_INSTALL_DATADIR
#define WORDHOOK_INSTALL_DATADIR "share"
#endif

namespace fs = std::filesystem;

namespace wordhook {
namespace {
volatile std::sig_atomic_t g_stop = 0;
int g_devNull = -1;

// Without SA_RESTART a blocking read of the script returns, so the game closes normally. A
// signal that lands while a command runs would be lost before the next read blocks, so
// standard input is also switched to /dev/null (dup2 is async-signal-safe): the next read
// ends the script, and the quit hooks flush as on any normal close.
void OnSignal(int) {
    g_stop = 1;
    if (g_devNull >= 0) dup2(g_devNull, STDIN_FILENO);
}

void InstallSignals() {
    g_devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int RunWindow(wh::Runtime& rt) {
    std::string error;
    auto window = wh::Window::Open(wh::WindowDef{}, error);
    if (!window) {
        std::fprintf(stderr,
                     "wordhook: %s\nNo window can be opened here; run headless instead:\n"
                     "  wordhook --headless --script FILE   or   wordhook --screenshot shot.png "
                     "--frames 2\n",
                     error.c_str());
        return 1;
    }
    window->SetFocusHandler([&rt](bool f) { rt.SetFocus(f); });
    window->SetHideHandler(&GameModules::SaveEverything);
    if (!GameWindow::Attach(*window)) return 1;
    window->FrameSeconds();
    // In the browser this never returns: the page's animation frames call the lambda, and
    // the window and the runtime stay alive as long as the page.
    wh::RunFrameLoop([&rt, win = window.get()] {
        if (g_stop || rt.QuitRequested() || !win->Poll()) return false;
        rt.Frame(win->FrameSeconds());
        if (!GameWindow::DrawFrame(*win)) {
            int w = 0, h = 0;
            win->DrawableSize(w, h);
            wh::gl::ClearFrame({0.12f, 0.14f, 0.2f, 1}, w, h);
        }
        win->Swap();
        win->Pace(rt.TargetFrameRate());
        return true;
    });
    return 0;
}

// Opened before the game starts, so a script that cannot be read stops the run at once. A
// folder opens as a stream and reads as nothing, which would run no command and exit 0.
bool OpenScript(const std::string& path, std::ifstream& in, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = "cannot read the script " + path + ": it is a folder, not a file";
        return false;
    }
    errno = 0;
    in.open(path);
    if (in) return true;
    error =
        "cannot read the script " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
}

int RunScript(std::istream& in) {
    // A script file is not read through standard input: stop stepping and quit at the next line.
    wh::Driver::AddFrameListener([] {
        if (g_stop) wh::Runtime::Get().RequestQuit();
    });
    return wh::Driver::Run(in, std::cout);
}

// Another game, or a prefs change, holds the data folder: the player hears why the game does
// not open, in a box when it was started from a desktop and on standard error in any case.
int RefuseDataFolder(const wh::DataFolderLock& lock, const std::string& dir, bool window) {
    std::string line = "the data folder " + dir;
    std::string text = "The data folder\n" + dir + "\n";
    if (lock.Busy()) {
        line += " is in use by another Wordhook; one game per data folder: close the other one";
        text += "is in use by another Wordhook.\n\nOne game per data folder: close the other one.";
    } else {
        line += " cannot be locked: " + lock.Problem();
        text += "cannot be locked:\n" + lock.Problem();
    }
    std::fprintf(stderr, "wordhook: %s\n", line.c_str());
    if (window) wh::ShowErrorBox("Wordhook", text);
    return 1;
}
}  // namespace

std::string ResolveDataDir(const Options& o, std::string& error) {
    fs::path dir;
    if (!o.dataDir.empty()) {
        dir = o.dataDir;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        dir = fs::path(x) / "wordhook";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        dir = fs::path(h) / ".local/share/wordhook";
    } else {
        error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        error = "cannot create the data folder " + dir.string() + ": " +
                (ec ? ec.message() : std::string("not a folder"));
        return {};
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "the data folder " + dir.string() + " is not writable";
        return {};
    }
    return dir.string();
}

namespace {
// A binary at PREFIX/<bindir>/wordhook has PREFIX as its prefix; any other place has none.
fs::path PrefixOf(const fs::path& exe) {
    fs::path dir = exe.parent_path();
    fs::path bindir = WORDHOOK_INSTALL_BINDIR;
    std::vector<fs::path> parts(bindir.begin(), bindir.end());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (dir.filename() != *it) return {};
        dir = dir.parent_path();
    }
    return dir;
}
}  // namespace

ShippedFiles ShippedFilesFor(const std::string& exe) {
    fs::path prefix = PrefixOf(fs::path(exe));
    if (!prefix.empty()) {
        fs::path share = prefix / WORDHOOK_INSTALL_DATADIR / "wordhook";
        std::error_code ec;
        if (fs::is_regular_file(share / INSTALL_MARKER, ec))
            return {true, (share / "content").string(), (share / "art-cache").string()};
    }
    return {false, WORDHOOK_SOURCE_CONTENT, wh::ArtCache::BuildCacheDir()};
}

ShippedFiles CurrentShippedFiles() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ShippedFilesFor(ec ? std::string() : exe.string());
}

std::string ResolveContentDir(const Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    return CurrentShippedFiles().contentDir;
}

int RunApp(const Options& o) {
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "wordhook " << WORDHOOK_VERSION << "\n";
        return 0;
    }
    std::string error;
    // The solver and the content check play only on folders of their own: the player's data
    // folder is not even made for them.
    bool ownFolders =
        !o.subcommand.empty() && (o.subcommand[0] == "solve" || o.subcommand[0] == "content");
    std::string dataDir = ownFolders ? std::string() : ResolveDataDir(o, error);
    if (dataDir.empty() && !ownFolders) {
        std::fprintf(stderr, "wordhook: %s\n", error.c_str());
        return 1;
    }
    wh::RuntimeConfig cfg;
    cfg.headless = o.headless || !o.screenshot.empty() || !o.subcommand.empty();
    cfg.dataDir = dataDir;
    cfg.contentDir = ResolveContentDir(o);
    cfg.artCacheDir = CurrentShippedFiles().artCacheDir;
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c)
        cfg.cacheDir = (fs::path(c) / "wordhook").string();
    else if (const char* h = std::getenv("HOME"); h && *h)
        cfg.cacheDir = (fs::path(h) / ".cache/wordhook").string();

    if (!o.subcommand.empty()) return RunSubcommand(o, cfg);

    if (o.headless && o.script.empty() && o.screenshot.empty()) {
        std::fprintf(stderr,
                     "wordhook: --headless needs --script FILE (or -) or --screenshot FILE\n");
        return 1;
    }
    // A script that cannot be read stops the run before anything else: the data folder is
    // not even locked for it.
    std::ifstream scriptFile;
    bool scripted = o.headless && o.screenshot.empty();
    if (scripted && o.script != "-" && !OpenScript(o.script, scriptFile, error)) {
        std::fprintf(stderr, "wordhook: %s\n", error.c_str());
        return 1;
    }
    // Before anything opens a store: a second game on this folder leaves without writing.
    wh::DataFolderLock folderLock(dataDir);
    if (!folderLock.Held()) return RefuseDataFolder(folderLock, dataDir, !cfg.headless);
    if (o.seed) wh::Random::Seed(*o.seed);
    InstallSignals();
    // On the heap: in the browser the frame loop outlives this function's stack frame (the
    // page's main loop starts by unwinding it), and the runtime must live on.
    auto runtime = std::make_unique<wh::Runtime>(cfg);
    wh::Runtime& rt = *runtime;
    // On every way out: the runtime's quit hooks and teardown, then the services and the
    // store (the last flush, before the folder's lock goes), while the runtime and the log
    // still exist. Nothing of the run is left for the static destructors at exit.
    struct EndRun {
        wh::Runtime& rt;
        ~EndRun() {
            rt.Shutdown();
            GameModules::Shutdown();
        }
    } endRun{rt};
    if (int rc = GameModules::Register(rt, o); rc != 0) return rc;
    rt.Start();
    int rc = 0;
    if (!o.screenshot.empty()) {
        rc = RenderSetup::Screenshot(rt, o);
    } else if (scripted) {
        rc = RunScript(o.script == "-" ? std::cin : scriptFile);
    } else {
        rc = RunWindow(rt);
    }
    return rc;
}

}  // namespace wordhook
