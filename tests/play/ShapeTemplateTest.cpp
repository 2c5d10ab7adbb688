// Hook and star templates: the shipped content loads clean, and broken files are refused with
// the file, the field and the reason.
#include "engine/core/ContentFiles.h"
#include "engine/core/JsonReader.h"
#include "play/ShapeTemplate.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace wordhook {
namespace {

using namespace wh;

namespace fs = std::filesystem;
// The content folder of the source tree, so the ShippedContent tests read the real hook and star
// files, and an edit that breaks one of the loader's rules fails here.
const std::string CONTENT = std::string(WORDHOOK_SOURCE_DIR) + "/content";

// One line per error, in the order they were reported. Besides filling failure messages, it lets
// two whole error lists be compared as one string, as the cache test does.
std::string AllErrors(const ContentErrors& errors) {
    std::string all;
    for (auto& e : errors.List()) all += e.Text() + "\n";
    return all;
}

// The parent folders are made first because an ofstream does not create them and would fail
// without a word. The stream is a temporary, closed at the end of its statement, so the text is on
// disk before the next load. Opening it truncates, so a second write to the same path replaces the
// first.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A content folder of its own under the test's data folder, and a fresh content cache.
class TemplateFolder : public ::testing::Test {
  protected:
    // Leaves an empty content folder and an empty cache. There is no hooks or stars folder yet:
    // the "Missing" case relies on that, and the other tests create what they need. XDG_DATA_HOME
    // must be set before the test runs, since a path cannot be built from a null pointer.
    void SetUp() override {
        ContentCache::Reload();
        dir_ = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
        // Every test of this fixture uses the same folder, so files left by the one before would
        // be loaded as extra templates and upset the exact counts. Removing a folder that does not
        // exist is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The cache belongs to the process and not to the fixture, so what a test loaded from its own
    // folder is dropped again before other tests run.
    void TearDown() override { ContentCache::Reload(); }
    void Write(const std::string& rel, const std::string& text) { WriteFile(dir_ / rel, text); }
    fs::path dir_;
};

// A small hook that loads without errors: one circle, and one mesh that draws it by its index. The
// id has to equal the file name, so this text is valid only as hook_peg.json; under another name
// it serves as the file with a wrong id.
const char* const PEG =
    R"({"id":"hook_peg","tutorialPos":"Below","colliders":[{"type":"circle","radius":0.3}],)"
    R"("meshes":[{"collider":0}]})";

// Both loads append to the same error list, so one check covers the two folders. The hook count is
// a lower bound, which lets new structures be added without touching the test.
TEST(ShippedContent, HooksAndStarsLoadWithoutErrors) {
    ContentErrors errors;
    auto hooks = LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Hook, errors);
    auto stars = LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Star, errors);
    EXPECT_TRUE(errors.Empty()) << AllErrors(errors);
    EXPECT_GE(hooks.size(), 8u);
    EXPECT_TRUE(
        std::any_of(stars.begin(), stars.end(), [](auto& s) { return s.id == "star_center"; }));
}

