/*
 * Checks which headers each source file may include against tables written in a Markdown file.
 * ReadTable turns the text into a Table and collects problems in its errors instead of throwing;
 * CheckTable looks for contradictions inside the table, CheckTree judges the sources, and
 * UncoveredFolders compares the rows with the folders on disk. CheckTree hands its sorted files to
 * one Checker, which reads directives through CodeScanner and ParseDirective and asks OwningFolder
 * whether an include is a project header or a library's. That Checker remembers what each project
 * header brings along, so the files on disk must not change during a run.
 */
#include "tests/layers/IncludeRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace whtest::layers {
namespace {

// The language's own headers: C++20's and C's. Rows of the third-party table are matched
// first, so a standard header a target lacks can still be banned there.
const std::set<std::string_view>& StandardHeaders() {
    // Built once on first use. The views point at string literals, which live as long as the
    // program, so nothing here can dangle.
    static const std::set<std::string_view> names = {"algorithm",
                                                     "any",
                                                     "array",
                                                     "atomic",
                                                     "barrier",
                                                     "bit",
                                                     "bitset",
                                                     "cassert",
                                                     "ccomplex",
                                                     "cctype",
                                                     "cerrno",
                                                     "cfenv",
                                                     "cfloat",
                                                     "charconv",
                                                     "chrono",
                                                     "cinttypes",
                                                     "ciso646",
                                                     "climits",
                                                     "clocale",
                                                     "cmath",
                                                     "codecvt",
                                                     "compare",
                                                     "complex",
                                                     "concepts",
                                                     "condition_variable",
                                                     "coroutine",
                                                     "csetjmp",
                                                     "csignal",
                                                     "cstdalign",
                                                     "cstdarg",
                                                     "cstdbool",
                                                     "cstddef",
                                                     "cstdint",
                                                     "cstdio",
                                                     "cstdlib",
                                                     "cstring",
                                                     "ctgmath",
                                                     "ctime",
                                                     "cuchar",
                                                     "cwchar",
                                                     "cwctype",
                                                     "deque",
                                                     "exception",
                                                     "execution",
                                                     "filesystem",
                                                     "format",
                                                     "forward_list",
                                                     "fstream",
                                                     "functional",
                                                     "future",
                                                     "initializer_list",
                                                     "iomanip",
                                                     "ios",
                                                     "iosfwd",
                                                     "iostream",
                                                     "istream",
                                                     "iterator",
                                                     "latch",
                                                     "limits",
                                                     "list",
                                                     "locale",
                                                     "map",
                                                     "memory",
                                                     "memory_resource",
                                                     "mutex",
                                                     "new",
                                                     "numbers",
                                                     "numeric",
                                                     "optional",
                                                     "ostream",
                                                     "queue",
                                                     "random",
                                                     "ranges",
                                                     "ratio",
                                                     "regex",
                                                     "scoped_allocator",
                                                     "semaphore",
                                                     "set",
                                                     "shared_mutex",
                                                     "source_location",
                                                     "span",
                                                     "sstream",
                                                     "stack",
                                                     "stdexcept",
                                                     "stop_token",
                                                     "streambuf",
                                                     "string",
                                                     "string_view",
                                                     "strstream",
                                                     "syncstream",
                                                     "system_error",
                                                     "thread",
                                                     "tuple",
                                                     "type_traits",
                                                     "typeindex",
                                                     "typeinfo",
                                                     "unordered_map",
                                                     "unordered_set",
                                                     "utility",
                                                     "valarray",
                                                     "variant",
                                                     "vector",
                                                     "version",
                                                     "assert.h",
                                                     "complex.h",
                                                     "ctype.h",
                                                     "errno.h",
                                                     "fenv.h",
                                                     "float.h",
                                                     "inttypes.h",
                                                     "iso646.h",
                                                     "limits.h",
                                                     "locale.h",
                                                     "math.h",
                                                     "setjmp.h",
                                                     "signal.h",
                                                     "stdalign.h",
                                                     "stdarg.h",
                                                     "stdatomic.h",
                                                     "stdbool.h",
                                                     "stddef.h",
                                                     "stdint.h",
                                                     "stdio.h",
                                                     "stdlib.h",
                                                     "stdnoreturn.h",
                                                     "string.h",
                                                     "tgmath.h",
                                                     "threads.h",
                                                     "time.h",
                                                     "uchar.h",
                                                     "wchar.h",
                                                     "wctype.h"};
    return names;
}

// The extension is compared with its dot and in exact case: "a.cpp" counts, "a.CPP" and "a.cpp.in"
// do not.
bool IsSourceFile(const fs::path& p) {
    static const std::set<std::string> ext = {".h", ".hh", ".hpp", ".inl", ".ipp",
                                              ".c", ".cc", ".cpp", ".cxx"};
    return ext.count(p.extension().string()) > 0;
}

// substr cuts the length to what `s` has, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// '\r' is among the blanks so that files with Windows line ends read the same. A text of blanks
// alone gives "", and the early return also keeps npos out of the substr below.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The separator is put in front of a word once `out` holds something, so there is none at either
// end: {"a", "b"} gives "a, b" and an empty list gives "".
std::string Join(const std::vector<std::string>& words, const char* sep = ", ") {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : sep) + w;
    return out;
}

