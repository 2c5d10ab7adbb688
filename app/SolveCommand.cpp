/*
 * Solves the requested stages in parallel worker processes and turns what each worker sends back
 * into a script file, a printed line and a row of the report. Run checks the arguments and then
 * the catalogue before any worker starts, so a bad request costs no solving time. It then hands
 * ChildProcesses::RunAll two callbacks that share vectors indexed by position in the request: one
 * gives a job its folder and forks it, the other removes the folder and records the result. The
 * report and the exit code are worked out once RunAll has returned.
 */
#include "app/SolveCommand.h"

#include "app/ChildProcesses.h"
#include "app/SolveWorker.h"
#include "engine/core/JsonReader.h"
#include "play/Difficulty.h"
#include "progress/StageListData.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace wordhook::SolveCommand {
namespace {

constexpr const char* USAGE =
    "usage: wordhook solve [--stage ID | --all] [--jobs J] [--budget N] [--samples M] "
    "[--out DIR] [--report DIR]\n";

// ParseArgs lets through either a non-empty stages or all, never both; Run then fills stages from
// the catalogue for all, so later code reads only stages.
struct Request {
    std::vector<int> stages;
    bool all = false;
    int jobs = 0;  // 0: every processor this process may use
    SolveWorker::Settings settings;
    // Empty out means the solutions folder of the content; empty report means no report is
    // written.
    std::string out, report;
};

// The whole string must be digits, with an optional minus: "12x" stops the parse before the end
// and an empty string fails to parse. A number outside lo..hi is still stored in out, so callers
// must look at the result first.
bool Whole(const std::string& s, int lo, int hi, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

// The arguments after "solve"; false (after a message) when they are not right.
bool ParseArgs(const std::vector<std::string>& args, Request& r) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--all") {
            r.all = true;
            continue;
        }
        // Everything but --all takes a value, so a last argument without one ends here: "--jobs"
        // is told it needs a value, a bare "7" is called unknown.
        if (i + 1 >= args.size()) {
            std::fprintf(
                stderr, "wordhook: %s\n%s",
                (a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a).c_str(),
                USAGE);
            return false;
        }
        const std::string& v = args[++i];
        int n = 0;
        bool ok = true;
        if (a == "--stage") {
            ok = Whole(v, 0, 1'000'000, n);
            // Stored before ok is looked at; a bad value makes the whole parse fail just below, so
            // it is never used.
            r.stages.push_back(n);
        } else if (a == "--jobs") {
            ok = Whole(v, 1, 1024, r.jobs);
        } else if (a == "--budget") {
            ok = Whole(v, 1, 10'000'000, r.settings.budget);
        } else if (a == "--samples") {
            ok = Whole(v, 0, 1'000'000, r.settings.samples);
        } else if (a == "--out") {
            r.out = v;
        } else if (a == "--report") {
            r.report = v;
        } else {
            std::fprintf(stderr, "wordhook: unknown argument %s\n%s", a.c_str(), USAGE);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "wordhook: %s takes a whole number, not \"%s\"\n%s", a.c_str(),
                         v.c_str(), USAGE);
            return false;
        }
    }
    // Both sides are equal when --all comes together with --stage (true, true) and when neither is
    // given (false, false); both are refused.
    if (r.all == !r.stages.empty()) {
        std::fprintf(stderr, "wordhook: name the stages: --stage ID (one or more) or --all\n%s",
                     USAGE);
        return false;
    }
    return true;
}

// Writes beside the target and renames over it, so a failed write leaves an earlier file as it
// was. An error making the folder isn't looked at here: opening the file in it then fails.
bool WriteFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".part";
    {
        std::ofstream f(tmp, std::ios::trunc | std::ios::binary);
        f << text;
        if (!f) return false;
    }
    // The block above has closed the stream by now, so all its text has left the buffer before the
    // file takes its final name.
    fs::rename(tmp, path, ec);
    return !ec;
}

// The line on a terminal that shows how far the run is: drawn over itself, and cleared before
// a stage's line is printed.
struct Progress {
    bool on = isatty(STDERR_FILENO) != 0;
    size_t total = 0, done = 0, solved = 0;
    void Clear() const {
        if (on) std::fprintf(stderr, "\r\033[K");
    }
    void Draw() const {
        if (!on || total == 0) return;
        const size_t width = 30;
        // Whole-number division rounds down, so the bar is full only when every stage is done: 7
        // of 20 gives 7 * 30 / 20 = 10 marks. The check for a zero total above keeps this from
        // dividing by zero.
        size_t filled = done * width / total;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu stages, %zu solved",
                     std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                     done, total, solved);
        std::fflush(stderr);
    }
};
}  // namespace