// The ids are a required set, not the full list: a further hook passes, while a removed or renamed
// one fails with its id in the message.
TEST(ShippedContent, TheEightHookStructuresExistWithMeshes) {
    ContentErrors errors;
    std::vector<ShapeTemplate> hooks =
        LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Hook, errors);
    for (const char* id : {"hook_peg", "hook_bar", "hook_two_pegs", "hook_slant", "hook_ring",
                           "hook_arc", "hook_hanger", "hook_zigzag", "hook_swing"}) {
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](auto& h) { return h.id == id; });
        // An assertion that ends the test, because the iterator is dereferenced right after and
        // must not be the end.
        ASSERT_NE(it, hooks.end()) << id;
        EXPECT_FALSE(it->colliders.empty());
        EXPECT_FALSE(it->meshes.empty());
        for (auto& m : it->meshes) {
            // Builds the triangles the way a drawn structure needs them. A mesh entry can be
            // present and still yield no triangles, which would leave a collider that nobody sees,
            // so a non-empty list of meshes is not enough.
            MeshData mesh = ShapeMesh(m);
            EXPECT_GT(mesh.TriangleCount(), 0u) << id;
        }
    }
    // Adds to the error list the hooks were loaded into, so the check that follows speaks for both
    // kinds.
    std::vector<ShapeTemplate> stars =
        LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Star, errors);
    EXPECT_TRUE(errors.Empty()) << AllErrors(errors);
    EXPECT_GE(stars.size(), 3u);
    for (auto& s : stars) {
        // A starts-with test: the search may match only at position 0, so the result is 0 for
        // "star_center" and npos for an id that has the prefix further on or not at all.
        EXPECT_EQ(s.id.rfind("star_", 0), 0u);
        for (auto& c : s.colliders)
            EXPECT_TRUE(c.trigger) << s.id << ": a star never pushes letters";
    }
}

// The shipped files are copied in beside one broken file of each kind, so the exact count of two
// errors also shows that a bad file does not make its valid neighbours fail. Error lines must name
// files relative to the content folder, wherever that folder lies.
TEST_F(TemplateFolder, ACopiedFolderWithBrokenFilesNamesEachFromTheContentFolder) {
    fs::copy(CONTENT + "/hooks", dir_ / "hooks");
    fs::copy(CONTENT + "/stars", dir_ / "stars");
    Write(
        "stars/star_broken.json",
        R"({"id":"star_broken","colliders":[{"type":"circle","radius":0}],"meshes":[{"collider":0}]})");
    // Valid in all but its name: the text says hook_peg and the file says hook_copy, so the id is
    // the one thing to report.
    Write("hooks/hook_copy.json", PEG);
    ContentErrors errors;
    // Hooks are loaded before stars, and the errors are kept in that order; the indexes 0 and 1
    // below depend on it.
    auto hooks = LoadShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, errors);
    auto stars = LoadShapeTemplates(dir_.string(), ShapeTemplate::Kind::Star, errors);
    // Stops here on any other count, since both entries are read by index next.
    ASSERT_EQ(errors.Count(), 2u) << AllErrors(errors);
    EXPECT_EQ(errors.List()[0].Text(),
              "hooks/hook_copy.json: id: must equal the file name \"hook_copy\"");
    EXPECT_EQ(errors.List()[1].Text(), "stars/star_broken.json: colliders[0].radius: zero area");
    EXPECT_TRUE(std::none_of(hooks.begin(), hooks.end(), [](auto& h) {
        return h.id == "hook_copy";
    })) << "a file with errors is left out";
}

// The templates are read once per run: the content check and the loaders after it share them.
TEST_F(TemplateFolder, TheCacheReadsEachFolderOnceUntilAReload) {
    Write("hooks/hook_peg.json", PEG);
    ContentErrors first, second;
    auto a = CachedShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, &first);
    Write("hooks/hook_peg.json", "{");  // a change on disk is not seen without a reload
    auto b = CachedShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, &second);
    // Compares what the two calls returned, not the templates inside: the second request must be
    // handed the same loaded set, not a fresh one with equal content.
    EXPECT_EQ(a, b);
    // The count is kept for a content folder and a subfolder name together. Two requests were made
    // for "hooks", so a 1 means the second was served from the cache.
    EXPECT_EQ(ContentCache::Loads(dir_.string(), "hooks"), 1);
    ASSERT_EQ(a->size(), 1u);
    // The file on disk is already broken at this point, so an empty list proves that the second
    // request did not read it.
    EXPECT_TRUE(second.Empty());

    ContentCache::Reload();
    ContentErrors third;
    auto c = CachedShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, &third);
    EXPECT_TRUE(c->empty());
    EXPECT_TRUE(third.Contains("hooks/hook_peg.json: (root): not valid JSON at line 1, column 1"))
        << AllErrors(third);
    // This request is served after the load has already happened, yet its own list has to be
    // filled. Otherwise a caller that comes later would see no templates and no reason why.
    ContentErrors replay;
    CachedShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, &replay);
    EXPECT_EQ(AllErrors(replay), AllErrors(third)) << "every request gets the load's errors";
}

