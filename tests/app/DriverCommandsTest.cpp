// The driver's commands are written down twice, in the app's table (with the file that
// handles each) and in the README's driver table; the game registers them at start-up. The
// three agree, and the engine names no command of the game.
#include "tests/support/HeadlessConfig.h"

#include "app/DriverCommands.h"
#include "app/GameModules.h"
#include "engine/driver/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = WORDHOOK_SOURCE_DIR;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The commands of the table rows (| `{"cmd":"NAME",…}` | …) of the README's "Driver" section.
std::vector<std::string> ReadmeCommands() {
    std::istringstream in(ReadFile(kRoot / "README.md"));
    const std::string row = "| `{\"cmd\":\"";
    std::vector<std::string> names;
    bool inDriver = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inDriver = line == "## Driver";
        if (!inDriver || line.rfind(row, 0) != 0) continue;
        size_t end = line.find('"', row.size());
        if (end != std::string::npos) names.push_back(line.substr(row.size(), end - row.size()));
    }
    return names;
}

std::vector<std::string> TableCommands() {
    std::vector<std::string> names;
    for (const auto& c : wordhook::DriverCommands::Table()) names.push_back(c.command);
    return names;
}

// The names of `a` that `b` lacks.
std::vector<std::string> Missing(const std::vector<std::string>& a,
                                 const std::vector<std::string>& b) {
    std::vector<std::string> out;
    for (const auto& name : a)
        if (std::find(b.begin(), b.end(), name) == b.end()) out.push_back(name);
    return out;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

TEST(DriverCommands, TheReadmeListsEveryCommandOfTheTableAndNoOther) {
    std::vector<std::string> readme = ReadmeCommands(), table = TableCommands();
    ASSERT_FALSE(readme.empty()) << "no command rows in the README's Driver section";
    EXPECT_EQ(Missing(table, readme), std::vector<std::string>{})
        << "commands of the app's table the README's driver table lacks: "
        << Join(Missing(table, readme));
    EXPECT_EQ(Missing(readme, table), std::vector<std::string>{})
        << "commands of the README's driver table the app's table lacks: "
        << Join(Missing(readme, table));
    std::set<std::string> once(table.begin(), table.end());
    EXPECT_EQ(once.size(), table.size()) << "a command has two rows: " << Join(table);
}

TEST(DriverCommands, TheGameRegistersExactlyTheCommandsOfTheTable) {
    {
        wh::Runtime rt(whtest::HeadlessConfig());
        ASSERT_EQ(wordhook::GameModules::Register(rt, wordhook::Options{}), 0);
        std::vector<std::string> registered = wh::Driver::Commands(), table = TableCommands();
        EXPECT_EQ(Missing(registered, table), std::vector<std::string>{})
            << "registered commands the app's table lacks";
        EXPECT_EQ(Missing(table, registered), std::vector<std::string>{})
            << "commands of the app's table nothing registers";
        rt.Shutdown();
    }
    wordhook::GameModules::Shutdown();
}

// Each file of the table exists and names its command; a command handled above the engine
// is named by no file of the engine (the engine knows nothing of the game).
TEST(DriverCommands, EachCommandIsNamedInItsFileAndAGameCommandNowhereInTheEngine) {
    std::vector<std::pair<std::string, std::string>> engineFiles;  // path, text
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "engine"))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
            engineFiles.emplace_back(e.path().lexically_relative(kRoot).generic_string(),
                                     ReadFile(e.path()));
    for (const auto& c : wordhook::DriverCommands::Table()) {
        std::string quoted = std::string("\"") + c.command + "\"";
        ASSERT_TRUE(fs::is_regular_file(kRoot / c.file)) << c.command << ": no file " << c.file;
        EXPECT_NE(ReadFile(kRoot / c.file).find(quoted), std::string::npos)
            << c.file << " does not name the command " << quoted;
        if (std::string(c.file).rfind("engine/", 0) == 0) continue;
        for (const auto& [path, text] : engineFiles)
            EXPECT_EQ(text.find(quoted), std::string::npos)
                << path << " names the game's command " << quoted << " (handled in " << c.file
                << ")";
    }
}

}  // namespace
