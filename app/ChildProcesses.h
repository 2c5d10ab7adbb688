#pragma once
// Child processes of the solver and of the solutions check: a copy of this process that runs a
// function, or another program, each with its standard output on a pipe; and a pool that runs
// many of them a few at a time and hands each one's whole output back when it ends.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wordhook::ChildProcesses {

struct Child {
    pid_t pid = -1;
    int out = -1;  ///< read end of the pipe the child writes to
};

/// The processors this process may run on (its affinity), at least 1.
int AvailableCores();
/// A copy of this process that runs `body(fd)` with `fd` the write end of the pipe, then
/// ends (_exit, no destructors); pid −1 when it could not start. Call only while this process
/// runs a single thread.
Child Fork(const std::function<void(int fd)>& body);
/// `argv[0]` run with `argv`, its standard output on the pipe, its standard input and error
/// on /dev/null; pid −1 when it could not start.
Child Spawn(const std::vector<std::string>& argv);
/// Reads `fd` to its end and closes it.
std::string ReadAll(int fd);
/// Writes all of `text` to `fd`; false when the pipe broke.
bool WriteAll(int fd, const std::string& text);
/// Waits for the child; its exit code, or 128 + the signal that ended it.
int Reap(pid_t pid);

/// Runs `count` jobs, at most `parallel` at a time: `start(i)` starts job i, and when its child
/// ends `done(i, output, code)` gets everything it wrote and its exit code (in the order the
/// jobs end). A job that cannot start ends at once with code −1. SIGINT or SIGTERM while it
/// runs kills the children that run (each still reported to `done`) and starts no more; it
/// returns false then.
bool RunAll(size_t count, int parallel, const std::function<Child(size_t)>& start,
            const std::function<void(size_t, const std::string&, int)>& done);

/// A new empty folder under the temporary folder ("wordhook-<what>-XXXXXX"); empty when it
/// cannot be made.
std::string MakeTempDir(const std::string& what);
/// Removes the folder and everything in it (quietly).
void RemoveDir(const std::string& dir);

}  // namespace wordhook::ChildProcesses