// One row of the table: make puts the hooks folder into a given state, then the load must return
// the stated number of templates and either no error or exactly one.
struct FolderCase {
    const char* name;
    std::function<void(const fs::path& content)> make;
    const char* expected;  // how the one error starts, or "" for none
    size_t templates;
    // GoogleTest finds this by the argument's type and prints the row's name; without it a failing
    // row would be shown as raw bytes.
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TemplateFolderTest : public TemplateFolder,
                           public ::testing::WithParamInterface<FolderCase> {};

// SetUp has left an empty content folder, which the row's make then fills before the load. The
// number of templates is checked in both outcomes, so a refused folder must also give back
// nothing.
TEST_P(TemplateFolderTest, IsReadOrRefusedWithItsName) {
    GetParam().make(dir_);
    ContentErrors errors;
    auto hooks = LoadShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, errors);
    EXPECT_EQ(hooks.size(), GetParam().templates);
    // Looks at the first character: a terminator there means the text is empty and the row expects
    // a load without errors.
    if (*GetParam().expected == 0) {
        EXPECT_TRUE(errors.Empty()) << AllErrors(errors);
        return;
    }
    ASSERT_EQ(errors.Count(), 1u) << AllErrors(errors);
    // Only the start is compared, because some of these messages go on with the path of the
    // folder, which differs from one machine to another.
    EXPECT_EQ(errors.List()[0].Text().rfind(GetParam().expected, 0), 0u) << AllErrors(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateFolderTest,
    ::testing::Values(
        FolderCase{"Missing", [](const fs::path&) {}, "hooks: (root): missing folder ", 0},
        FolderCase{"AFile", [](const fs::path& d) { WriteFile(d / "hooks", "{}"); },
                   "hooks: (root): is a file, not a folder: ", 0},
        FolderCase{"Empty", [](const fs::path& d) { fs::create_directories(d / "hooks"); },
                   "hooks: (root): holds no .json template", 0},
        FolderCase{"AFolderNamedLikeATemplateIsNoTemplate",
                   [](const fs::path& d) {
                       // A valid file next to a folder whose name ends in .json. The folder is
                       // passed over without an error, leaving one template. In the next row that
                       // folder stands alone, and the load says there is no template at all.
                       WriteFile(d / "hooks/hook_peg.json", PEG);
                       fs::create_directories(d / "hooks/hook_bar.json");
                   },
                   "", 1},
        FolderCase{"OnlyAFolderNamedLikeATemplate",
                   [](const fs::path& d) { fs::create_directories(d / "hooks/hook_bar.json"); },
                   "hooks: (root): holds no .json template", 0}),
    [](const auto& info) { return std::string(info.param.name); });
// Each structure's drop point is clear of it with room for a letter: no collider comes within
// a letter's half size of it, and something of the structure lies below it to catch the letter.
TEST(ShippedContent, EveryHookHasAGuideTargetClearOfItsColliders) {
    // Half the side of the square that must stay free around the drop point: 0.5 each way makes it
    // 1 by 1.
    constexpr float LETTER_HALF = 0.5f;
    ContentErrors errors;
    for (const ShapeTemplate& h : LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Hook, errors)) {
        // The loader accepts a hook without this field, as a later test shows, but each shipped
        // hook must have it. The test ends here if it is absent, because the value is read on the
        // next line.
        ASSERT_TRUE(h.tutorialTarget.has_value()) << h.id;
        Vec2 t = *h.tutorialTarget;
        bool below = false;
        for (const ShapeSpec& c : h.colliders) {
            // Outline and target are compared with no offset between them, so both are taken to be
            // in the same coordinates. Whoever changes the frame of one has to change the other.
            const std::vector<Vec2>& ring = ShapeOutline(c).outer;
            for (size_t i = 0; i < ring.size(); ++i)
                for (int k = 0; k < 20; ++k) {  // along each edge, not just at its corners
                    // The index wraps, so the last corner joins the first. The 20 samples of an
                    // edge run from 0 to 0.95 of its length; its far end is the first sample of
                    // the next edge. On an edge 3 units long they lie 0.15 apart, well below the
                    // width of the free square, so a long edge cannot slip through between them.
                    Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
                    Vec2 p = a + (b - a) * (float(k) / 20);
                    // A sample is too close only when it is near in both directions. A point 0.2
                    // to the side and 0.6 below passes; one 0.2 to the side and 0.4 below fails.
                    // Exactly 0.5 in either direction still passes.
                    EXPECT_FALSE(std::fabs(p.x - t.x) < LETTER_HALF &&
                                 std::fabs(p.y - t.y) < LETTER_HALF)
                        << h.id << ": the outline passes (" << p.x << ", " << p.y << ")";
                    // Gathered over all edges of all colliders, so one sample is enough. The reach
                    // of 1.5 to each side is wider than the free square: for a target at x 0, two
                    // pegs at x -1 and x 1 count as catching the letter although nothing lies
                    // straight under it.
                    below |= std::fabs(p.x - t.x) < 1.5f && p.y < t.y;
                }
        }
        EXPECT_TRUE(below) << h.id << ": nothing under the drop point catches the letter";
    }
    EXPECT_TRUE(errors.Empty()) << AllErrors(errors);
}

