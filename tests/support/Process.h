#pragma once
// Runs the real wordhook binary for end-to-end tests: arguments, a script on standard
// input, standard output captured line by line, the exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace whtest {

struct ProcessResult {
    int exitCode = -1;
    std::string out;                 ///< everything on standard output
    std::string err;                 ///< everything on standard error
    std::vector<std::string> lines;  ///< standard output split into lines
};

/// Path of the built game binary.
std::string WordhookBinary();
/// Runs `program args…` with `input` on standard input; env entries "K=V" are added.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {}, const std::vector<std::string>& env = {});
/// Runs the game binary.
ProcessResult RunWordhook(const std::vector<std::string>& args, const std::string& input = {},
                          const std::vector<std::string>& env = {});
/// Runs the game headless on `script` with its preferences in `dataDir`; `extra` flags follow.
ProcessResult RunScript(const std::string& dataDir, const std::string& script,
                        const std::vector<std::string>& extra = {});

/// The two kinds of value the preference store keeps.
enum class PrefKind { Int, Text };
/// Stores one preference in `dataDir` through `wordhook prefs set-int` or `set-string`; a
/// failure carries the command's standard error.
::testing::AssertionResult SetPref(const std::string& dataDir, PrefKind kind,
                                   const std::string& key, const std::string& value);
/// Both stage-select lessons stored as already seen, so neither dims the screen nor stops the
/// clock in a test that is not about them.
::testing::AssertionResult SeedLessonsSeen(const std::string& dataDir);

/// A child process whose standard output the test reads as it runs (for kill tests).
struct ReadingChild {
    int pid = -1;
    FILE* out = nullptr;  ///< the child's standard output; the caller closes it
};
/// Starts `program arg` with its standard output piped to the caller.
ReadingChild SpawnReading(const std::string& program, const std::string& arg);

/// A fresh empty folder under the test's temporary area.
std::string TempDir(const std::string& name);
/// A fresh folder `name` under the test's temporary area with a copy of the shipped content
/// in its content/ folder, for a test that changes the content and runs the game over it.
std::string ContentCopy(const std::string& name);
/// Runs the game headless, drawing every frame with GL offscreen, on `script` over the copy
/// in `root`/content, with its data in `root`/data and its user art cache in `root`/cache.
ProcessResult RunOverContentCopy(const std::string& root, const std::string& script);

}  // namespace whtest
