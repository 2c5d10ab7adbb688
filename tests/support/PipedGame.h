#pragma once
// The real game, headless, on a pipe it keeps reading (`--headless --script -`): the test
// sends commands while it runs and reads its protocol lines, then closes its input, signals
// or kills it. Its standard error goes to the test's.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace whtest {

class PipedGame {
  public:
    /// Starts the game on `dataDir`; `extra` flags follow. Started() tells whether it ran.
    explicit PipedGame(const std::string& dataDir, const std::vector<std::string>& extra = {});
    /// Kills a game still running.
    ~PipedGame();
    PipedGame(const PipedGame&) = delete;
    PipedGame& operator=(const PipedGame&) = delete;

    bool Started() const { return pid_ > 0 && out_ != nullptr; }
    /// Writes one command line (the newline is added); a short write fails the test.
    void Send(const std::string& line);
    /// The next protocol line, parsed; null at the end of output.
    nlohmann::json ReadLine();
    /// Sends the commands, then a state command, and returns the state (null when the game
    /// ended first): once it is read, everything the commands did has happened.
    nlohmann::json StateAfter(const std::vector<std::string>& commands);
    /// Ends the script, as the end of input does, and waits: the exit code.
    int Finish();
    /// Sends `sig` and waits: the exit code, or 128 + the signal that ended the game.
    int Signal(int sig);
    /// SIGKILL; true when the game was still running to receive it.
    bool Kill();

  private:
    int Wait();
    int pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
};

}  // namespace whtest