// The upward faces of a structure longer than `foot`: where a letter can stand on it.
std::vector<std::string> Shelves(const ShapeTemplate& h, float foot) {
    // Gets one entry for each face that qualifies, so a collider can appear twice. Edges are
    // judged one by one and never joined: a curve made of short edges gives no shelf even where
    // several in a row are nearly flat.
    std::vector<std::string> out;
    for (size_t i = 0; i < h.colliders.size(); ++i) {
        const std::vector<Vec2>& ring = ShapeOutline(h.colliders[i]).outer;  // counter-clockwise
        for (size_t k = 0; k < ring.size(); ++k) {
            // The edge from one corner to the next, wrapping at the end. Counter-clockwise, a top
            // face runs from right to left. For a box 3 wide, the top edge is (-3, 0): 3 exceeds
            // 2.7 and is longer than a foot of 0.8, so it is a shelf. The bottom edge is (3, 0)
            // and fails the first condition. A ring in clockwise order would turn the two round.
            Vec2 d = ring[(k + 1) % ring.size()] - ring[k];
            // Outward normal (d.y, -d.x): up within about 25 degrees of the vertical.
            if (-d.x > 0.9f * d.Length() && d.Length() > foot)
                out.push_back(h.id + " collider " + std::to_string(i));
        }
    }
    return out;
}

// The first block teaches hanging: its last three stages stand on structures with nothing
// flat to pile letters on (no upward face as wide as a letter's foot), so a letter has to
// hook over a tip or sit across a gap. The swing of the first stage a player meets is a tray.
TEST(ShippedContent, TheFirstBlockEndsOnStructuresWithNoShelfToPileOn) {
    constexpr float LETTER_FOOT = 0.8f;  // the base of every letter wider than an I
    ContentErrors errors;
    auto stages = StageListData::Load(CONTENT, errors);
    auto hooks = LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Hook, errors);
    // The pointer is tested before the errors and before shelvesOf uses it. The one list holds the
    // errors of the stage list and of the hooks.
    ASSERT_TRUE(stages && errors.Empty()) << AllErrors(errors);
    // Goes from a stage to the hook it names and on to that hook's shelves. If no loaded hook has
    // the id, the answer is one entry "no <id>", so the stages below fail with the name instead of
    // passing because nothing was found.
    auto shelvesOf = [&](int stage) {
        const std::string& id = stages->GetStageData(stage)->hookTemplate;
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](auto& h) { return h.id == id; });
        return it == hooks.end() ? std::vector<std::string>{"no " + id} : Shelves(*it, LETTER_FOOT);
    };
    // The counterpart to the loop: it shows that the search does find a shelf where there is one,
    // so the empty results below mean something.
    EXPECT_FALSE(shelvesOf(4).empty()) << "the swing is a tray";
    // Stages count from 0 and a block has nine of them, so these are the last three of the first
    // block.
    for (int stage : {6, 7, 8}) {
        std::vector<std::string> found = shelvesOf(stage);
        // GoogleTest evaluates the streamed message only when the check fails, and then the list
        // is not empty, so front() is never called on an empty one.
        EXPECT_TRUE(found.empty()) << "stage " << stage << ": " << found.front();
    }
}