bool Contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// An empty list matches nothing. JudgeHeader relies on this: a library whose onlyIn is empty falls
// through to the "no file may use it" message.
bool AnyGlob(const std::vector<std::string>& globs, std::string_view text) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const std::string& g) { return GlobMatch(g, text); });
}

bool IsLibrary(const Table& t, std::string_view name) {
    return std::any_of(t.libraries.begin(), t.libraries.end(),
                       [&](const Library& l) { return l.name == name; });
}

// Looks at the never lists alone, whichever files the rule covers. Reach uses it to keep track of
// a library that is open to every file by its own row but banned somewhere by a rule.
bool NamedByARule(const Table& t, std::string_view name) {
    return std::any_of(t.rules.begin(), t.rules.end(),
                       [&](const Rule& r) { return Contains(r.never, name); });
}

// ---- reading the tables ----

// A row's cells without the outer bars, trimmed, with the code ticks gone.
std::vector<std::string> SplitRow(std::string line) {
    // The ticks go before the split, so a name reads the same with or without them, and blanks
    // left around it fall to Trim.
    line.erase(std::remove(line.begin(), line.end(), '`'), line.end());
    std::string body = Trim(line);
    // Drops the first bar, and the last one when there is one: "| a | b |" has 9 characters and
    // keeps 7, " a | b ". A lone "|" keeps 0. The line must hold more than blanks, since substr(1)
    // on an empty body throws; ReadTable passes only lines that start with a bar.
    body = body.substr(1, body.size() - (body.size() > 1 && body.back() == '|' ? 2 : 1));
    std::vector<std::string> cells;
    std::stringstream in(body);
    // getline yields no cell after a final bar, so "| a ||" gives one cell, while "| a | |" gives
    // "a" and "". A bar inside a cell always splits it, even between ticks.
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(Trim(cell));
    return cells;
}

// Recognises the line under a table's header, such as "| --- | :-: |". Each cell needs at least
// one character, so a row with an empty cell stays an ordinary row.
bool IsRuleLine(const std::vector<std::string>& cells) {
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
    });
}

// The names of a cell; "—" is none, a folder's trailing '/' goes.
std::vector<std::string> Words(const std::string& cell) {
    std::vector<std::string> words;
    std::stringstream in(cell);
    for (std::string w; in >> w;) {
        if (w == "—" || w == "-") continue;
        // "engine/ game/" becomes {"engine", "game"}, the form in which folders are compared
        // elsewhere. The size test keeps a lone "/" from turning into an empty name.
        if (w.size() > 1 && w.back() == '/') w.pop_back();
        words.push_back(w);
    }
    return words;
}

