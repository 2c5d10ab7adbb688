#pragma once
// What every fuzzer shares: a scratch folder that lives as long as the process, whole-file
// reads and writes, and a check that stops the fuzzer like a crash when an invariant fails.
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace whfuzz {

/// Stops the run with `what` when `ok` is false (libFuzzer records the input as a crash).
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

/// A fresh folder named after `name`, removed when the process exits normally. It lies in
/// memory (/dev/shm) where there is such a place: fuzzers write and sync files for every
/// input, and a disk would make that the whole cost.
inline const std::filesystem::path& ScratchDir(const char* name) {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::filesystem::path* dir = [name] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto* d = new std::filesystem::path(
            base / (std::string("wordhook-fuzz-") + name + "-" + std::to_string(::getpid())));
        std::filesystem::remove_all(*d);
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(nullptr), ignored);
        });
        return d;
    }();
    return *dir;
}

/// The debug log stays quiet unless WORDHOOK_FUZZ_LOG is set (to read what a reproducer does).
inline void QuietLog() {
    wh::Log::SetStderr(std::getenv("WORDHOOK_FUZZ_LOG") != nullptr);
}

/// Replaces the file at `path` with exactly `bytes`.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    Require(bool(out), "the scratch folder takes a file");
}

/// The whole file, or empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace whfuzz