TEST_F(TemplateFolder, AnAuthoredGuideTargetIsReadAndItsAbsenceLeavesNone) {
    Write("hooks/hook_peg.json", PEG);
    Write("hooks/hook_bar.json",
          R"({"id":"hook_bar","tutorialPos":"Below","tutorialTarget":[0.5,4.75],)"
          R"("colliders":[{"type":"box","size":[3,0.3]}],"meshes":[{"collider":0}]})");
    ContentErrors errors;
    auto hooks = LoadShapeTemplates(dir_.string(), ShapeTemplate::Kind::Hook, errors);
    ASSERT_TRUE(errors.Empty()) << AllErrors(errors);
    ASSERT_EQ(hooks.size(), 2u);
    // hook_bar is expected first although it was written second: templates come in the order of
    // their names, not in the order the files were made.
    ASSERT_TRUE(hooks[0].tutorialTarget.has_value()) << hooks[0].id;
    // 0.5 and 4.75 have exact binary forms, so plain equality holds and no tolerance is needed.
    EXPECT_EQ(*hooks[0].tutorialTarget, (Vec2{0.5f, 4.75f}));
    // A missing target has to stay empty. A default of (0, 0) could not be told from a target
    // someone wrote at the origin.
    EXPECT_FALSE(hooks[1].tutorialTarget.has_value()) << hooks[1].id;
}