void AddRow(Table& t, const std::string& section, const std::vector<std::string>& c,
            const std::string& where) {
    // The count is checked before a cell is touched, because the branches below index `c`
    // directly. A section not named here is held to three cells too, and its rows then have no
    // effect.
    const size_t need = section == "Not checked" ? 1 : section == "Folders" ? 2 : 3;
    if (c.size() < need) {
        t.errors.push_back(where + ": a row of \"" + section + "\" needs " + std::to_string(need) +
                           " cells");
    } else if (section == "Folders") {
        // A repeated folder is reported, and the later row replaces the earlier one. The first
        // cell is stored as written, without passing through Words, so it must carry no trailing
        // '/'.
        if (t.folders.count(c[0])) t.errors.push_back(where + ": " + c[0] + " has two rows");
        t.folders[c[0]] = Words(c[1]);
    } else if (section == "Not checked") {
        t.unchecked.push_back(c[0]);
    } else if (section == "Rules") {
        t.rules.push_back({c[0], Words(c[1]), Words(c[2])});
    } else if (section == "Third-party headers") {
        t.libraries.push_back({c[0], Words(c[1]), Words(c[2])});
    } else if (section == "Project headers") {
        t.keptHeaders.push_back({c[0], Words(c[1]), c[2]});
    }
}

// ---- reading a source file ----

// Tracks whether a line starts inside a block comment or a raw string literal, so that an
// "#include" written inside one is not taken for a directive.
class CodeScanner {
  public:
    // Ask this before Advance gets the same line: it tells the state left by the lines before, and
    // Advance moves on to the state at the line's end.
    bool LineStartsInCode() const { return !inBlock_ && !inRaw_; }
    // Walks the line by handing `i` to whichever state is active. Each step returns a larger
    // index, so the loop ends, and one line may leave a comment, pass through code and enter
    // another.
    void Advance(const std::string& line) {
        size_t i = 0;
        while (i < line.size()) {
            if (inBlock_) {
                i = Leave(line, i, "*/", inBlock_);
            } else if (inRaw_) {
                i = Leave(line, i, ")" + rawEnd_ + "\"", inRaw_);
            } else {
                i = Code(line, i);
            }
        }
    }

  private:
    // Looks for the end mark from `i` on. Without it the rest of the line is consumed and `in`
    // stays true for the next line; with it the scan goes on right behind the mark as code.
    static size_t Leave(const std::string& line, size_t i, const std::string& end, bool& in) {
        size_t at = line.find(end, i);
        if (at == std::string::npos) return line.size();
        in = false;
        return at + end.size();
    }
    // One step through code: a comment or literal is skipped or entered, else one character.
    size_t Code(const std::string& line, size_t i) {
        // `next` is '\0' at the last character, so the two-character tests below need no bounds
        // check of their own.
        char c = line[i], next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == '/' && next == '/') return line.size();
        if (c == '/' && next == '*') {
            inBlock_ = true;
            return i + 2;
        }
        // Must come before the plain quote test, or a raw string would be read as an ordinary one
        // that ends at its line. Prefixed forms such as u8R"( arrive here too, since the letters
        // before R are stepped over singly.
        if (c == 'R' && next == '"') return EnterRaw(line, i + 2);
        if (c == '"') return SkipQuoted(line, i, '"');
        // Hex digits count as well, so 0xF'F does not open a character literal that would swallow
        // the code behind it. The cast is needed because isxdigit is undefined for negative char
        // values.
        if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(line[i - 1]))))
            return SkipQuoted(line, i, '\'');  // after a digit it is a digit separator
        return i + 1;
    }
    size_t EnterRaw(const std::string& line, size_t i) {
        size_t open = line.find('(', i);
        if (open == std::string::npos) return line.size();
        // For R"x(text)x" the delimiter is "x", and Advance then looks for )x" as the end. An
        // empty delimiter gives plain )".
        rawEnd_ = line.substr(i, open - i);
        inRaw_ = true;
        return open + 1;
    }
    static size_t SkipQuoted(const std::string& line, size_t i, char quote) {
        for (++i; i < line.size(); ++i) {
            // The character after a backslash is skipped, so the \" in "a\"b" does not end the
            // literal. A backslash at the line's end pushes `i` past the size, and the final
            // return brings it back to line.size().
            if (line[i] == '\\')
                ++i;
            else if (line[i] == quote)
                return i + 1;
        }
        return line.size();
    }
    bool inBlock_ = false;
    bool inRaw_ = false;
    std::string rawEnd_;
};

