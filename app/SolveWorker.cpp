#include "app/SolveWorker.h"

#include "app/ChildProcesses.h"
#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "play/PlayField.h"
#include "play/SolverMoves.h"
#include "play/SolverTrial.h"
#include "play/SolverView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wordhook {
void to_json(nlohmann::json& j, const LetterCount& l) {
    j = {l.tries, l.hung};
}
void from_json(const nlohmann::json& j, LetterCount& l) {
    l = {j.at(0).get<int>(), j.at(1).get<int>()};
}
}  // namespace wordhook

namespace wordhook::SolveWorker {
namespace {
using json = nlohmann::json;
using namespace Solver;

// Candidates of one letter that are planned at most.
constexpr size_t MAX_CANDIDATES = 256;
// How a search picks its ways on: `scan` candidates are tried before the ones that hang are
// compared (more only until one hangs), and at most `keep` that hang wait at once. The stage
// is searched with the first; what the first leaves of the trials goes to the second, which
// goes on from the first that hang, as they come (each finds stages the other misses).
struct Strategy {
    size_t scan, keep;
};
constexpr Strategy STRATEGIES[] = {{12, 4}, {1, 3}};
// Random placements of one letter a run of the difficulty sample makes before it ends there.
constexpr int TRIES = 30;
Strategy g_strategy = STRATEGIES[0];  // the copies inherit it
// Two tries that leave the letter this close (units, degrees) are the same state: only the
// first is kept, so the ones kept are different ways on.
constexpr float SAME_PLACE = 0.12f;
constexpr float SAME_TURN = 12;
// The share of what is left of the trials a kept try may use before the next one gets its
// turn: a way that leads nowhere deep down cannot use up the stage's trials.
constexpr double SHARE = 0.7;

// ---------------------------------------------------------------- copies of the process
//
// Every copy talks to the one it was made from over two pipes: the answers up, the go-ahead
// down. A copy closes every pipe end its maker holds to other copies, so that an end of input
// means what it says; it dies with its maker.

struct Link {
    int down = -1;  // the maker's: write the go-ahead; the copy's: read it
    int up = -1;    // the maker's: read the answers; the copy's: write them
};

std::vector<int>& HeldEnds() {
    static std::vector<int> ends;
    return ends;
}

Link g_parent;  // this copy's link to the process it was made from

void CloseEnd(int& fd) {
    if (fd < 0) return;
    auto& held = HeldEnds();
    held.erase(std::remove(held.begin(), held.end(), fd), held.end());
    close(fd);
    fd = -1;
}

// A copy of this process: 0 in the copy, its pid in the maker (−1 when none could be made).
pid_t Copy(Link& link) {
    int down[2], up[2];
    if (pipe(down) != 0) return -1;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return -1;
    }
    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
        return -1;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(down[1]);
        close(up[0]);
        for (int fd : HeldEnds()) close(fd);
        HeldEnds() = {down[0], up[1]};
        g_parent = {down[0], up[1]};
        return 0;
    }
    close(down[0]);
    close(up[1]);
    link = {down[1], up[0]};
    HeldEnds().push_back(link.down);
    HeldEnds().push_back(link.up);
    return pid;
}

std::string ReadLine(int fd) {
    std::string line;
    char c;
    for (;;) {
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') return line;
        line += c;
    }
}

void Send(int fd, const json& j) {
    ChildProcesses::WriteAll(fd, j.dump() + "\n");
}

// Where a try left its letter: x, y and turn.
using Pose = std::array<float, 3>;

bool Same(const Pose& a, const Pose& b) {
    float turn = std::fabs(std::remainder(a[2] - b[2], 360.0f));
    return std::hypot(a[0] - b[0], a[1] - b[1]) < SAME_PLACE && turn < SAME_TURN;
}

struct Waiting {
    pid_t pid = -1;
    Link link;
    float pileTop = 0;
    Pose landed{};
    std::string script;
};