int Run(const std::vector<std::string>& args, const wh::RuntimeConfig& cfg) {
    Request r;
    if (!ParseArgs(args, r)) return 1;
    wh::ContentErrors errors;
    auto catalogue = StageListData::Load(cfg.contentDir, errors);
    if (!catalogue || !errors.Empty()) {
        std::fprintf(stderr,
                     "wordhook: the stage catalogue in %s has errors; run `wordhook "
                     "content check`\n",
                     cfg.contentDir.c_str());
        return 1;
    }
    if (r.all)
        for (int i = 0; i < catalogue->StageCount(); ++i) r.stages.push_back(i);
    // Only the upper end needs checking, as ParseArgs has refused negative numbers.
    for (int id : r.stages)
        if (id >= catalogue->StageCount()) {
            std::fprintf(stderr, "wordhook: no stage %d: the catalogue has stages 0 to %d\n", id,
                         catalogue->StageCount() - 1);
            return 1;
        }
    r.settings.contentDir = cfg.contentDir;
    r.settings.cacheDir = cfg.cacheDir;
    r.settings.artCacheDir = cfg.artCacheDir;
    fs::path out = r.out.empty() ? fs::path(cfg.contentDir) / "solutions" : fs::path(r.out);
    int jobs = r.jobs > 0 ? r.jobs : ChildProcesses::AvailableCores();

    // Sized before the first worker starts: both callbacks reach their slot by job index, whatever
    // order the workers end in.
    std::vector<std::string> dirs(r.stages.size());
    std::vector<StageFigures> figures(r.stages.size());
    std::vector<std::string> unsolved;
    Progress progress;
    progress.total = r.stages.size();
    progress.Draw();
    auto start = [&](size_t i) -> ChildProcesses::Child {
        dirs[i] = ChildProcesses::MakeTempDir("solve");
        if (dirs[i].empty()) return {};
        int stage = r.stages[i];
        return ChildProcesses::Fork(
            [&, stage, i](int fd) { SolveWorker::Run(stage, r.settings, dirs[i], fd); });
    };
    auto done = [&](size_t i, const std::string& output, int code) {
        // The folder can go first, since everything used below comes from the worker's output and
        // the catalogue.
        ChildProcesses::RemoveDir(dirs[i]);
        int stage = r.stages[i];
        const StageData* data = catalogue->GetStageData(stage);
        SolveWorker::Result res = SolveWorker::Parse(stage, output);
        // Parse leaves both started and problem unset when the output is no JSON object, as when
        // the worker died before answering. The exit code then gives the reason: 137 is 128 + 9,
        // so signal 9.
        if (!res.started && res.problem.empty())
            res.problem = code >= 128
                              ? fmt::format("the worker was killed by signal {}", code - 128)
                              : "the worker ended without a result";
        StageFigures& f = figures[i];
        f.stage = stage;
        f.theme = data->theme;
        f.hook = data->hookTemplate;
        f.solved = res.solved;
        f.trials = res.trials;
        f.difficulty = DifficultyFigure::From(res.letters, res.samples, res.levels);
        progress.Clear();
        std::string outcome = res.solved ? "solved" : res.started ? "unsolved" : res.problem;
        std::string figure =
            res.samples > 0
                ? fmt::format("difficulty {:.2f} ± {:.2f} ({} placements)", f.difficulty.figure,
                              f.difficulty.error, f.difficulty.Placements())
                : "no difficulty sample";
        std::printf("stage %d %s (%s): %s, %d trials, %.1f s, %s\n", stage, data->theme.c_str(),
                    data->hookTemplate.c_str(), outcome.c_str(), res.trials, res.seconds,
                    figure.c_str());
        // Shows the line at once even when the output is a pipe, and leaves no buffered text for
        // the next forked worker to inherit.
        std::fflush(stdout);
        // Written as each stage ends rather than after the run, so an interruption keeps the
        // scripts found so far.
        if (res.solved &&
            !WriteFile(out / (std::to_string(stage) + ".jsonl"), SolveWorker::SolutionScript(res)))
            std::fprintf(stderr, "wordhook: cannot write %s\n",
                         (out / (std::to_string(stage) + ".jsonl")).c_str());
        // Also takes in stages whose worker reported a problem or died, so those make the exit
        // code 1 too.
        if (!res.solved) unsolved.push_back(fmt::format("{} {}", stage, data->theme));
        ++progress.done;
        progress.solved += res.solved;
        progress.Draw();
    };
    // Blocks until the run is over; false means it was interrupted, and Run then leaves before the
    // report, as some figures may never have been filled in.
    bool finished = ChildProcesses::RunAll(r.stages.size(), jobs, start, done);
    progress.Clear();
    if (!finished) {
        std::fprintf(stderr, "wordhook: interrupted; the stages solved so far are written\n");
        return 130;
    }
    // The figures stand in the order of the request, so --stage 9 --stage 3 would otherwise put 9
    // first in the report.
    std::sort(figures.begin(), figures.end(),
              [](const StageFigures& a, const StageFigures& b) { return a.stage < b.stage; });
    if (!r.report.empty()) {
        fs::path dir(r.report);
        if (!WriteFile(dir / "difficulty.csv", DifficultyCsv(figures)) ||
            !WriteFile(dir / "difficulty.svg", DifficultySvg(figures))) {
            std::fprintf(stderr, "wordhook: cannot write the report into %s\n", dir.c_str());
            return 1;
        }
    }
    if (unsolved.empty()) return 0;
    std::string names;
    for (const std::string& u : unsolved) names += (names.empty() ? "" : ", ") + u;
    std::fprintf(stderr, "wordhook: %zu stage%s unsolved: %s\n", unsolved.size(),
                 unsolved.size() == 1 ? "" : "s", names.c_str());
    return 1;
}

}  // namespace wordhook::SolveCommand