// One include as it was written, not yet resolved to a path. A computed include keeps the macro's
// name, which can be matched only against the library patterns.
struct Directive {
    char open = 0;     ///< '"', '<', or 0 for a computed include
    std::string name;  ///< the path between the quotes, or the macro's name
};

// "#  include <x>" → {'<', "x"}; false when the line is no include directive.
bool ParseDirective(const std::string& line, Directive& d) {
    std::string s = Trim(line);
    if (s.empty() || s[0] != '#') return false;
    s = Trim(s.substr(1));
    // include_next begins with the same seven letters and has to be ruled out by name.
    if (!StartsWith(s, "include") || StartsWith(s, "include_next")) return false;
    s = Trim(s.substr(7));
    if (s.empty()) return false;
    if (s[0] == '"' || s[0] == '<') {
        size_t close = s.find(s[0] == '"' ? '"' : '>', 1);
        if (close == std::string::npos) return false;
        // For "a.h" with its quotes the closing quote is at 4, so substr(1, 3) gives a.h. Whatever
        // follows it, such as a comment, is ignored.
        d = {s[0], s.substr(1, close - 1)};
        return true;
    }
    // No quote or bracket, so this is a macro: its name runs up to the first character that is no
    // letter, digit or underscore. Without such a name the line does not count as an include.
    size_t end = 0;
    while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_'))
        ++end;
    d = {0, s.substr(0, end)};
    return end > 0;
}

std::string AsWritten(const Directive& d) {
    if (d.open == '"') return "\"" + d.name + "\"";
    if (d.open == '<') return "<" + d.name + ">";
    return d.name;
}

// ---- judging one include ----

struct Line {
    int number = 0;
    Directive d;
};

// Every include directive of a file, in order.
std::vector<Line> ReadDirectives(const fs::path& file) {
    std::vector<Line> out;
    std::ifstream in(file);
    CodeScanner scan;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        Directive d;
        // The question comes before scan.Advance, so a directive that itself opens a block comment
        // at its end is still counted. `n` is raised only at the end of the loop, hence n + 1 for
        // a number that starts at 1.
        if (scan.LineStartsInCode() && ParseDirective(line, d)) out.push_back({n + 1, d});
        scan.Advance(line);
        ++n;
    }
    return out;
}

// A restricted third-party header a project file brings along, and the chain it comes by.
struct Brought {
    Directive header;
    std::string chain;  ///< "a.h → b.h": the project files it is included through
};

// Judges the includes of one tree. It keeps a reference to the Table, which must outlive it, and
// shares its record of reached headers between files, so a common header is read for this purpose
// once.
class Checker {
  public:
    Checker(const Table& t, const fs::path& root) : t_(t), root_(root) {}

    // `rel` is the path from the root with forward slashes. An include gives at most one
    // violation, the first reason Judge finds, even if several would apply.
    void File(const std::string& rel, std::vector<Violation>& out) {
        for (const Line& l : ReadDirectives(root_ / rel)) {
            std::string why = Judge(rel, l.d);
            if (!why.empty()) out.push_back({rel, l.number, AsWritten(l.d), why});
        }
    }

