#pragma once
// `wordhook solve [--stage ID|--all] [--jobs J] [--budget N] [--samples M] [--out DIR]
// [--report DIR]`: every stage asked for is solved in a worker of its own (SolveWorker), J at a
// time, each on a new temporary data folder that goes when it ends. A solved stage's script is
// written to DIR/<stage>.jsonl (the content's solutions/ by default); every stage gets a line
// with its outcome, trials, seconds and difficulty; --report writes difficulty.csv and
// difficulty.svg. Exit 1 names the stages left unsolved.
#include "engine/core/Runtime.h"

#include <string>
#include <vector>

namespace wordhook::SolveCommand {

/// Runs the subcommand with its arguments (after "solve"); the exit code.
int Run(const std::vector<std::string>& args, const wh::RuntimeConfig& cfg);

}  // namespace wordhook::SolveCommand
