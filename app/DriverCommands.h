#pragma once
// Every command of the headless driver and the file that carries it out. Each layer
// registers its own commands (the engine's driver its own, the finger and tap commands; the
// game the rest) as its module joins; this is the one list of all of them, for the people
// and the tests that read the README's driver table.
#include <vector>

namespace wordhook::DriverCommands {

/// A driver command and the source file (from the tree's root) whose code carries it out.
struct CommandFile {
    const char* command;
    const char* file;
};

/// Every command the game's driver answers: the README's driver table lists the same
/// commands, and the game registers exactly these at start-up.
const std::vector<CommandFile>& Table();

}  // namespace wordhook::DriverCommands
