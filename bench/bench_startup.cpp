// Start-up to the first frame, measured from outside the real game binary: the clock starts
// before the process is spawned and stops when the first frame's answer arrives (a `state`
// line after one stepped frame) or, for a screenshot run, when the process has written its
// PNG and exited. Every case reports the median of ten launches, and the repetitions of all
// cases run interleaved in random order, so a busy moment of the machine falls on all alike.
//
// Cases: headless with the null renderer; headless drawing with offscreen GL (warm art
// cache); both again to the play scene's first interactive frame (stage 4 by the driver's
// "play" command after the logo's first frame, until a state shows the "play" section); the same
// with a cold art cache (an empty user cache and a --content copy, so the build's cache does not
// apply, on four cores); the screenshot run (`--screenshot x.png --frames 1`); and the
// yardstick, gl_first_frame (bench/reference): the least SDL2 + OpenGL 3.3 program that opens
// an offscreen context and draws one frame. The headlines give the game's first frames as
// ratios to it, and how many shared libraries a headless run has mapped at its first answer.
#include "bench/support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    std::string program;  // empty: the game
    std::vector<std::string> args;
    std::vector<std::string> env;  // "K=V", added to this process's environment
    std::string input;             // written to standard input, which then closes
    std::string until;             // the line that stops the clock holds this (any line: empty)
    int cpus = 0;                  // > 0: pinned to the first `cpus` allowed processors
};

fs::path Scratch() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("wh-bench-startup-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void PinToFirstCpus(int cpus) {
    cpu_set_t allowed, pinned;
    CPU_ZERO(&pinned);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cpus; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &pinned);
            ++taken;
        }
    sched_setaffinity(0, sizeof pinned, &pinned);
}

// Starts the game with a pipe on standard input and output; returns its pid.
pid_t Spawn(const Launch& l, int& inFd, int& outFd) {
    int in[2], out[2];
    if (pipe(in) || pipe(out)) throw std::runtime_error("pipe failed");
    // WORDHOOK_BENCH_BINARY measures another build of the game (a before/after comparison).
    const char* other = std::getenv("WORDHOOK_BENCH_BINARY");
    std::string game = other && *other ? other : WORDHOOK_GAME_BINARY;
    std::vector<std::string> args = {l.program.empty() ? game : l.program};
    args.insert(args.end(), l.args.begin(), l.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        for (int fd : {in[0], in[1], out[0], out[1], devNull}) close(fd);
        for (auto& kv : l.env) putenv(const_cast<char*>(kv.c_str()));
        if (l.cpus > 0) PinToFirstCpus(l.cpus);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    inFd = in[1];
    outFd = out[0];
    return pid;
}

// How many shared objects process `pid` maps (distinct files named *.so*).
int MappedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);)
        if (size_t slash = line.find('/'); slash != std::string::npos)
            if (line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
    return int(files.size());
}

// Seconds from before the spawn to the first line on standard output that holds `l.until`
// (or to the exit when `untilExit`); the process is always run to its end. `libraries`, when
// given, gets the number of shared objects it mapped when that line came (after the clock).
double TimeLaunch(const Launch& l, bool untilExit, int* libraries = nullptr) {
    auto start = Clock::now();
    int in = -1, out = -1;
    pid_t pid = Spawn(l, in, out);
    if (!l.input.empty() && write(in, l.input.data(), l.input.size()) < 0) {
        // A game that closed early shows as a missing line below.
    }
    double seconds = -1;
    std::string seen;
    size_t lineStart = 0;
    char buf[65536];
    for (;;) {
        ssize_t k = read(out, buf, sizeof buf);
        if (k <= 0) break;
        seen.append(buf, size_t(k));
        for (size_t end;
             !untilExit && seconds < 0 && (end = seen.find('\n', lineStart)) != std::string::npos;
             lineStart = end + 1) {
            if (seen.substr(lineStart, end - lineStart).find(l.until) == std::string::npos)
                continue;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (libraries) *libraries = MappedLibraries(pid);
            close(in);  // end of the script: the game closes as on quit
            in = -1;
        }
    }
    if (in >= 0) close(in);
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (untilExit) seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || seconds < 0)
        throw std::runtime_error("the game failed: exit status " + std::to_string(status));
    return seconds;
}

