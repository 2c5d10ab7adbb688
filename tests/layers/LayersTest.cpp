// The include graph: every source file keeps to cmake/Layers.md, and a wrong include is
// named with its file, its line and the rule it breaks wherever it is written.
#include "tests/layers/IncludeRules.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fs = std::filesystem;
using namespace whtest::layers;

namespace {

// The build supplies WORDHOOK_SOURCE_DIR, the checkout this test was configured from. The tests of
// the real tree join their paths to it, so they don't depend on the working directory the test
// program is started in.
const fs::path kRoot = WORDHOOK_SOURCE_DIR;

// The real table is read on the first call and kept for the rest of the process. It is handed out
// const because the tests share it; a test that needs an altered table starts from SmallTable
// instead. Faults in the file do not stop a caller here: they stay in `errors`, and
// TheTableReadsWithoutFaults is the test that reports them.
const Table& RealTable() {
    static const Table t = ReadTable(kRoot / "cmake" / "Layers.md");
    return t;
}

// Puts a line break before an entry rather than after it, so a list streamed behind a gtest
// message starts on a fresh line: {"a", "b"} becomes "\n  a\n  b", and an empty list adds nothing.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// Two kinds of fault are kept apart: rows that could not be read, and rows that read well but
// contradict each other. Both are EXPECTs, so one run shows both lists.
TEST(Layers, TheTableReadsWithoutFaults) {
    const Table& t = RealTable();
    EXPECT_TRUE(t.errors.empty()) << Lines(t.errors);
    // The second CheckTable call runs only when the expectation fails, since gtest evaluates the
    // streamed message only then.
    EXPECT_TRUE(CheckTable(t).empty()) << Lines(CheckTable(t));
}

// A failure is added for each violation instead of stopping at the first, so one run lists the
// includes to mend across the tree.
TEST(Layers, EverySourceFileKeepsToTheTable) {
    int files = 0;
    for (const Violation& v : CheckTree(RealTable(), kRoot, &files)) ADD_FAILURE() << Describe(v);
    // A walk that finds no files also finds no violations, and the loop above would pass on it.
    // The count catches that: a wrong root gives 0 files, which is not above 100.
    EXPECT_GT(files, 100) << "the walk missed the source tree";
}

// A kept header that is renamed or deleted would leave its row guarding a path nobody includes,
// and the tree check alone would stay green.
TEST(Layers, EveryKeptHeaderIsAFileOfTheTree) {
    // With no kept headers the loop below would run zero times and pass, so an empty list has to
    // fail first.
    ASSERT_FALSE(RealTable().keptHeaders.empty());
    // The header is joined to the root as a plain path, not matched as a glob, so a row of the
    // real table has to spell out one file to pass here.
    for (const KeptHeader& k : RealTable().keptHeaders)
        EXPECT_TRUE(fs::is_regular_file(kRoot / k.header)) << k.header << " is gone";
}

// Covers both directions: a new source folder must get a row or be listed as not checked, and a
// row must go when its folder does.
TEST(Layers, EveryFolderWithSourcesIsARow) {
    auto uncovered = UncoveredFolders(RealTable(), kRoot);
    EXPECT_TRUE(uncovered.empty()) << Lines(uncovered);
}

// ---- a tree of one file, checked against the real table ----

struct IncludeCase {
    // Becomes the test's name through CaseName, so it must stay unique within its list even after
    // spaces and punctuation are replaced.
    const char* name;
    // Relative to the temporary root. The path matters as much as the text, because it picks the
    // row, the rules and the library permissions that apply.
    const char* file;    ///< where the file is written
    const char* text;    ///< the file's text after a first comment line
    // Compared as a substring. An empty string is found in any reason, so a case in the
    // WrongInclude list needs a real piece of text here; RightInclude does not read the field.
    const char* reason;  ///< a part of the expected reason; "" when the file is fine
    /// More files of the tree (path, text) that the file includes.
    std::vector<std::pair<const char*, const char*>> others = {};
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure; without
// it the struct would be shown as raw bytes.
void PrintTo(const IncludeCase& c, std::ostream* os) {
    *os << c.name;
}

// gtest accepts only letters, digits and underscores in a parameter name. "SDL outside the
// backends" becomes "SDL_outside_the_backends"; two names that differ only in punctuation would
// become equal, and gtest rejects duplicates.
std::string CaseName(const ::testing::TestParamInfo<IncludeCase>& info) {
    std::string n = info.param.name;
    // The cast is needed because isalnum is undefined for a negative char, which a non-ASCII byte
    // in a name can be where char is signed.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// Builds a tiny source tree for a case and holds it to the real table. Most included headers are
// not written to the tree, so those cases also show that an include is judged by its path even
// when the file behind it does not exist.
class OneFileTree : public ::testing::TestWithParam<IncludeCase> {
  protected:
    // The file, an empty header beside it so that its own quoted includes resolve, and the
    // case's other files.
    std::vector<Violation> Check(const IncludeCase& c) {
        fs::path root = whtest::TempDir("layers");
        Write(root / c.file, "// a file of the tree\n" + std::string(c.text) + "\n");
        Write((root / c.file).parent_path() / "Beside.h", "#pragma once\n");
        // These paths start at the root, not at the case's folder. The files belong to the checked
        // tree too, so their own includes must be allowed: Store.h may include <sqlite3.h> because
        // it lies in engine/services.
        for (const auto& [path, text] : c.others) Write(root / path, text);
        return CheckTree(RealTable(), root);
    }
    // The folders must come first, since an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed at the end of the statement, before CheckTree
    // reads it.
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

// An own class, though empty, gives the wrong cases their own suite; with one shared class both
// parameter lists would run through both tests.
class WrongInclude : public OneFileTree {};

TEST_P(WrongInclude, IsNamedWithItsFileLineAndRule) {
    const IncludeCase& c = GetParam();
    auto found = Check(c);
    // Exactly one report is expected even where one include breaks several entries. It is an
    // ASSERT because the lines below index found[0].
    ASSERT_EQ(found.size(), 1u);
    // The path must come back relative to the root, as the case wrote it. For a header that hands
    // a library on, the blame falls on the file that includes the header, not on the header.
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_NE(found[0].reason.find(c.reason), std::string::npos) << Describe(found[0]);
}

// The expected reasons quote the wording of cmake/Layers.md, so rewording a rule there means
// changing it here. In the two-header Box2D case, play/Bad.cpp includes Body.h, whose "B2.h" is
// resolved beside it to engine/physics/B2.h, which includes <box2d/box2d.h>; the reason must name
// both headers in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongInclude,
    ::testing::Values(
        IncludeCase{"engine includes play", "engine/ui/Bad.cpp", "#include \"play/GameManager.h\"",
                    "the engine never includes a game folder"},
        IncludeCase{"engine includes a game folder with angles", "engine/core/Bad.h",
                    "#include <skins/SkinData.h>", "the engine never includes a game folder"},
        IncludeCase{"base includes progress", "base/Bad.h", "#include \"progress/PlayerRecord.h\"",
                    "the base layer includes no other game folder"},
        IncludeCase{"UI kit includes a scene", "ui/Bad.cpp",
                    "#include \"stageselect/StageSelectManager.h\"", "sit below the scenes"},
        IncludeCase{"relative path into a scene", "ads/Bad.cpp",
                    "#include \"../play/GameManager.h\"", "sit below the scenes"},
        IncludeCase{"play includes stageselect", "play/Bad.cpp",
                    "#include \"stageselect/StageSelectManager.h\"",
                    "scenes never include each other"},
        IncludeCase{"stageselect includes play", "stageselect/Bad.cpp",
                    "#include \"play/GameManager.h\"", "scenes never include each other"},
        IncludeCase{"skinselect includes stageselect", "skinselect/Bad.cpp",
                    "  #  include \"stageselect/StageSelectScene.h\"",
                    "scenes never include each other"},
        IncludeCase{"a scene includes app", "play/Bad.cpp", "#include \"app/GameApp.h\"",
                    "app is the top"},
        IncludeCase{"a folder its row does not list", "base/Bad.cpp",
                    "#include \"engine/render/Mesh.h\"", "base may include only engine/core"},
        IncludeCase{"the engine's bottom includes above it", "engine/core/Bad.cpp",
                    "#include \"engine/ui/Button.h\"", "engine/core includes nothing but itself"},
        IncludeCase{"the assets include the renderer", "engine/assets/Bad.cpp",
                    "#include \"engine/render/Mesh.h\"",
                    "engine/assets may include only engine/core, engine/ui"},
        IncludeCase{"game code reaches Box2D", "play/Bad.cpp", "#include <box2d/box2d.h>",
                    "is Box2D's: only engine/physics/**"},
        IncludeCase{"Box2D written with quotes", "engine/ui/Bad.cpp", "#include \"box2d/box2d.h\"",
                    "is Box2D's"},
        IncludeCase{"SDL outside the backends", "engine/ui/Bad.cpp", "#include <SDL2/SDL.h>",
                    "is SDL's"},
        IncludeCase{"SDL in input beside its adapter", "engine/input/Input.cpp",
                    "#include <SDL2/SDL.h>", "is SDL's"},
        IncludeCase{"GL outside the GL backend", "engine/render/Bad.cpp", "#include <epoxy/gl.h>",
                    "is OpenGL's: only engine/render/gl/**"},
        IncludeCase{"PNG decoding in the renderer", "engine/render/Bad.cpp",
                    "#include <stb/stb_image.h>", "is stb_image's: only engine/assets/**"},
        IncludeCase{"PNG writing outside the screenshot", "engine/assets/Bad.cpp",
                    "#include <stb/stb_image_write.h>", "is stb_image_write's"},
        IncludeCase{"SQLite in the game", "progress/Bad.cpp", "#include <sqlite3.h>",
                    "is SQLite's"},
        IncludeCase{"curl in the preference store", "engine/prefs/Bad.cpp",
                    "#include <curl/curl.h>", "is curl's: only engine/services/**"},
        IncludeCase{"FreeType by its macro in the game", "skins/Bad.cpp", "#include FT_FREETYPE_H",
                    "FT_FREETYPE_H is FreeType's"},
        IncludeCase{"an operating system header in the game", "play/Bad.cpp", "#include <unistd.h>",
                    "is POSIX's"},
        IncludeCase{"a header the phone toolchain lacks", "engine/core/Bad.cpp",
                    "#include <ranges>", "no file may use it"},
        IncludeCase{"an unlisted library", "play/Bad.cpp", "#include <png.h>",
                    "no standard header and no listed library"},
        IncludeCase{"a header that hands SQLite on",
                    "app/Bad.cpp",
                    "#include \"engine/services/Store.h\"",
                    "brings <sqlite3.h> through engine/services/Store.h: <sqlite3.h> is SQLite's",
                    {{"engine/services/Store.h", "#include <sqlite3.h>\n"}}},
        IncludeCase{"Box2D handed on through two headers",
                    "play/Bad.cpp",
                    "#include \"engine/physics/Body.h\"",
                    "brings <box2d/box2d.h> through engine/physics/Body.h → engine/physics/B2.h",
                    {{"engine/physics/Body.h", "#include \"B2.h\"\n"},
                     {"engine/physics/B2.h", "#include <box2d/box2d.h>\n"}}},
        IncludeCase{"a scene includes a build-time program", "play/Bad.cpp",
                    "#include \"tools/Solver.h\"", "nothing but tools includes them"},
        IncludeCase{"an unlisted folder", "play/Bad.cpp", "#include \"editor/Stage.h\"",
                    "in no folder of the table"},
        IncludeCase{"a part of the play scene includes its controller", "play/StarObject.cpp",
                    "#include \"play/GameManager.h\"", "play/GameManager.h is kept to"},
        IncludeCase{"the controller included from beside",
                    "play/HangingCheck.cpp",
                    "#include \"GameManager.h\"",
                    "play/GameManager.h is kept to",
                    {{"play/GameManager.h", "#pragma once\n"}}},
        IncludeCase{"a header named like the controller's files", "play/GameManagerView.h",
                    "#include \"play/GameManager.h\"", "play/GameManager.h is kept to"},
        IncludeCase{"input includes the driver", "engine/input/Bad.cpp",
                    "#include \"engine/driver/Driver.h\"", "sit below the driver"},
        IncludeCase{"the toolkit includes the driver's UI part", "engine/ui/Bad.h",
                    "#include \"engine/driver/UiDriver.h\"", "sit below the driver"},
        IncludeCase{"the toolkit includes the JSON library", "engine/ui/Bad.cpp",
                    "#include <nlohmann/json.hpp>",
                    "<nlohmann/json.hpp> is nlohmann_json's: input and the UI toolkit sit below"},
        IncludeCase{"the JSON library handed on to input by a core header",
                    "engine/input/Bad.cpp",
                    "#include \"engine/core/Json.h\"",
                    "brings <nlohmann/json.hpp> through engine/core/Json.h",
                    {{"engine/core/Json.h", "#include <nlohmann/json.hpp>\n"}}}),
    CaseName);

class RightInclude : public OneFileTree {};

// The case's other files are checked as well, so a forbidden include in one of them fails the case
// too.
TEST_P(RightInclude, PassesTheCheck) {
    for (const Violation& v : Check(GetParam())) ADD_FAILURE() << Describe(v);
}

// Many of these sit right beside a refused case: SdlInput.cpp may include SDL where Input.cpp may
// not, and GameManagerResults.cpp may include the controller where GameManagerView.h may not. The
// pair A.h and B.h needs the search through headers to end on a cycle. In the 1'000 case, taking
// the digit separator for the start of a character literal would hide the comment's opening and
// report the include inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RightInclude,
    ::testing::Values(
        IncludeCase{"play reads the hand-off", "play/Ok.cpp", "#include \"base/SceneHandoff.h\"",
                    ""},
        IncludeCase{"stageselect reads the hand-off", "stageselect/Ok.cpp",
                    "#include \"base/SceneHandoff.h\"", ""},
        IncludeCase{"own folder, beside and from the root", "play/Ok.cpp",
                    "#include \"Beside.h\"\n#include \"play/PlayField.h\"", ""},
        IncludeCase{"the controller's own files", "play/GameManagerResults.cpp",
                    "#include \"play/GameManager.h\"", ""},
        IncludeCase{"the play scene's builder", "play/GameScene.cpp",
                    "#include \"play/GameManager.h\"", ""},
        IncludeCase{"app sets the stage to play", "app/AppDriver.cpp",
                    "#include \"play/GameManager.h\"", ""},
        IncludeCase{"the SDL window", "engine/platform/Window.cpp", "#include <SDL2/SDL.h>", ""},
        IncludeCase{"the SDL adapter", "engine/input/SdlInput.cpp", "#include <SDL2/SDL.h>", ""},
        IncludeCase{"the GL backend", "engine/render/gl/GlBackend.cpp",
                    "#include <epoxy/gl.h>\n#include \"engine/render/RenderBackend.h\"", ""},
        IncludeCase{"a header handing SQLite on within its folder",
                    "engine/services/Ok.cpp",
                    "#include \"engine/services/Store.h\"",
                    "",
                    {{"engine/services/Store.h", "#include <sqlite3.h>\n"}}},
        IncludeCase{
            "headers that include each other",
            "play/Ok.cpp",
            "#include \"play/A.h\"",
            "",
            {{"play/A.h", "#include \"play/B.h\"\n"}, {"play/B.h", "#include \"play/A.h\"\n"}}},
        IncludeCase{"the renderer draws the assets' textures", "engine/render/Material.h",
                    "#include \"engine/assets/Texture.h\"", ""},
        IncludeCase{"PNG decoding in the assets", "engine/assets/Texture.cpp",
                    "#include <stb/stb_image.h>", ""},
        IncludeCase{"the screenshot's PNG writer", "engine/render/RenderSystem.cpp",
                    "#include <stb/stb_image_write.h>", ""},
        IncludeCase{"the physics wrapper", "engine/physics/Body.cpp", "#include <box2d/box2d.h>",
                    ""},
        IncludeCase{"FreeType by its macro where it belongs", "engine/ui/Font.cpp",
                    "#include <ft2build.h>\n#include FT_FREETYPE_H", ""},
        IncludeCase{"libraries every folder may use", "progress/Ok.cpp",
                    "#include <fmt/format.h>\n#include <nlohmann/json.hpp>\n#include <vector>\n"
                    "#include <stdint.h>",
                    ""},
        IncludeCase{"the driver over input and the toolkit", "engine/driver/Ok.cpp",
                    "#include <nlohmann/json.hpp>\n#include \"engine/input/Input.h\"\n"
                    "#include \"engine/ui/Button.h\"",
                    ""},
        IncludeCase{"a header handing the JSON library on outside the rule's files",
                    "engine/render/Ok.cpp",
                    "#include \"engine/core/Json.h\"",
                    "",
                    {{"engine/core/Json.h", "#include <nlohmann/json.hpp>\n"}}},
        IncludeCase{"app at the top", "app/Ok.cpp",
                    "#include \"play/PlayModule.h\"\n#include \"engine/render/gl/GlBackend.h\"",
                    ""},
        IncludeCase{"the thumbnail baker", "tools/Ok.cpp",
                    "#include \"engine/assets/ArtCache.h\"\n#include \"skins/SkinContent.h\"", ""},
        IncludeCase{"an include inside a block comment", "engine/core/Ok.cpp",
                    "/* once:\n#include \"play/GameManager.h\"\n*/", ""},
        IncludeCase{"an include inside a raw string", "engine/core/Ok.cpp",
                    "const char* s = R\"x(\n#include \"play/GameManager.h\"\n)x\";", ""},
        IncludeCase{"an include in a comment opened after a digit separator", "engine/core/Ok.cpp",
                    "int x = 1'000; /* once:\n#include \"play/GameManager.h\"\n*/", ""},
        IncludeCase{"an include after a comment is closed on its line", "engine/core/Ok.cpp",
                    "/* a */ int x = 1'000; const char* q = \"/*\";\n#include <vector>", ""}),
    CaseName);

// ---- the table's own faults, on small tables ----

Table SmallTable() {
    // A table without faults of its own: its folder names are known, its rows form no cycle and
    // none allows what the rule forbids. A fault seen in a test below therefore comes from the
    // change that test makes.
    Table t;
    t.folders = {{"engine/core", {}},
                 {"engine/tween", {"engine/core"}},
                 {"base", {"engine/core"}},
                 {"play", {"base"}}};
    t.rules = {{"the engine never includes a game folder", {"engine/**"}, {"base", "play"}}};
    return t;
}

TEST(LayersTable, ARowThatAllowsWhatARuleForbidsIsAFault) {
    Table t = SmallTable();
    // The rows now run engine/tween → play → base → engine/core, which is no cycle, so the broken
    // rule is the one fault left to find.
    t.folders["engine/tween"].push_back("play");
    auto faults = CheckTable(t);
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    // The whole sentence is compared: the row, the folder it allows, then the rule's own text
    // taken from SmallTable.
    EXPECT_EQ(faults[0],
              "engine/tween may include play, but the engine never includes a game folder");
}

TEST(LayersTable, ACycleBetweenFoldersIsAFault) {
    Table t = SmallTable();
    t.folders["base"].push_back("play");
    auto faults = CheckTable(t);
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    // One cycle gives one fault, though both folders lie on it, and the path ends with the folder
    // it began with.
    EXPECT_NE(faults[0].find("cycle: base → play → base"), std::string::npos) << faults[0];
}

// Two places can hold an unknown name, a folder's row and a rule's `never`; one is added to each,
// and both must be reported in the same run.
TEST(LayersTable, ANameThatIsNoFolderIsAFault) {
    Table t = SmallTable();
    t.folders["play"].push_back("engine/audio");
    t.rules[0].never.push_back("tutorial");
    auto faults = CheckTable(t);
    EXPECT_EQ(faults.size(), 2u) << Lines(faults);
}

TEST(LayersTable, AKeptHeaderInNoFolderIsAFault) {
    Table t = SmallTable();
    // The first header lies in play, which has a row, and must raise nothing; tools has no row in
    // this table. Neither file exists on disk, as CheckTable is given only the table.
    t.keptHeaders = {{"play/Kept.h", {"play/Own.cpp"}, "a reason"},
                     {"tools/Kept.h", {"play/Own.cpp"}, "a reason"}};
    auto faults = CheckTable(t);
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_EQ(faults[0], "the kept header tools/Kept.h is in no folder");
}

TEST(LayersTable, ARuleMayNameALibraryOfTheTable) {
    Table t = SmallTable();
    // The library is allowed everywhere by its own entry while the rule forbids it to the engine.
    // That is a narrowing, not a contradiction, so the table must still be without faults.
    t.libraries = {{"JSON", {"json/*"}, {"**"}}};
    t.rules[0].never.push_back("JSON");
    // Checked before XML is added, so that the single fault found afterwards can only be about
    // XML.
    EXPECT_TRUE(CheckTable(t).empty()) << Lines(CheckTable(t));
    t.rules[0].never.push_back("XML");
    auto faults = CheckTable(t);
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults[0].find("names XML, no folder or library"), std::string::npos) << faults[0];
}

TEST(LayersTable, AFolderOutsideTheTableIsNamed) {
    fs::path root = whtest::TempDir("layers-folders");
    // engine/core, engine/tween, base and play stay empty of sources: a row needs its folder to
    // exist, not to hold files.
    for (const char* dir :
         {"engine/core", "engine/tween", "base", "play", "tutorial", "tests", "out/gen"})
        fs::create_directories(root / dir);
    std::ofstream(root / "tutorial" / "Tip.cpp") << "\n";
    std::ofstream(root / "tests" / "TipTest.cpp") << "\n";   // not checked
    std::ofstream(root / "out" / "CMakeCache.txt") << "\n";  // a build tree
    // A C++ file in a folder without a row, which would be reported if the CMakeCache.txt one
    // level up did not rule out the whole of out.
    std::ofstream(root / "out" / "gen" / "Shaders.cpp") << "\n";
    Table t = SmallTable();
    t.unchecked = {"tests"};
    // A row whose folder was not created above, for the opposite fault.
    t.folders["stageselect"] = {};
    auto uncovered = UncoveredFolders(t, root);
    // The vectors are compared whole, so the order counts, and an extra entry for tests or out
    // would fail as well.
    EXPECT_EQ(uncovered,
              (std::vector<std::string>{"stageselect is a row but no folder",
                                        "tutorial holds C++ files but is no row of the table"}));
}

// Samples the real file to show that its different tables arrive where they should; a parser that
// skipped one could otherwise leave the tree check with less to enforce.
TEST(LayersTable, ReadsEveryTableOfTheFile) {
    const Table& t = RealTable();
    ASSERT_TRUE(t.folders.count("play"));
    // The exact row, order included, so a change to what base may include has to be made here too.
    EXPECT_EQ(t.folders.at("base"), (std::vector<std::string>{"engine/core", "engine/services"}));
    // A dash in the file stands for an empty list. Read as a name, it would become a folder that
    // engine/core may include.
    EXPECT_TRUE(t.folders.at("engine/core").empty()) << "— is no folder";
    EXPECT_NE(std::find(t.unchecked.begin(), t.unchecked.end(), "tests"), t.unchecked.end());
    // The same dash in a library's row must give an empty `onlyIn`, which forbids the library to
    // every file; at least one entry of the real table is like that.
    EXPECT_TRUE(std::any_of(t.libraries.begin(), t.libraries.end(), [](const Library& l) {
        return l.onlyIn.empty();
    })) << "— is nowhere";
}

struct GlobCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(LayersGlob, OneStarStaysInASegmentTwoCrossThem) {
    const GlobCase cases[] = {
        {"SDL2/*", "SDL2/SDL.h", true},
        {"sys/*", "sys/a/b.h", false},
        {"engine/**", "engine/render/gl/x.cpp", true},
        {"engine/input/SdlInput.*", "engine/input/SdlInput.cpp", true},
        {"engine/input/SdlInput.*", "engine/input/Input.cpp", false},
        {"FT_*", "FT_FREETYPE_H", true},
        {"**", "anything/at/all", true},
        {"sqlite3.h", "sqlite3.hpp", false},
        {"*", "", true},
        {"a*b", "a/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobMatch(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
}

}  // namespace
