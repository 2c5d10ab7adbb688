/*
 * Starts child processes with a pipe on their output and collects what they write and how they
 * end. Fork is the base, and Spawn wraps it to run another program. Both hand back a Child whose
 * read end the caller must close, as ReadAll does, and whose pid it must reap. RunAll does both
 * for a pool of children from one loop that polls their pipes, and a flag set by a signal can end
 * that loop early.
 */
#include "app/ChildProcesses.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wordhook::ChildProcesses {

int AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

Child Fork(const std::function<void(int fd)>& body) {
    int p[2];
    if (pipe(p) != 0) return {};
    pid_t pid = fork();
    if (pid < 0) {
        close(p[0]);
        close(p[1]);
        return {};
    }
    if (pid == 0) {
        // The copy goes when this process does, and hears the signals it would.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A child forked inside RunAll inherits OnInterrupt, which would only set the copy's own
        // flag and leave it running.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        close(p[0]);
        body(p[1]);
        _exit(0);
    }
    // The parent's copy of the write end must go, or a read would not reach end of file after the
    // child ends.
    close(p[1]);
    return {pid, p[0]};
}

Child Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return Fork([&args](int fd) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(fd, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execve(args[0], args.data(), environ);
        // execve returns only on failure, so a program that cannot be run shows up as exit code
        // 127 from Reap.
        _exit(127);
    });
}

std::string ReadAll(int fd) {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fd);
    return out;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Blocks until the child ends, so drain its pipe first: a child stuck writing to a full pipe would
// not exit. A child ended by SIGKILL, signal 9, gives 137.
int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

namespace {
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

// While it lives, SIGINT and SIGTERM only set the flag (and end a blocking wait).
struct Interrupts {
    struct sigaction oldInt {
    }, oldTerm{};
    Interrupts() {
        // Cleared before the handlers go in, so a signal from an earlier run cannot stop this one.
        g_interrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt);
        sigaction(SIGTERM, &sa, &oldTerm);
    }
    ~Interrupts() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
};
}  // namespace

bool RunAll(size_t count, int parallel, const std::function<Child(size_t)>& start,
            const std::function<void(size_t, const std::string&, int)>& done) {
    struct Running {
        size_t job;
        pid_t pid;
        std::string output;
    };
    Interrupts interrupts;
    std::map<int, Running> running;  // by the pipe's read end
    size_t next = 0;
    parallel = std::max(1, parallel);
    while (next < count || !running.empty()) {
        if (g_interrupted) {
            for (auto& [fd, r] : running) {
                kill(r.pid, SIGKILL);
                close(fd);
                done(r.job, r.output, Reap(r.pid));
            }
            return false;
        }
        while (next < count && int(running.size()) < parallel) {
            size_t job = next++;
            Child c = start(job);
            if (c.pid < 0) {
                done(job, "", -1);
                continue;
            }
            running[c.out] = {job, c.pid, {}};
        }
        // Happens when the last starts all failed: next has then reached count and the loop ends,
        // where poll with no descriptors and no timeout would block.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (auto& [fd, r] : running) fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Walks the copy in fds, because running loses entries on the way. One read per ready pipe
        // each round keeps a talkative child from holding up the others.
        for (const pollfd& p : fds) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Running& r = running[p.fd];
            char buf[65536];
            ssize_t n = read(p.fd, buf, sizeof buf);
            if (n > 0) {
                r.output.append(buf, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Reached at end of file or on a read error. The entry leaves the map before the next
            // start, since a new pipe may get the same descriptor number.
            close(p.fd);
            Running ended = std::move(r);
            running.erase(p.fd);
            done(ended.job, ended.output, Reap(ended.pid));
        }
    }
    return true;
}

std::string MakeTempDir(const std::string& what) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / ("wordhook-" + what + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

void RemoveDir(const std::string& dir) {
    // MakeTempDir returns an empty string on failure, so its result can be passed here unchecked.
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace wordhook::ChildProcesses