const char* FIRST_FRAME = "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"state\"}\n";

// Past the start-up scene's first frame, straight into stage 4, then a frame and a state at a
// time until the state shows the play scene (its "play" section, there once the scene's
// controller has set the stage up).
std::string FirstPlayFrame() {
    std::string script = "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"play\",\"stage\":4}\n";
    for (int i = 0; i < 10; ++i) script += FIRST_FRAME;
    return script;
}
const char* PLAY_SECTION = "\"play\":{";

std::string Env(const char* key, const fs::path& value) {
    return std::string(key) + "=" + value.string();
}

Launch Headless(bool gl, const fs::path& cache) {
    Launch l;
    l.args = {"--headless", "--script", "-"};
    if (gl) l.args.insert(l.args.end(), {"--render", "gl"});
    l.env = {Env("XDG_CACHE_HOME", cache), Env("XDG_DATA_HOME", Scratch() / "data"),
             "SDL_VIDEODRIVER=offscreen"};
    l.input = FIRST_FRAME;
    return l;
}

// One launch per iteration, timed by hand; `prepare` runs before each, untimed. The first
// launch of a case warms the page cache and fills the user's caches, untimed.
template <class Prepare>
void Measure(benchmark::State& state, const Launch& l, bool untilExit, Prepare prepare,
             int* libraries = nullptr) {
    static std::set<std::string> warmed;  // by what is launched
    std::string what = l.program;
    for (auto& a : l.args) what += " " + a;
    for (auto& e : l.env) what += " " + e;
    what += l.input;
    try {
        if (warmed.insert(what).second) {
            prepare();
            TimeLaunch(l, untilExit);
        }
        for (auto _ : state) {
            prepare();
            state.SetIterationTime(TimeLaunch(l, untilExit, libraries));
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

int g_headlessLibraries = -1;  // shared objects a headless run maps at its first answer

void BM_HeadlessFirstFrame(benchmark::State& state) {
    int libraries = -1;
    Measure(
        state, Headless(false, Scratch() / "warm"), false, [] {}, &libraries);
    if (libraries < 0) return;
    g_headlessLibraries = libraries;
    state.counters["mapped_libraries"] = libraries;
}

// The yardstick: a minimal SDL2 + OpenGL 3.3 program's one offscreen frame.
void BM_ReferenceGlFirstFrame(benchmark::State& state) {
    Launch l;
    l.program = WORDHOOK_REFERENCE_BINARY;
    l.env = {"SDL_VIDEODRIVER=offscreen", Env("XDG_CACHE_HOME", Scratch() / "warm")};
    Measure(state, l, false, [] {});
}

void BM_OffscreenGlFirstFrame(benchmark::State& state) {
    Measure(state, Headless(true, Scratch() / "warm"), false, [] {});
}

// The play scene's first interactive frame, entered by the driver's "play" command right
// after the logo scene's first frame (the route a player takes waits 2.1 s on the logo first).
Launch FirstPlay(bool gl) {
    Launch l = Headless(gl, Scratch() / "warm");
    l.input = FirstPlayFrame();
    l.until = PLAY_SECTION;
    return l;
}

void BM_HeadlessFirstPlayFrame(benchmark::State& state) {
    Measure(state, FirstPlay(false), false, [] {});
}

void BM_OffscreenGlFirstPlayFrame(benchmark::State& state) {
    Measure(state, FirstPlay(true), false, [] {});
}

void BM_ScreenshotOneFrame(benchmark::State& state) {
    Launch l = Headless(false, Scratch() / "warm");
    l.args = {"--screenshot", (Scratch() / "shot.png").string(), "--frames", "1"};
    l.input.clear();
    Measure(state, l, true, [] {});
}

// A copy of the shipped content whose SVGs end in a comment (the same pictures, other
// bytes: the build's cache does not hold them) and an empty user cache: every SVG of the
// copy is rasterised at start-up, on four processors.
void BM_ColdArtCacheFirstFrame(benchmark::State& state) {
    fs::path content = Scratch() / "content", cache = Scratch() / "cold";
    fs::remove_all(content);
    fs::copy(WORDHOOK_CONTENT, content, fs::copy_options::recursive);
    for (auto& e : fs::recursive_directory_iterator(content))
        if (e.path().extension() == ".svg")
            std::ofstream(e.path(), std::ios::app) << "\n<!-- a copy -->\n";
    Launch l = Headless(true, cache);
    l.args.insert(l.args.end(), {"--content", content.string()});
    l.cpus = 4;
    Measure(state, l, false, [&] { fs::remove_all(cache); });
}

#define STARTUP_CASE(fn)             \
    BENCHMARK(fn)                    \
        ->UseManualTime()            \
        ->Iterations(1)              \
        ->Repetitions(10)            \
        ->ReportAggregatesOnly(true) \
        ->Unit(benchmark::kMillisecond)

STARTUP_CASE(BM_ReferenceGlFirstFrame);
STARTUP_CASE(BM_HeadlessFirstFrame);
STARTUP_CASE(BM_OffscreenGlFirstFrame);
STARTUP_CASE(BM_HeadlessFirstPlayFrame);
STARTUP_CASE(BM_OffscreenGlFirstPlayFrame);
STARTUP_CASE(BM_ScreenshotOneFrame);
STARTUP_CASE(BM_ColdArtCacheFirstFrame);

// Keeps every case's median for the headline lines `make bench` shows.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medians;  // milliseconds, by function name
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate &&
                r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

const std::pair<const char*, const char*> HEADLINES[] = {
    {"BM_ReferenceGlFirstFrame", "process start to first frame, minimal SDL2 + GL 3.3 program"},
    {"BM_HeadlessFirstFrame", "process start to first frame, headless"},
    {"BM_OffscreenGlFirstFrame", "process start to first frame, --render gl"},
    {"BM_HeadlessFirstPlayFrame", "process start to first GameScene frame (stage 4), headless"},
    {"BM_OffscreenGlFirstPlayFrame",
     "process start to first GameScene frame (stage 4), --render gl"},
};

// The game's first frames against the yardstick, with the goal each must meet.
const struct {
    const char* name;
    const char* what;
    double goal;
} RATIOS[] = {
    {"BM_OffscreenGlFirstFrame", "first frame --render gl / minimal GL program (goal <= 1.6)", 1.6},
    {"BM_HeadlessFirstFrame", "first frame headless / minimal GL program (goal <= 0.3)", 0.3},
};

}  // namespace

int main(int argc, char** argv) {
    whbench::InitializeInterleaved(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& m = reporter.medians;
    for (auto& [name, what] : HEADLINES)
        if (auto it = m.find(name); it != m.end())
            std::printf("headline: %s, median ms = %.1f\n", what, it->second);
    auto ref = m.find("BM_ReferenceGlFirstFrame");
    for (auto& r : RATIOS)
        if (auto it = m.find(r.name); it != m.end() && ref != m.end() && ref->second > 0) {
            double ratio = it->second / ref->second;
            std::printf("headline: %s = %.2f (%s)\n", r.what, ratio,
                        ratio <= r.goal ? "met" : "NOT MET");
        }
    if (g_headlessLibraries >= 0)
        std::printf("headline: shared libraries a headless run maps (goal <= 40) = %d\n",
                    g_headlessLibraries);
    fs::remove_all(Scratch());
    return 0;
}
