#pragma once
// The real game, headless, on a pipe it keeps reading (`--headless --script -`): the test
// sends commands while it runs and reads its protocol lines, then closes its input, signals
// or kills it. Its standard error goes to the test's.
#include "tests/support/Process.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace whtest {

class PipedGame : public PipedChild {
  public:
    /// Starts the game on `dataDir`; `extra` flags follow. Started() tells whether it ran.
    explicit PipedGame(const std::string& dataDir, const std::vector<std::string>& extra = {});

    /// Writes one command line (the newline is added); a short write fails the test.
    void Send(const std::string& line);
    /// The next protocol line, parsed; null at the end of output.
    nlohmann::json ReadLine();
    /// Sends the commands, then a state command, and returns the state (null when the game
    /// ended first): once it is read, everything the commands did has happened.
    nlohmann::json StateAfter(const std::vector<std::string>& commands);
};

}  // namespace whtest