// One row: the text of hook_bad.json and the start of an error line it has to produce. The json is
// written under that fixed name, so rows that are not about the id use the id "hook_bad".
struct BadFile {
    const char* name;
    const char* json;
    const char* expected;  // how the error line starts after "hooks/hook_bad.json: "
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class BadTemplateTest : public TemplateFolder, public ::testing::WithParamInterface<BadFile> {};

// Loads one file directly instead of a folder. The path it is read from and the name used in its
// error lines are separate arguments, so the expected text does not depend on where the test
// folder lies.
TEST_P(BadTemplateTest, IsRefusedWithFileFieldAndReason) {
    Write("hooks/hook_bad.json", GetParam().json);
    ContentErrors errors;
    ShapeTemplate t;
    EXPECT_FALSE(LoadShapeTemplate((dir_ / "hooks/hook_bad.json").string(), "hooks/hook_bad.json",
                                   ShapeTemplate::Kind::Hook, t, errors));
    std::string expected = std::string("hooks/hook_bad.json: ") + GetParam().expected;
    bool found = false;
    // One matching line among the errors is enough, because a single mistake may lead to further
    // errors. The exact counts are checked in the folder tests instead.
    for (auto& e : errors.List()) found |= e.Text().rfind(expected, 0) == 0;
    EXPECT_TRUE(found) << "expected: " << expected << "\ngot:\n" << AllErrors(errors);
}

// Wraps the text of the colliders into a complete hook by joining string literals, so the argument
// must be made of literals too. Commas inside the quotes do not split it. The mesh draws collider
// 0, which ties the row to having at least one collider; rows that change other fields spell out
// the whole file.
#define HOOK(COLLIDERS)                                                        \
    "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[" COLLIDERS \
    "],\"meshes\":[{\"collider\":0}]}"

// Each row aims at one rule. The nine vertices lie round a circle and are convex, so only their
// number is wrong, while [1,0.5] in the next row dents the polygon. Positions in broken JSON count
// from 1: the text {"id": ends after 6 characters, hence column 6, and on the third line of the
// last row the stray comma is character 17. Row names become part of the test names, so they must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTemplateTest,
    ::testing::Values(
        BadFile{"ZeroAreaBox", HOOK("{\"type\":\"box\",\"size\":[0,1]}"),
                "colliders[0].size: zero area"},
        BadFile{"NaNPosition", HOOK("{\"type\":\"box\",\"size\":[1,1],\"position\":[\"NaN\",0]}"),
                "colliders[0].position: must be two numbers [x, y]"},
        BadFile{"HugeNumber", HOOK("{\"type\":\"circle\",\"radius\":1e300}"),
                "colliders[0].radius: must be between -1000000 and 1000000 (is 1e+300)"},
        BadFile{"NineVertices",
                HOOK("{\"type\":\"polygon\",\"vertices\":[[1,0],[0.77,0.64],[0.17,0.98],[-0.5,0.87]"
                     ",[-0.94,0.34],"
                     "[-0.94,-0.34],[-0.5,-0.87],[0.17,-0.98],[0.77,-0.64]]}"),
                "colliders[0].vertices: more than 8 vertices"},
        BadFile{"NonConvex",
                HOOK("{\"type\":\"polygon\",\"vertices\":[[0,0],[2,0],[1,0.5],[2,2],[0,2]]}"),
                "colliders[0].vertices: non-convex"},
        BadFile{"CollinearPolygon", HOOK("{\"type\":\"polygon\",\"vertices\":[[0,0],[1,0],[2,0]]}"),
                "colliders[0].vertices: zero area"},
        BadFile{"VertexNotAPair", HOOK("{\"type\":\"polygon\",\"vertices\":[[0,0],[1],[0,1]]}"),
                "colliders[0].vertices[1]: must be two numbers [x, y]"},
        BadFile{"ZeroCircle", HOOK("{\"type\":\"circle\",\"radius\":0}"),
                "colliders[0].radius: zero area"},
        BadFile{"ArcTooThick",
                HOOK("{\"type\":\"arc\",\"radius\":0.5,\"thickness\":1,\"startAngle\":0,"
                     "\"endAngle\":90}"),
                "colliders[0].thickness: zero area"},
        BadFile{"ArcSegmentsNotWhole",
                HOOK("{\"type\":\"arc\",\"radius\":1,\"thickness\":0.2,\"startAngle\":0,"
                     "\"endAngle\":90,\"segments\":2.5}"),
                "colliders[0].segments: must be a whole number, not a fraction"},
        BadFile{"TriggerNotTrueOrFalse",
                HOOK("{\"type\":\"circle\",\"radius\":0.3,\"trigger\":\"yes\"}"),
                "colliders[0].trigger: must be true or false, not a text"},
        BadFile{"UnknownType", HOOK("{\"type\":\"blob\"}"),
                "colliders[0].type: must be box, circle, polygon, arc or star"},
        BadFile{"NoType", HOOK("{\"radius\":0.3}"), "colliders[0].type: missing field"},
        BadFile{"ShapeNotAnObject", HOOK("7"),
                "colliders[0]: must be an object, not a whole number"},
        BadFile{"StarAsCollider", HOOK("{\"type\":\"star\",\"radius\":1,\"innerRadius\":0.4}"),
                "colliders[0].type: a star shape is mesh-only"},
        BadFile{"OutsideTheField", HOOK("{\"type\":\"box\",\"size\":[1,1],\"position\":[6,0]}"),
                "colliders[0]: outside the play field"},
        BadFile{"NoColliders",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[],\"meshes\":[]}",
                "colliders: must hold at least one shape"},
        BadFile{"BadMeshReference",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":4}]}",
                "meshes[0].collider: not the index of a collider"},
        BadFile{"BadTutorialPos",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Above\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "tutorialPos: must be Default, Below, Below2, Under, Left, Right or None"},
        BadFile{"TutorialTargetOneNumber",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"tutorialTarget\":[1],"
                "\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "tutorialTarget: must be two numbers [x, y]"},
        BadFile{"TutorialTargetText",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"tutorialTarget\":\"above\","
                "\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "tutorialTarget: must be two numbers [x, y]"},
        BadFile{"TutorialTargetOutsideTheField",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"position\":[3,0],"
                "\"tutorialTarget\":[2,4],"
                "\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "tutorialTarget: outside the play field"},
        BadFile{"IdNotFileName",
                "{\"id\":\"hook_other\",\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "id: must equal the file name \"hook_bad\""},
        BadFile{"MisspeltField", HOOK("{\"type\":\"circle\",\"raduis\":0.3}"),
                "colliders[0].raduis: unknown field: a circle collider takes type, position, "
                "rotation, radius, segments, depth, z and trigger"},
        BadFile{"AnotherShapesField", HOOK("{\"type\":\"box\",\"size\":[1,1],\"radius\":0.3}"),
                "colliders[0].radius: unknown field: a box collider takes type, position, "
                "rotation, size, depth, z and trigger"},
        BadFile{"MisspeltTopLevelField",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"postion\":[0,1],"
                "\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "postion: unknown field: a hook takes id, tutorialPos, tutorialTarget, position, "
                "colliders and meshes"},
        BadFile{"AStarsFieldInAHook",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"rotateSpeed\":30,"
                "\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "rotateSpeed: unknown field: a hook takes"},
        BadFile{"AShapeOnAMeshThatDrawsACollider",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],\"meshes\":[{\"collider\":0,\"size\":[1,1]}]}",
                "meshes[0].size: unknown field: a mesh that draws a collider takes collider, depth "
                "and z"},
        BadFile{"ATriggerMesh",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],\"meshes\":[{\"type\":\"box\",\"size\":[1,1],"
                "\"trigger\":true}]}",
                "meshes[0].trigger: unknown field: a box mesh takes"},
        BadFile{"ATriggerHookCollider",
                HOOK("{\"type\":\"circle\",\"radius\":0.3,\"trigger\":true}"),
                "colliders[0].trigger: a hook's collider must be solid: letters hang on it"},
        BadFile{"CircleSegmentsOutOfRange",
                HOOK("{\"type\":\"circle\",\"radius\":0.3,\"segments\":40}"),
                "colliders[0].segments: "},
        BadFile{"BoxWithoutSize", HOOK("{\"type\":\"box\"}"), "colliders[0].size: missing field"},
        BadFile{"ArcWithoutAngles", HOOK("{\"type\":\"arc\",\"radius\":1,\"thickness\":0.2}"),
                "colliders[0].startAngle: missing field"},
        BadFile{"ArcEndBeforeStart",
                HOOK("{\"type\":\"arc\",\"radius\":1,\"thickness\":0.2,\"startAngle\":90,"
                     "\"endAngle\":10}"),
                "colliders[0].endAngle: must exceed startAngle by at most 360"},
        BadFile{"NoDepth", HOOK("{\"type\":\"circle\",\"radius\":0.3,\"depth\":0}"),
                "colliders[0].depth: must be positive"},
        BadFile{"NoTutorialPos",
                "{\"id\":\"hook_bad\",\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "tutorialPos: missing field"},
        BadFile{"NoId",
                "{\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "id: missing field"},
        BadFile{"NotAnObject", "[1, 2]", "(root): must be an object with id, colliders and meshes"},
        BadFile{"NotJson", "{\"id\":", "(root): not valid JSON at line 1, column 6: syntax error"},
        BadFile{"NotJsonOnTheThirdLine", "{\n  \"id\": \"hook_bad\",\n  \"colliders\": [,]\n}",
                "(root): not valid JSON at line 3, column 17: syntax error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordhook
