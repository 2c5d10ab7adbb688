/*
 * Runs child programs for tests in two ways. RunProcess feeds a whole input, collects both outputs
 * and returns once the child has ended; RunWordhook passes it the game binary, and the script and
 * preference helpers only build argument lists for that. PipedChild keeps its child running
 * between calls, so a test can write, read and signal in turn, until Wait reaps it and resets pid_
 * to -1.
 */
#include "tests/support/Process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace whtest {

std::string WordhookBinary() {
    return std::string(WORDHOOK_BINARY_DIR) + "/app/wordhook";
}

std::string TempDir(const std::string& name) {
    const char* base = std::getenv("XDG_DATA_HOME");
    std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") / ("t-" + name);
    // A folder left under the same name is wiped, so two uses of one name cannot keep data side by
    // side.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::string ContentCopy(const std::string& name) {
    std::filesystem::path root = TempDir(name);
    std::filesystem::copy(std::filesystem::path(WORDHOOK_SOURCE_DIR) / "content", root / "content",
                          std::filesystem::copy_options::recursive);
    return root.string();
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::vector<std::string>& env) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // putenv keeps the pointer rather than a copy; the strings in env live until execv. This
        // runs after the fork, so the test's own environment does not change.
        for (auto& kv : env) putenv(const_cast<char*>(kv.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output that
        // the fork copied from the test.
        _exit(127);
    }
    close(in[0]);
    // While the parent held these write ends, read would never report the end of the child's
    // output.
    close(out[1]);
    close(err[1]);
    ProcessResult r;
    size_t written = 0;
    // With nothing to send, the child sees the end of its input at once, and -1 keeps the pipe out
    // of the poll set below.
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    } else {
        // A blocking write of a long input could stall on a full pipe while the child stalls on
        // its own full output, each waiting for the other.
        fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    // Runs until both outputs have ended, whether or not all the input was taken.
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
        if (poll(fds, n, -1) < 0) break;
        for (int i = 0; i < n; ++i) {
            // Any event counts, not just POLLIN: a hang-up also leads to the read below, whose 0
            // marks that stream as ended.
            if (!fds[i].revents) continue;
            if (fds[i].fd == in[1]) {
                // The pipe may take only part. If 65536 of 100000 bytes go in, the next round
                // sends the remaining 34464 from that offset.
                ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0) written += size_t(w);
                if (w < 0 || written == input.size()) {
                    close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            ssize_t k = read(fds[i].fd, buf, sizeof buf);
            if (k <= 0) {
                if (fds[i].fd == out[0])
                    outOpen = false;
                else
                    errOpen = false;
                continue;
            }
            (fds[i].fd == out[0] ? r.out : r.err).append(buf, size_t(k));
        }
    }
    // Still open when the child closed its outputs before taking all the input; closing it before
    // waitpid lets a child that is still reading finish.
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGABRT (6) gives 134, apart from the ordinary small exit codes.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream s(r.out);
    // "a\nb" and "a\nb\n" both give two lines: a final newline adds no empty one.
    for (std::string line; std::getline(s, line);) r.lines.push_back(line);
    return r;
}

ProcessResult RunWordhook(const std::vector<std::string>& args, const std::string& input,
                          const std::vector<std::string>& env) {
    return RunProcess(WordhookBinary(), args, input, env);
}

ProcessResult RunOverContentCopy(const std::string& root, const std::string& script) {
    const std::filesystem::path r(root);
    return RunWordhook({"--headless", "--render", "gl", "--script", "-", "--content",
                        (r / "content").string(), "--data-dir", (r / "data").string()},
                       script,
                       {"XDG_CACHE_HOME=" + (r / "cache").string(), "SDL_VIDEODRIVER=offscreen"});
}

ProcessResult RunScript(const std::string& dataDir, const std::string& script,
                        const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunWordhook(args, script);
}

::testing::AssertionResult SetPref(const std::string& dataDir, PrefKind kind,
                                   const std::string& key, const std::string& value) {
    const char* command = kind == PrefKind::Int ? "set-int" : "set-string";
    ProcessResult r = RunWordhook({"--data-dir", dataDir, "prefs", command, key, value});
    if (r.exitCode == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "prefs " << command << " " << key << " " << value << ": exit " << r.exitCode << "\n"
           << r.err;
}

::testing::AssertionResult SeedLessonsSeen(const std::string& dataDir) {
    // The first two lessons end with the key at 2; the shop lesson sets its own key to 1.
    if (auto r = SetPref(dataDir, PrefKind::Int, "STAGE_SELECT_TUTORIAL", "2"); !r) return r;
    return SetPref(dataDir, PrefKind::Int, "STAGE_SELECT_TUTORIAL_NEWSKIN", "1");
}

PipedChild::PipedChild(const std::string& program, const std::vector<std::string>& args) {
    // A write to a child that is gone fails rather than ending the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The child must drop its copy of in[1], or Finish closing the parent's end would not end
        // its input.
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = fdopen(out[0], "r");
}

PipedChild::~PipedChild() {
    // Does nothing when Finish or Signal has already reaped the child.
    Kill();
    if (out_) std::fclose(out_);
}

bool PipedChild::Send(const std::string& text) {
    size_t written = 0;
    // Repeats because a write may take only part of the text. After the child was reaped in_ is
    // -1, so any text but an empty one gives false.
    while (in_ >= 0 && written < text.size()) {
        ssize_t w = write(in_, text.data() + written, text.size() - written);
        if (w <= 0) return false;
        written += size_t(w);
    }
    return written == text.size();
}

bool PipedChild::ReadLine(std::string& line) {
    line.clear();
    char buf[65536];
    while (out_ && std::fgets(buf, sizeof buf, out_)) {
        line += buf;
        if (line.back() == '\n') {
            line.pop_back();
            return true;
        }
    }
    // Last words printed without a newline still count as a line; the call after that finds
    // nothing and returns false.
    return !line.empty();
}

int PipedChild::Wait() {
    // Closed before waiting: a child that reads until its input ends would otherwise never exit,
    // and waitpid would block.
    close(in_);
    in_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int PipedChild::Finish() {
    return pid_ > 0 ? Wait() : -1;
}

int PipedChild::Signal(int sig) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, sig);
    return Wait();
}

bool PipedChild::Kill() {
    // A child that exited by itself stays unreaped until Wait, so the signal is sent but changes
    // nothing: its status keeps its own exit code, for instance 0, and the comparison with 137
    // fails. Signal's -1 for a child already reaped fails it too.
    return Signal(SIGKILL) == 128 + SIGKILL;
}

}  // namespace whtest