  private:
    // Why `d` may not stand in `file`, or "" when it may.
    std::string Judge(const std::string& file, const Directive& d) {
        // A macro cannot be resolved to a file, so it goes straight to the library patterns.
        if (d.open == 0) return JudgeHeader(file, d);
        std::string target = ProjectPath(file, d);
        std::string folder = OwningFolder(t_, target);
        // A path in no listed folder is taken for a library or standard header. For project
        // headers the checks run from the folder to the single header to what it brings along, and
        // the first reason ends them.
        if (folder.empty()) return JudgeHeader(file, d);
        std::string why = JudgeFolder(file, folder);
        if (why.empty()) why = JudgeKept(file, target);
        return why.empty() ? JudgeBrought(file, target) : why;
    }
    // The include as a path from the root: a quoted one next to the file when it is there
    // (or starts with '.'), else from the root like every other.
    std::string ProjectPath(const std::string& file, const Directive& d) const {
        // In "engine/a/B.cpp" a quoted "C.h" becomes "engine/a/C.h" if that file exists, else
        // "C.h" from the root. "../b/D.h" becomes "engine/b/D.h" even when it is missing, because
        // lexically_normal works on the text alone.
        fs::path beside = fs::path(file).parent_path() / d.name;
        bool relative = d.open == '"' && (StartsWith(d.name, ".") || fs::exists(root_ / beside));
        return (relative ? beside : fs::path(d.name)).lexically_normal().generic_string();
    }
    std::string JudgeFolder(const std::string& file, const std::string& target) const {
        std::string own = OwningFolder(t_, file);
        // A folder may always include itself, whatever the rules say; CheckTable leaves out the
        // same case.
        if (target == own) return {};
        // Rules come before the allowed list so that the message carries the rule's own text.
        // Names are compared whole: a rule against "engine" does not cover "engine/a" when that
        // has a row of its own.
        for (const Rule& r : t_.rules)
            if (AnyGlob(r.files, file) && Contains(r.never, target)) return r.text;
        // at() throws for a folder without a row. CheckTree passes only files that some row owns,
        // and another caller has to do the same.
        const auto& allowed = t_.folders.at(own);
        if (Contains(allowed, target)) return {};
        if (allowed.empty()) return own + " includes nothing but itself";
        return own + " may include only " + Join(allowed);
    }
    // A kept header stands only in the files of its row.
    std::string JudgeKept(const std::string& file, const std::string& target) const {
        // Applies within one folder too, since Judge gets here whenever JudgeFolder has no
        // objection. If several rows match the header, the file must be admitted by each of them.
        for (const KeptHeader& k : t_.keptHeaders)
            if (GlobMatch(k.header, target) && !AnyGlob(k.onlyIn, file))
                return target + " is kept to " + Join(k.onlyIn) + ": " + k.because;
        return {};
    }
    std::string JudgeHeader(const std::string& file, const Directive& d) const {
        const Library* lib = LibraryOf(d);
        // A rule's ban is tested before the library's own row, so it holds even where that row
        // lets every file in.
        if (lib)
            for (const Rule& r : t_.rules)
                if (AnyGlob(r.files, file) && Contains(r.never, lib->name))
                    return AsWritten(d) + " is " + lib->name + "'s: " + r.text;
        if (lib && AnyGlob(lib->onlyIn, file)) return {};
        if (lib && lib->onlyIn.empty())
            return AsWritten(d) + " is " + lib->name + ": no file may use it";
        if (lib)
            return AsWritten(d) + " is " + lib->name + "'s: only " + Join(lib->onlyIn) +
                   " may include it";
        // The library table has been asked by now, so only an unlisted name reaches this test. A
        // macro is excluded: it passes as a listed library or not at all.
        if (d.open != 0 && StandardHeaders().count(d.name)) return {};
        return AsWritten(d) +
               " is in no folder of the table, no standard header and no listed library";
    }
    // A project header may not hand a library on to a file that may not include it.
    std::string JudgeBrought(const std::string& file, const std::string& header) {
        // Each header found behind `header` is judged as if `file` had written it itself. If a.cpp
        // includes a.h, which includes b.h with a banned <x.h>, the reason names <x.h> and the
        // chain "a.h → b.h".
        for (const Brought& b : Reach(header)) {
            std::string why = JudgeHeader(file, b.header);
            if (!why.empty())
                return "brings " + AsWritten(b.header) + " through " + b.chain + ": " + why;
        }
        return {};
    }
    const Library* LibraryOf(const Directive& d) const {
        // The first matching row wins, so a narrow pattern must stand above a wider one that also
        // covers it. The pointer leads into the Table and is good as long as that is unchanged.
        for (const Library& lib : t_.libraries)
            if (AnyGlob(lib.headers, d.name)) return &lib;
        return nullptr;
    }
    // The restricted library headers `file` includes, itself or through project headers: a
    // library every file may use counts only where a rule keeps some files from it.
    const std::vector<Brought>& Reach(const std::string& file) {
        auto known = reach_.find(file);
        if (known != reach_.end()) return known->second;
        std::vector<Brought> found;
        reach_[file];  // a header that includes itself in a loop ends here
        for (const Line& l : ReadDirectives(root_ / file)) {
            std::string target = l.d.open ? ProjectPath(file, l.d) : "";
            bool project = l.d.open && !OwningFolder(t_, target).empty();
            // A header in a listed folder is followed only when it exists on disk.
            if (project && fs::is_regular_file(root_ / target)) {
                // Puts this file in front of the chain: "b.h" found from a.h becomes "a.h → b.h".
                // A library reached by two ways is listed once for each, with its own chain.
                for (const Brought& b : Reach(target))
                    found.push_back({b.header, file + " → " + b.chain});
            } else if (const Library* lib = LibraryOf(l.d);
                       lib && (!Contains(lib->onlyIn, "**") || NamedByARule(t_, lib->name))) {
                found.push_back({l.d, file});
            }
        }
        return reach_[file] = std::move(found);
    }

