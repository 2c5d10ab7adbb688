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

/// A child process on two pipes, for kill tests: the test writes its standard input and reads
/// its standard output as it runs. Its input stays open until it ends, so a game driven by a
/// script waits for more commands rather than closing by itself; its standard error is the
/// test's own.
class PipedChild {
  public:
    /// Starts `program args…`; Started() says whether it did.
    PipedChild(const std::string& program, const std::vector<std::string>& args);
    /// Kills the child if it still runs.
    ~PipedChild();
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;
    bool Started() const { return pid_ > 0 && out_; }
    /// Its process id while it runs (to read /proc/<pid>/…); -1 once it ended.
    int Pid() const { return pid_; }
    /// Writes all of `text` to its standard input; false when it could not.
    bool Send(const std::string& text);
    /// The next line of its standard output, without its newline; false at the end of it
    /// (also after Kill, once what it printed before has been read).
    bool ReadLine(std::string& line);
    /// Closes its standard input (the end of a script) and waits: the exit code, or 128 +
    /// the signal that ended it; -1 when it no longer runs.
    int Finish();
    /// Sends `sig` and waits: as Finish.
    int Signal(int sig);
    /// SIGKILL, then its end collected; true when the signal ended it, that is when it was
    /// still running to receive it.
    bool Kill();

  private:
    int Wait();
    int pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
};

/// A fresh empty folder under the test's temporary area.
std::string TempDir(const std::string& name);
/// A fresh folder `name` under the test's temporary area with a copy of the shipped content
/// in its content/ folder, for a test that changes the content and runs the game over it.
std::string ContentCopy(const std::string& name);
/// Runs the game headless, drawing every frame with GL offscreen, on `script` over the copy
/// in `root`/content, with its data in `root`/data and its user art cache in `root`/cache.
ProcessResult RunOverContentCopy(const std::string& root, const std::string& script);

}  // namespace whtest
