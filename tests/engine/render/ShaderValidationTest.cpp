// Every shader, with the header the loader puts in front of it, must pass glslangValidator
// both as GLSL 330 core (desktop) and as GLSL ES 3.00 (phones).
#include "engine/render/ShaderLibrary.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The child is given it so that it runs in the
// test's own environment.
extern char** environ;
namespace fs = std::filesystem;

namespace wh {
namespace {

// Returns the validator's exit code, or -1 when it could not be started or did not exit normally,
// so 0 means it ran and accepted the file.
int RunValidator(const std::string& file, const std::string& log) {
    std::vector<std::string> args = {"glslangValidator", file};
    // These point into the strings of `args`, which must stay unchanged until the spawn. The list
    // has to end with a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Done in the child: its standard output becomes the log, while the test's own output stays
    // where it was.
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawnp(&pid, "glslangValidator", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Shaders, EveryShaderValidatesAsCore330AndEs300) {
    auto files = ShaderLibrary::Files();
    // Without a lower bound, an empty list would pass the loop below unchecked.
    ASSERT_GE(files.size(), 10u);
    // The process id keeps test runs going on at once out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("wh-glsl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto& f : files) {
        // The header brings the `#version` line, so a source must not have its own.
        EXPECT_EQ(std::string(ShaderLibrary::Source(f)).find("#version"), std::string::npos) << f;
        for (auto flavor : {GlslFlavor::Core330, GlslFlavor::Es300}) {
            const char* tag = flavor == GlslFlavor::Core330 ? "core" : "es";
            fs::path sub = dir / tag;
            fs::create_directories(sub);
            fs::path path = sub / f;  // the extension tells the validator the stage
            // The unnamed stream closes at the end of this statement, so the file is complete
            // before the validator opens it.
            std::ofstream(path) << ShaderLibrary::WithHeader(ShaderLibrary::Source(f), flavor);
            std::string log = (sub / (f + ".log")).string();
            int rc = RunValidator(path.string(), log);
            std::ifstream in(log);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(rc, 0) << f << " as " << tag << ":\n" << text;
        }
    }
    fs::remove_all(dir);
}

TEST(Shaders, HeaderNamesTheVersionAndEsPrecision) {
    std::string core = ShaderLibrary::WithHeader("void main() {}\n", GlslFlavor::Core330);
    std::string es = ShaderLibrary::WithHeader("void main() {}\n", GlslFlavor::Es300);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(core.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    EXPECT_TRUE(ShaderLibrary::Source("no-such.frag").empty());
}

}  // namespace
}  // namespace wh