    const Table& t_;
    fs::path root_;
    // Keyed by path from the root. A std::map leaves its elements in place as it grows, so the
    // references Reach returns outlast later insertions.
    std::map<std::string, std::vector<Brought>> reach_;
};

// Depth-first walk along the allowed lists. `path` is the chain from the start to here, `done`
// every name visited so far, and the messages go to `out`.
void FindCycle(const Table& t, const std::string& at, std::vector<std::string>& path,
               std::set<std::string>& done, std::vector<std::string>& out) {
    // Must come before the test of `done`, which already holds every folder on the path and would
    // hide the loop. With a → b → a the path is [a, b] and the message reads "a → b → a"; a folder
    // that lists itself gives "a → a".
    auto seen = std::find(path.begin(), path.end(), at);
    if (seen != path.end()) {
        std::vector<std::string> loop(seen, path.end());
        loop.push_back(at);
        out.push_back("the folders form a cycle: " + Join(loop, " → "));
        return;
    }
    // Stops at a folder walked before, so that a loop is not told again from another start, and at
    // a name without a row, which CheckTable reports.
    if (!done.insert(at).second || !t.folders.count(at)) return;
    path.push_back(at);
    for (const auto& next : t.folders.at(at)) FindCycle(t, next, path, done, out);
    path.pop_back();
}

}  // namespace

bool GlobMatch(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (StartsWith(pattern, "**")) {
        // Runs up to and including text.size(), so that the stars may also take the whole rest or
        // nothing.
        for (size_t i = 0; i <= text.size(); ++i)
            if (GlobMatch(pattern.substr(2), text.substr(i))) return true;
        return false;
    }
    if (pattern[0] == '*') {
        for (size_t i = 0; i <= text.size(); ++i) {
            if (GlobMatch(pattern.substr(1), text.substr(i))) return true;
            if (i < text.size() && text[i] == '/') return false;
        }
        return false;
    }
    return !text.empty() && pattern[0] == text[0] && GlobMatch(pattern.substr(1), text.substr(1));
}

Table ReadTable(const fs::path& file) {
    Table t;
    std::ifstream in(file);
    if (!in) t.errors.push_back("cannot read " + file.string());
    std::string section;
    // True once the current section has had its header row. Rows count as data only after that, so
    // each section is expected to hold one table.
    bool header = false;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        // Only second-level headings start a section; under "### " the current one goes on.
        if (StartsWith(line, "## ")) {
            section = Trim(line.substr(3));
            header = false;
        } else if (StartsWith(Trim(line), "|")) {
            auto cells = SplitRow(line);
            // Skipped before `header` is looked at, so the dashes are taken neither for the header
            // nor for a row.
            if (IsRuleLine(cells)) continue;
            if (header)
                AddRow(t, section, cells, file.filename().string() + ":" + std::to_string(n));
            header = true;
        }
    }
    // eof is set only when reading got to the end, so a file that could not be opened gets the one
    // message above and is not also said to lack tables.
    if (in.eof() && (t.folders.empty() || t.rules.empty() || t.libraries.empty()))
        t.errors.push_back(file.string() + " lacks a Folders, Rules or Third-party headers table");
    return t;
}

