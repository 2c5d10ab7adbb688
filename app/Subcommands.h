#pragma once
// `wordhook SUBCOMMAND …`: the tools that work on a data folder or on content without
// starting the game.
//
// `wordhook prefs dump|get|set-int|set-string|delete`: the preference store for players'
// support and for tests. Output is JSON, one line.
// `wordhook content check [--solutions]`: the content check, a one-line summary or every error;
// with --solutions every stage's solution is replayed too (app/SolutionCheck.h).
// `wordhook solve`: solutions and difficulty figures for stages (app/SolveCommand.h).
// `wordhook analytics export`: the analytics store's events, one JSON line each.
// `wordhook analytics report`: where players stop (analytics/FunnelReport.h).
#include "app/CommandLine.h"
#include "engine/core/Runtime.h"

#include <ostream>
#include <string>
#include <vector>

namespace wordhook {

/// Runs `wordhook SUBCOMMAND …` (o.subcommand is not empty); returns the exit code.
int RunSubcommand(const Options& o, const wh::RuntimeConfig& cfg);

/// Runs the prefs subcommand on the store in `dataDir`; `args` start after "prefs".
/// Returns 0, or 1 (with a message on `err`) on bad use, a missing key, a value the game
/// would set aside or misread under a key it knows (progress/StoredKeys.h; nothing is
/// written), a write that cannot reach the file, a write while a game holds the data folder,
/// or a store that cannot be read in full (dump still shows what it can). dump and get never
/// change the store and work while a game runs; set-int, set-string and delete hold the data
/// folder's lock while they write.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace wordhook
