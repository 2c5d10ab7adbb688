/*
 * Drives one game process through two pipes: commands go to its standard input, and JSON lines
 * come back from its standard output. Finish, Signal and Kill all go through Wait, which reaps the
 * child and sets pid_ to -1, so a later call returns without touching a process.
 */
#include "tests/support/PipedGame.h"

#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace whtest {

PipedGame::PipedGame(const std::string& dataDir, const std::vector<std::string>& extra) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> args{WordhookBinary(), "--headless", "--script", "-",
                                  "--data-dir",     dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The duplicates stay open. A leftover in[1] here would keep the game from seeing the end
        // of its own input.
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = fdopen(out[0], "r");
}

PipedGame::~PipedGame() {
    Kill();
    if (out_) std::fclose(out_);
}

void PipedGame::Send(const std::string& line) {
    std::string l = line + "\n";
    ASSERT_EQ(write(in_, l.data(), l.size()), ssize_t(l.size()));
}

nlohmann::json PipedGame::ReadLine() {
    std::string line;
    char buf[65536];
    // A line longer than the buffer arrives in pieces and is parsed once its newline comes; an
    // unfinished last line yields null.
    while (std::fgets(buf, sizeof buf, out_)) {
        line += buf;
        if (line.back() == '\n') return nlohmann::json::parse(line);
    }
    return nullptr;
}

nlohmann::json PipedGame::StateAfter(const std::vector<std::string>& commands) {
    for (auto& c : commands) Send(c);
    Send(R"({"cmd":"state"})");
    return ReadLine();
}

// Closing the input ends the script of a game still running.
int PipedGame::Wait() {
    close(in_);
    in_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A game ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int PipedGame::Finish() {
    return pid_ > 0 ? Wait() : -1;
}

int PipedGame::Signal(int sig) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, sig);
    return Wait();
}

bool PipedGame::Kill() {
    return Signal(SIGKILL) == 128 + SIGKILL;
}

}  // namespace whtest
