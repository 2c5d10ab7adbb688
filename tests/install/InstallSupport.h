#pragma once
// Helpers for the install tests: an install into a temporary prefix, a Debian package built
// into a temporary folder, the installed binary started headless from a folder of its own.
#include "tests/support/Process.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace whtest {

/// Installs the build into a fresh prefix named `name` under the test's folder (cmake --install).
std::filesystem::path InstallTo(const std::string& name);
/// Builds the Debian package into a fresh folder (cpack -G DEB) and returns the .deb.
std::filesystem::path BuildPackage();
/// Starts `exe` from a fresh empty working folder with `args` and a script asking one state.
ProcessResult StartHeadless(const std::filesystem::path& exe, std::vector<std::string> args = {},
                            const std::vector<std::string>& env = {});
/// Checks a StartHeadless run: exit 0, no content error, one state line in the logo scene.
void ExpectLogoStart(const ProcessResult& r);
/// Width and height of a PNG from its header; {0, 0} when it is not one.
std::pair<int, int> PngSize(const std::filesystem::path& png);
/// (soname, Debian package) for every library `exe` links directly (readelf, ldd, dpkg -S).
std::vector<std::pair<std::string, std::string>> LinkedLibraryPackages(
    const std::filesystem::path& exe);
/// (soname, Debian package) for every library the build compiled in to be opened when first
/// needed (cmake/LazyLibraries.cmake); the package is "(… not in exe)" when `exe` does not
/// name the soname, so the list is what the binary really opens (ldconfig -p, dpkg -S).
std::vector<std::pair<std::string, std::string>> OpenedLibraryPackages(
    const std::filesystem::path& exe);

}  // namespace whtest