void End(Waiting& w) {
    CloseEnd(w.link.down);
    CloseEnd(w.link.up);
    if (w.pid > 0) {
        kill(w.pid, SIGKILL);
        ChildProcesses::Reap(w.pid);
    }
    w.pid = -1;
}

// ---------------------------------------------------------------- the search

struct Found {
    bool solved = false;
    int trials = 0;
    std::vector<std::string> scripts;
};

Found Explore(const std::vector<LetterShape>& letters, size_t depth, int budget);

// In the copy: one try, its answer, then (when it hangs and is not the last) the search on
// from here once the maker says so.
[[noreturn]] void TryInCopy(const std::vector<LetterShape>& letters, size_t depth,
                            const Gesture& g) {
    bool last = depth + 1 == letters.size();
    Outcome o = Play(g, depth + 1, last);
    Send(g_parent.up, {{"hangs", o.hangs},
                       {"pileTop", o.pileTop},
                       {"landed", {o.landed.x, o.landed.y, o.landedAngle}},
                       {"script", o.script}});
    if (!o.hangs || last) _exit(0);
    std::string go = ReadLine(g_parent.down);
    if (go.empty()) _exit(0);
    Found f = Explore(letters, depth + 1, json::parse(go).get<int>());
    Send(g_parent.up, {{"solved", f.solved}, {"trials", f.trials}, {"scripts", f.scripts}});
    _exit(0);
}

std::vector<Gesture> Gestures(const LetterShape& letter) {
    FieldView view = FieldView::Of(*PlayField::Live());
    ScreenView screen = ScreenView::Live();
    Planner plan(view, screen, letter);
    std::vector<Gesture> out;
    for (Placement p : Candidates(view, letter)) {
        if (auto g = plan.For(p)) out.push_back(*g);
        if (out.size() >= MAX_CANDIDATES) break;
    }
    return out;
}

// One try in a copy: the copy waiting (its state kept) when the letter hangs, else nothing.
std::optional<Waiting> TryOne(const std::vector<LetterShape>& letters, size_t depth,
                              const Gesture& g) {
    Waiting w;
    w.pid = Copy(w.link);
    if (w.pid == 0) TryInCopy(letters, depth, g);
    if (w.pid < 0) return std::nullopt;
    json answer = json::parse(ReadLine(w.link.up), nullptr, false);
    if (!answer.is_object() || !answer.value("hangs", false)) {
        End(w);
        return std::nullopt;
    }
    w.pileTop = answer.value("pileTop", 0.0f);
    w.script = answer.value("script", "");
    for (size_t k = 0; k < 3; ++k) w.landed[k] = answer["landed"][k].get<float>();
    return w;
}

// The search on from a waiting copy with `budget` trials; its trials are added to `f`, and
// on a clear its scripts after `w`'s own.
bool Descend(Waiting& w, int budget, Found& f) {
    Send(w.link.down, budget);
    json sub = json::parse(ReadLine(w.link.up), nullptr, false);
    if (!sub.is_object()) return false;
    f.trials += sub.value("trials", 0);
    if (!sub.value("solved", false)) return false;
    f.solved = true;
    f.scripts = {w.script};
    for (auto& s : sub["scripts"]) f.scripts.push_back(s.get<std::string>());
    return true;
}

