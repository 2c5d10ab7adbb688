/*
 * Installs or packages the build, starts the resulting game, and finds which Debian packages own
 * the libraries it uses. The work is done by command line tools whose text output is parsed here,
 * so the helpers depend on the formats of readelf, ldd, dpkg and ldconfig. A tool that fails is
 * recorded as a test failure, or shown as a bracketed note in place of a package name, and the
 * helper still returns. Linked libraries are found through the ELF entries, those opened at run
 * time through their names inside the binary.
 */
#include "tests/install/InstallSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace whtest {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The NEEDED entries of an ELF file.
std::vector<std::string> Needed(const fs::path& exe) {
    auto r = RunProcess("/usr/bin/readelf", {"-d", exe.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> out;
    for (auto& line : Lines(r.out)) {
        // Other dynamic entries, such as a run path, also carry brackets, so the bracket counts
        // only on a NEEDED line. The name is the text between the brackets.
        size_t open = line.find("(NEEDED)") == std::string::npos ? line.npos : line.find('[');
        if (open != line.npos) out.push_back(line.substr(open + 1, line.find(']') - open - 1));
    }
    return out;
}

// soname → the path the loader resolves it to, from ldd.
std::map<std::string, std::string> Resolved(const fs::path& exe) {
    auto r = RunProcess("/usr/bin/ldd", {exe.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> out;
    for (auto& line : Lines(r.out)) {
        // A line like "linux-vdso.so.1 (0x…)" has no arrow and path, so it matches neither form
        // below and is left out.
        std::istringstream words(line);
        std::string name, arrow, path;
        if (!(words >> name)) continue;
        // The dynamic loader is listed by its path alone: "/lib64/ld-linux-x86-64.so.2 (0x…)".
        if (name.front() == '/')
            out[fs::path(name).filename().string()] = name;
        else if (words >> arrow >> path && arrow == "=>")
            out[name] = path;
    }
    return out;
}

// The package that owns `path`; dpkg records some libraries under /usr/lib and some under
// /lib, and on a merged /usr both are the same file.
std::string OwningPackage(const std::string& path) {
    bool underUsr = path.rfind("/usr/", 0) == 0;
    // Tries the path as given, then its twin: /usr/lib/x becomes /lib/x by dropping four
    // characters, and /lib/x becomes /usr/lib/x.
    for (const std::string& p : {path, underUsr ? path.substr(4) : "/usr" + path}) {
        auto r = RunProcess("/usr/bin/dpkg", {"-S", p});
        // dpkg answers "package:arch: path" or "package: path", so cutting at the first colon
        // leaves the bare package name in both cases.
        if (r.exitCode == 0) return r.out.substr(0, r.out.find_first_of(":"));
    }
    return "(no package owns " + path + ")";
}

// soname → path from the loader's cache (ldconfig -p), for this machine's word size.
std::map<std::string, std::string> LoaderCache() {
    auto r = RunProcess("/sbin/ldconfig", {"-p"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> out;
    for (auto& line : Lines(r.out)) {
        // "\tlibcurl.so.4 (libc6,x86-64) => /lib/x86_64-linux-gnu/libcurl.so.4"
        std::istringstream words(line);
        std::string name, kind, arrow, path;
        // Also skips the heading line that ldconfig prints, whose fourth word is not followed by
        // this arrow form.
        if (!(words >> name >> kind >> arrow >> path) || arrow != "=>") continue;
        bool wide = kind.find("64") != std::string::npos;
        // Keeps 64-bit entries in a 64-bit test program and the others in a 32-bit one. emplace
        // keeps the first path listed for a name.
        if (wide == (sizeof(void*) == 8)) out.emplace(name, path);
    }
    return out;
}

// Reads in binary mode and keeps zero bytes, which the search for library names relies on.
std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// Needs a finished build, since it installs from the build directory. The prefix is returned even
// when the install fails, so a caller may get an incomplete tree along with the recorded failure.
fs::path InstallTo(const std::string& name) {
    fs::path prefix = TempDir(name);
    auto r = RunProcess(WORDHOOK_CMAKE, {"--install", WORDHOOK_BINARY_DIR, "--prefix", prefix});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return prefix;
}

fs::path BuildPackage() {
    fs::path dir = TempDir("package");
    auto r = RunProcess(WORDHOOK_CPACK,
                        {"--config", std::string(WORDHOOK_BINARY_DIR) + "/CPackConfig.cmake", "-G",
                         "DEB", "-B", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".deb") return e.path();
    // Reached only when no .deb turned up. The caller then gets an empty path as well as the
    // failure.
    ADD_FAILURE() << "cpack made no .deb in " << dir << ":\n" << r.out;
    return {};
}

ProcessResult StartHeadless(const fs::path& exe, std::vector<std::string> args,
                            const std::vector<std::string>& env) {
    fs::path cwd = TempDir("cwd");
    // Changes the directory of the whole test process, so exe and later paths must be absolute.
    // Starting in an unrelated directory shows that the game does not find its content through the
    // current one.
    EXPECT_EQ(chdir(cwd.c_str()), 0);
    // The fixed options go before the caller's. The script "-" is fed through standard input: it
    // asks for the state once and quits, which is why ExpectLogoStart wants exactly one line.
    args.insert(args.begin(), {"--headless", "--script", "-"});
    return RunProcess(exe.string(), args, "{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n", env);
}

// A fatal check here leaves only this function, and the caller carries on. The line count must be
// checked before the first line is parsed.
void ExpectLogoStart(const ProcessResult& r) {
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("content error"), std::string::npos) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    auto state = nlohmann::json::parse(r.lines[0]);
    EXPECT_EQ(state["scene"]["name"], "Logo");
    EXPECT_EQ(state["log"], nlohmann::json::array()) << "nothing went wrong at start-up";
}

// Reads just the first 24 bytes: the chunk name at 12, then width at 16 and height at 20, high
// byte first. Bytes 0, 0, 1, 0x2C give 256 + 44 = 300. A missing, short or different file gives
// {0, 0}.
std::pair<int, int> PngSize(const fs::path& png) {
    unsigned char h[24] = {};
    std::ifstream in(png, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || std::string(h + 12, h + 16) != "IHDR")
        return {0, 0};
    auto be32 = [&](int at) {
        return int(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3];
    };
    return {be32(16), be32(20)};
}

std::vector<std::pair<std::string, std::string>> LinkedLibraryPackages(const fs::path& exe) {
    auto paths = Resolved(exe);
    std::vector<std::pair<std::string, std::string>> out;
    // ldd also lists libraries pulled in by other libraries, so the loop follows the binary's own
    // NEEDED entries and uses ldd just for their paths.
    for (auto& lib : Needed(exe)) {
        auto it = paths.find(lib);
        out.emplace_back(lib, it == paths.end() ? "(not found by ldd)" : OwningPackage(it->second));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> OpenedLibraryPackages(const fs::path& exe) {
    auto cache = LoaderCache();
    std::string binary = FileText(exe);
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* lib : {WORDHOOK_CURL_SONAME, WORDHOOK_SDL_SONAME}) {
        auto it = cache.find(lib);
        // The added zero byte makes the match end where the name ends, so a longer name such as
        // "libx.so.40" cannot pass for "libx.so.4".
        if (binary.find(std::string(lib) + '\0') == std::string::npos)
            out.emplace_back(lib, "(" + std::string(lib) + " not in " + exe.string() + ")");
        else
            out.emplace_back(
                lib, it == cache.end() ? "(not in ldconfig -p)" : OwningPackage(it->second));
    }
    return out;
}

}  // namespace whtest
