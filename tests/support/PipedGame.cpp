#include "tests/support/PipedGame.h"

#include <gtest/gtest.h>

namespace whtest {
namespace {
std::vector<std::string> GameArgs(const std::string& dataDir,
                                  const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}
}  // namespace

PipedGame::PipedGame(const std::string& dataDir, const std::vector<std::string>& extra)
    : PipedChild(WordhookBinary(), GameArgs(dataDir, extra)) {}

void PipedGame::Send(const std::string& line) {
    ASSERT_TRUE(PipedChild::Send(line + "\n")) << "the game did not take " << line;
}

nlohmann::json PipedGame::ReadLine() {
    std::string line;
    return PipedChild::ReadLine(line) ? nlohmann::json::parse(line) : nlohmann::json(nullptr);
}

nlohmann::json PipedGame::StateAfter(const std::vector<std::string>& commands) {
    for (auto& c : commands) Send(c);
    Send(R"({"cmd":"state"})");
    return ReadLine();
}

}  // namespace whtest