Found Explore(const std::vector<LetterShape>& letters, size_t depth, int budget) {
    Found f;
    bool last = depth + 1 == letters.size();
    std::vector<Gesture> gestures = Gestures(letters[depth]);
    size_t next = 0;
    std::vector<Pose> kept;  // every state kept so far, to tell new ones from them
    while (next < gestures.size() && f.trials < budget && !f.solved) {
        // Tries a few, and more until one hangs (the last letter: until one clears) ...
        std::vector<Waiting> batch;
        for (size_t tried = 0;
             next < gestures.size() && f.trials < budget && batch.size() < g_strategy.keep &&
             (tried < g_strategy.scan || batch.empty());
             ++tried) {
            std::optional<Waiting> w = TryOne(letters, depth, gestures[next++]);
            ++f.trials;
            if (!w) continue;
            if (last) {
                End(*w);
                return {true, f.trials, {w->script}};
            }
            bool seen = false;
            for (const Pose& k : kept) seen = seen || Same(k, w->landed);
            if (seen) {
                End(*w);
                continue;
            }
            kept.push_back(w->landed);
            batch.push_back(std::move(*w));
        }
        // ... then on from each, lowest pile first, each with a share of what is left.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Waiting& a, const Waiting& b) { return a.pileTop < b.pileTop; });
        for (size_t i = 0; i < batch.size() && f.trials < budget && !f.solved; ++i) {
            bool lastChance = next >= gestures.size() && i + 1 == batch.size();
            int left = budget - f.trials;
            Descend(batch[i], lastChance ? left : std::max(1, int(left * SHARE)), f);
        }
        for (Waiting& w : batch) End(w);
    }
    return f;
}

// ---------------------------------------------------------------- the difficulty sample

// One placement in a copy: letter `depth` let go at the random placement of try `t` of run
// `run`; when it hangs the run goes on from here. Answers whether it hung and the counts of the
// letters after it.
Levels RunFrom(const std::vector<LetterShape>& letters, size_t depth, int stage, int run);

[[noreturn]] void PlaceInCopy(const std::vector<LetterShape>& letters, size_t depth, int stage,
                              int run, int t) {
    Draws draws(SampleSeed(stage, run, int(depth), t));
    RandomPlacement r = DrawPlacement(FieldView::Of(*PlayField::Live()), letters[depth], draws);
    bool hangs = PlaceAndSettle(letters[depth], r);
    Levels below = hangs && depth + 1 < letters.size() ? RunFrom(letters, depth + 1, stage, run)
                                                       : Levels(letters.size());
    Send(g_parent.up, {{"hangs", hangs}, {"levels", below}});
    _exit(0);
}

// Tries random placements of letter `depth` until one hangs (then the run goes on from it) or
// TRIES have not; the tries and hangs of every letter from here on.
Levels RunFrom(const std::vector<LetterShape>& letters, size_t depth, int stage, int run) {
    Levels levels(letters.size());
    for (int t = 0; t < TRIES; ++t) {
        Waiting w;
        w.pid = Copy(w.link);
        if (w.pid == 0) PlaceInCopy(letters, depth, stage, run, t);
        if (w.pid < 0) continue;
        json answer = json::parse(ReadLine(w.link.up), nullptr, false);
        End(w);
        ++levels[depth].tries;
        if (!answer.is_object() || !answer.value("hangs", false)) continue;
        ++levels[depth].hung;
        Levels below = answer["levels"].get<Levels>();
        for (size_t k = depth + 1; k < letters.size() && k < below.size(); ++k) {
            levels[k].tries += below[k].tries;
            levels[k].hung += below[k].hung;
        }
        break;
    }
    return levels;
}

void Drive(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    wh::Driver::Run(in, out);
}
}  // namespace

std::string ScriptHeader(int stage) {
    return json({{"cmd", "frames"}, {"n", 1}}).dump() + "\n" +
           nlohmann::ordered_json({{"cmd", "play"}, {"stage", stage}}).dump() + "\n" +
           nlohmann::ordered_json({{"cmd", "frames"}, {"n", 2}}).dump() + "\n";
}

std::string SolutionScript(const Result& r) {
    std::string s = ScriptHeader(r.stage);
    for (const std::string& l : r.letterScripts) s += l;
    return s + "{\"cmd\":\"state\"}\n";
}

uint64_t SampleSeed(int stage, int run, int letter, int attempt) {
    // Each of the four in a field of its own.
    return 0x5EED000000000000ull ^ (uint64_t(stage) << 32) ^ (uint64_t(run) << 16) ^
           (uint64_t(letter) << 8) ^ uint64_t(attempt);
}