std::vector<std::string> CheckTable(const Table& t) {
    std::vector<std::string> out;
    for (const auto& [folder, allowed] : t.folders) {
        for (const auto& a : allowed) {
            if (!t.folders.count(a)) out.push_back(folder + " may include " + a + ", no folder");
            for (const Rule& r : t.rules)
                if (a != folder && AnyGlob(r.files, folder + "/x.cpp") && Contains(r.never, a))
                    out.push_back(folder + " may include " + a + ", but " + r.text);
        }
    }
    // A misspelt name in a never list would match nothing and leave the rule without effect, so
    // each must be a known folder or library.
    for (const Rule& r : t.rules)
        for (const auto& f : r.never)
            if (!t.folders.count(f) && !IsLibrary(t, f))
                out.push_back("\"" + r.text + "\" names " + f + ", no folder or library");
    // JudgeKept is asked only about paths inside a listed folder, so a row for a header elsewhere
    // could not apply.
    for (const KeptHeader& k : t.keptHeaders)
        if (OwningFolder(t, k.header).empty())
            out.push_back("the kept header " + k.header + " is in no folder");
    // Shared by all starts, while each start gets an empty path.
    std::set<std::string> done;
    for (const auto& [folder, allowed] : t.folders) {
        std::vector<std::string> path;
        FindCycle(t, folder, path, done, out);
    }
    return out;
}

std::string OwningFolder(const Table& t, std::string_view path) {
    std::string best;
    for (const auto& [folder, allowed] : t.folders) {
        // The added '/' keeps "engine" from owning "engineer/a.h"; the equality covers the
        // folder's own name.
        bool owns = path == folder || StartsWith(path, folder + "/");
        // The longest row wins: with "engine" and "engine/a" listed, "engine/a/B.h" belongs to
        // "engine/a". The result is "" when no row fits, which callers read as no project path.
        if (owns && folder.size() > best.size()) best = folder;
    }
    return best;
}

std::vector<Violation> CheckTree(const Table& t, const fs::path& root, int* files) {
    std::vector<std::string> paths;
    for (const auto& [folder, allowed] : t.folders) {
        // A row without a folder is left to UncoveredFolders; the iterator below would throw on
        // it.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            std::string rel = e.path().lexically_relative(root).generic_string();
            // Walking "engine" also meets the files of a nested row "engine/a". Taking only those
            // whose owner is this row lists each file once.
            if (e.is_regular_file() && IsSourceFile(e.path()) && OwningFolder(t, rel) == folder)
                paths.push_back(rel);
        }
    }
    // Directory order is unspecified, so sorting makes the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    std::vector<Violation> out;
    Checker check(t, root);
    for (const auto& p : paths) check.File(p, out);
    // `files` may be null. The count covers the files judged, not those with violations.
    if (files) *files = int(paths.size());
    return out;
}

std::vector<std::string> UncoveredFolders(const Table& t, const fs::path& root) {
    // A set, because a folder with ten unlisted sources should give one message; it also sorts the
    // result.
    std::set<std::string> out;
    for (const auto& [folder, allowed] : t.folders)
        if (!fs::is_directory(root / folder)) out.insert(folder + " is a row but no folder");
    auto options = fs::directory_options::skip_permission_denied;
    for (auto it = fs::recursive_directory_iterator(root, options);
         it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = it->path().lexically_relative(root).generic_string();
        std::string name = it->path().filename().string();
        // Leaves out hidden folders, build trees, known by their CMakeCache.txt, and the "Not
        // checked" rows, which must be written as paths from the root without a trailing '/'.
        bool skip = name[0] == '.' || fs::exists(it->path() / "CMakeCache.txt") ||
                    Contains(t.unchecked, rel);
        // Has to be called before the loop's ++it, which would otherwise step into the folder.
        // Only folders are skipped this way; a file goes on to the test below.
        if (it->is_directory() && skip) it.disable_recursion_pending();
        if (it->is_regular_file() && IsSourceFile(it->path()) && OwningFolder(t, rel).empty())
            out.insert(fs::path(rel).parent_path().generic_string() +
                       " holds C++ files but is no row of the table");
    }
    return {out.begin(), out.end()};
}

// Gives one line such as "engine/a.cpp:12: #include <x.h>: reason", with the place first in the
// file:line form.
std::string Describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": #include " + v.include + ": " + v.reason;
}

}  // namespace whtest::layers
