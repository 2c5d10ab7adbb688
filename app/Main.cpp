/*
 * Passes the arguments after the program name to the parser, then exits with RunApp's result, or
 * with 1 when parsing fails.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = wordhook::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "wordhook: %s (see --help)\n", error.c_str());
        return 1;
    }
    return wordhook::RunApp(*options);
}
