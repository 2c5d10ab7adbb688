#pragma once
// One stage solved in a process of its own: the real game started headless as
// `wordhook --headless` starts it, on a new data folder, the stage played as its solution
// script begins, then the search and the difficulty sample, each try in a copy of the process
// (fork) that is thrown away, so that every try starts from exactly the state the script
// reaches and the script replays to what the try saw.
//
// The search goes letter by letter in word order: the candidates for the next letter are
// tried lowest first; a few that leave every letter hanging are kept waiting, each in its own
// copy, and the search goes on from the one with the lowest pile, then the next; when none
// leads to a clear it tries more candidates, and gives up on a letter when they run out
// (backtracking) or on the stage when the trials run out.
#include "play/Difficulty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wordhook::SolveWorker {

struct Settings {
    std::string contentDir, cacheDir, artCacheDir;
    int budget = 20000;  ///< tries of a letter per stage
    int samples = 40;    ///< runs of the difficulty sample; 0: none
};

struct Result {
    int stage = -1;
    bool started = false;  ///< the game started and the stage came up
    bool solved = false;
    int trials = 0;
    std::vector<std::string> letterScripts;  ///< per letter: its gesture and wait lines
    int letters = 0;
    int samples = 0;  ///< runs of the difficulty sample made
    Levels levels;    ///< per letter: random placements tried and hung
    double seconds = 0;
    std::string problem;  ///< why the game did not start, when it said
};

/// The lines every solution starts with: the start-up's first frame, the stage, two frames.
std::string ScriptHeader(int stage);
/// The solution script of a solved result: the header, every letter's lines, a final state.
std::string SolutionScript(const Result& r);
/// The seed of the random placement `attempt` of letter `letter` in run `run` of stage
/// `stage`'s difficulty sample.
uint64_t SampleSeed(int stage, int run, int letter, int attempt);

/// Runs in the worker process (a fresh copy of a process that runs no game yet): starts the
/// game on `dataDir`, solves `stage` and writes the result, one JSON line, to `fd`.
void Run(int stage, const Settings& settings, const std::string& dataDir, int fd);
/// The result line's fields back (a line that is not one gives a result that did not start,
/// with no problem named).
Result Parse(int stage, const std::string& line);

}  // namespace wordhook::SolveWorker
