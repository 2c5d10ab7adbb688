#pragma once
// `wordhook content check --solutions`: every stage of the catalogue has a solution under
// solutions/<stage>.jsonl, and every one still clears. Each is replayed by the game itself,
// `wordhook --headless --script FILE`, on a new temporary data folder that goes afterwards,
// several at a time; a solution that no longer clears (a changed structure, theme, physics
// constant or letter shape) is an error naming its stage, as is one that lights its stage's
// star (the solution is the plainest clear, and a star is earned beyond it), a stage without
// one and a file that is no stage's. A stage listed in solutions/unsolved.json
// ({"unsolved":[{"stage":ID, "theme":THEME}]}) is known to have no solution yet: a warning names
// it, and a listed stage that has a solution is an error, so the list only shrinks.
#include "engine/core/JsonReader.h"

#include <ostream>
#include <string>

namespace wordhook::SolutionCheck {

/// The solutions folder of a content folder.
std::string Folder(const std::string& contentDir);
/// Checks the solutions of `contentDir` with `exe` (the game's binary), `jobs` replays at a
/// time; errors and a summary go to `errors` (file "solutions/<stage>.jsonl"). Returns the
/// number of solutions that replayed to a clear.
int Check(const std::string& contentDir, const std::string& exe, int jobs,
          wh::ContentErrors& errors);
/// The subcommand's part after the plain content check: the exit code, errors on `err`, a
/// one-line summary on `out`.
int Run(const std::string& contentDir, int jobs, std::ostream& out, std::ostream& err);

}  // namespace wordhook::SolutionCheck
