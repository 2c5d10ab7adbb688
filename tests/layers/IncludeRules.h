#pragma once
// The include rules of cmake/Layers.md and the checker that holds a source tree to them.
// Paths are relative to the tree's root with '/' separators ("engine/ui/Button.cpp").
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace whtest::layers {

/// A file matching one of `files` may not include any folder or library of `never`.
struct Rule {
    std::string text;
    std::vector<std::string> files;  ///< globs over file paths
    std::vector<std::string> never;  ///< folder names and names of libraries of the table
};

/// A third-party library: the headers that are its, and the files that may include them.
struct Library {
    std::string name;
    std::vector<std::string> headers;  ///< globs over header names or macro names
    std::vector<std::string> onlyIn;   ///< globs over file paths; empty: nowhere
};

/// A project header that only the files of `onlyIn` may include.
struct KeptHeader {
    std::string header;               ///< a glob over project paths ("play/GameManager.h")
    std::vector<std::string> onlyIn;  ///< globs over file paths
    std::string because;
};

struct Table {
    std::map<std::string, std::vector<std::string>> folders;  ///< folder → may include
    std::vector<std::string> unchecked;                       ///< top folders not checked
    std::vector<Rule> rules;
    std::vector<Library> libraries;
    std::vector<KeptHeader> keptHeaders;
    std::vector<std::string> errors;  ///< the file's own faults: a missing table, a bad row
};

struct Violation {
    std::string file;
    int line = 0;
    std::string include;  ///< as written: "play/GameManager.h", <SDL2/SDL.h>, FT_FREETYPE_H
    std::string reason;
};

/// `*` matches a run of characters without '/', `**` any run.
bool GlobMatch(std::string_view pattern, std::string_view text);

/// Reads the tables of a Layers.md; faults of the file itself land in `errors`.
Table ReadTable(const std::filesystem::path& file);

/// The table's own contradictions: a row that allows what a rule forbids, a folder that
/// names an unknown folder, a cycle between folders, a kept header in no folder.
std::vector<std::string> CheckTable(const Table& table);

/// The folder that owns `path`: the longest row of the table that is a prefix of it, or "".
std::string OwningFolder(const Table& table, std::string_view path);

/// Every include of every C++ file under the table's folders that breaks a rule; `files`
/// receives how many files were read.
std::vector<Violation> CheckTree(const Table& table, const std::filesystem::path& root,
                                 int* files = nullptr);

/// Folders holding C++ files that neither a row nor "Not checked" covers, and rows whose
/// folder does not exist. Build trees (a CMakeCache.txt) and hidden folders are skipped.
std::vector<std::string> UncoveredFolders(const Table& table, const std::filesystem::path& root);

/// "file:line: #include X: reason", as a compiler would put it.
std::string Describe(const Violation& v);

}  // namespace whtest::layers
