#pragma once
// Checking the content folder: every module that reads content adds a validator; start-up
// and `wordhook content check` run them all and list every error with file, path and reason.
// Warnings are listed the same way and never refuse the content.
#include "engine/core/Hash.h"
#include "engine/core/JsonReader.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace wh {

/// Reads and checks one module's content; adds errors; returns a short summary ("27 stages").
using ContentValidator =
    std::function<std::string(const std::string& contentDir, ContentErrors& errors)>;

/// Adds a validator under a name (a second one under the same name replaces the first).
void AddContentValidator(const std::string& name, ContentValidator validator);
/// Removes the validator of that name, if any (tests).
void RemoveContentValidator(const std::string& name);
/// Runs every validator on `contentDir`; the summaries joined with ", " go to `summary`.
ContentErrors CheckContent(const std::string& contentDir, std::string* summary = nullptr);
/// CheckContent, remembered between runs in `cacheDir` (DerivedCache): when it holds the
/// verdict of a passing check of these very files (ContentFingerprint), these validators,
/// `inputs` (whatever else the validators read: the letter font, the device language) and
/// this build, its warnings and summary come back without running a validator; otherwise the
/// check runs, and a passing verdict is stored. `hit` (when given) tells which happened.
ContentErrors CheckContentCached(const std::string& contentDir, const std::string& cacheDir,
                                 const Hash128& inputs, std::string* summary = nullptr,
                                 bool* hit = nullptr);
/// Writes the warnings, then the errors, one line each; past `maxLines` of either kind one line
/// "and N more" ("and N more warnings") stands for the rest.
void WriteContentProblems(const ContentErrors& problems, std::ostream& out,
                          size_t maxLines = SIZE_MAX);
/// `wordhook content check`: every warning on `err`; then every error on `err` and 1, or a
/// one-line summary on `out` and 0.
int RunContentCheck(const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace wh
