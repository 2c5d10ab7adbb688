// The solver's speed: tries per second on one processor. A stage is searched as `wordhook solve`
// searches it (a worker of its own, the real headless game, every try in a copy of the
// process), pinned to one processor, for a fixed number of tries; a stage no try clears, so
// every run makes exactly that many. The difficulty sample is left out.
#include "app/ChildProcesses.h"
#include "app/SolveWorker.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>

namespace {

using namespace wordhook;

// Stage 53, BUTTERFLY on the ring: nine letters, no known clear.
constexpr int STAGE = 53;

void PinToOneCpu() {
    cpu_set_t allowed, one;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &one);
            break;
        }
    sched_setaffinity(0, sizeof one, &one);
}

void BM_SolverTries(benchmark::State& state) {
    SolveWorker::Settings settings;
    settings.contentDir = WORDHOOK_CONTENT;
    settings.budget = int(state.range(0));
    settings.samples = 0;
    if (const char* c = std::getenv("XDG_CACHE_HOME"))
        settings.cacheDir = std::string(c) + "/wordhook";
    int trials = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::string dir = ChildProcesses::MakeTempDir("bench-solve");
        auto start = std::chrono::steady_clock::now();
        ChildProcesses::Child c = ChildProcesses::Fork([&](int fd) {
            PinToOneCpu();
            SolveWorker::Run(STAGE, settings, dir, fd);
        });
        std::string out = ChildProcesses::ReadAll(c.out);
        ChildProcesses::Reap(c.pid);
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ChildProcesses::RemoveDir(dir);
        SolveWorker::Result r = SolveWorker::Parse(STAGE, out);
        if (!r.started) {
            state.SkipWithError(("the worker did not start: " + r.problem).c_str());
            return;
        }
        state.SetIterationTime(elapsed);
        trials += r.trials;
        seconds += elapsed;
    }
    state.counters["trials"] = benchmark::Counter(trials, benchmark::Counter::kAvgIterations);
    state.counters["trials_per_second_per_core"] = trials / seconds;
    std::printf("headline: solver tries per second on one processor (stage %d) = %.0f\n", STAGE,
                trials / seconds);
}
BENCHMARK(BM_SolverTries)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
