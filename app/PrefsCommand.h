#pragma once
// `wordhook prefs dump|get|set-int|set-string|delete`: the preference store for players'
// support and for tests. Output is JSON, one line.
#include <ostream>
#include <string>
#include <vector>

namespace wordhook {

/// Runs the prefs subcommand on the store in `dataDir`; `args` start after "prefs".
/// Returns 0, or 1 (with a message on `err`) on bad use or a missing key.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace wordhook