namespace {
// The game as `wordhook --headless` starts it, on `dataDir`; why not, when it does not start.
std::string StartGame(const Settings& settings, const std::string& dataDir) {
    wh::RuntimeConfig cfg;
    cfg.headless = true;
    cfg.contentDir = settings.contentDir;
    cfg.dataDir = dataDir;
    cfg.cacheDir = settings.cacheDir;
    cfg.artCacheDir = settings.artCacheDir;
    // Never torn down: the process ends with _exit once the result is written.
    auto* rt = new wh::Runtime(cfg);
    Options o;
    o.headless = true;
    if (GameModules::Register(*rt, o) != 0)
        return "the game did not start (content errors: see wordhook content check)";
    rt->Start();
    return "";
}

// The strategies in turn, the first with half the trials, the last with what is left.
Found Search(const std::vector<LetterShape>& letters, int budget) {
    Found f;
    for (size_t i = 0; i < std::size(STRATEGIES) && !f.solved && f.trials < budget; ++i) {
        g_strategy = STRATEGIES[i];
        int share = i + 1 < std::size(STRATEGIES) ? budget / 2 : budget - f.trials;
        Found one = Explore(letters, 0, share);
        one.trials += f.trials;
        f = one;
    }
    return f;
}

Levels SampleDifficulty(const std::vector<LetterShape>& letters, int stage, int runs) {
    Levels levels(letters.size());
    for (int run = 0; run < runs; ++run) {
        Levels one = RunFrom(letters, 0, stage, run);
        for (size_t k = 0; k < levels.size(); ++k) {
            levels[k].tries += one[k].tries;
            levels[k].hung += one[k].hung;
        }
    }
    return levels;
}
}  // namespace

void Run(int stage, const Settings& settings, const std::string& dataDir, int fd) {
    auto started = std::chrono::steady_clock::now();
    // The game's log goes to a file in its folder; its standard output carries nothing.
    int log = open((dataDir + "/solve.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) dup2(log, STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    HeldEnds() = {fd};
    g_parent = {-1, fd};
    if (std::string problem = StartGame(settings, dataDir); !problem.empty()) {
        Send(fd, {{"problem", problem}});
        return;
    }
    Drive(ScriptHeader(stage));
    std::vector<LetterShape> letters = WordLetters();
    if (!PlayField::Live() || letters.empty()) {
        Send(fd, {{"problem", "the stage did not come up in the play scene"}});
        return;
    }
    // Nothing of the store may be half written when the copies are made.
    GameModules::SaveEverything();
    // Every try and every sample runs in a copy: this process stays as the script left it.
    Found f = Search(letters, settings.budget);
    Levels levels = SampleDifficulty(letters, stage, settings.samples);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Send(fd, {{"solved", f.solved},
              {"trials", f.trials},
              {"scripts", f.scripts},
              {"letters", letters.size()},
              {"samples", settings.samples},
              {"levels", levels},
              {"seconds", seconds}});
}

Result Parse(int stage, const std::string& line) {
    Result r;
    r.stage = stage;
    json j = json::parse(line, nullptr, false);
    if (!j.is_object()) return r;  // the worker ended without one
    if (j.contains("problem")) {
        r.problem = j.value("problem", "");
        return r;
    }
    r.started = true;
    r.solved = j.value("solved", false);
    r.trials = j.value("trials", 0);
    if (j.contains("scripts"))
        for (auto& s : j["scripts"]) r.letterScripts.push_back(s.get<std::string>());
    r.letters = j.value("letters", 0);
    r.samples = j.value("samples", 0);
    if (j.contains("levels")) r.levels = j["levels"].get<Levels>();
    r.seconds = j.value("seconds", 0.0);
    return r;
}

}  // namespace wordhook::SolveWorker
