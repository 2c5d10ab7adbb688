// Hook and star templates: the shipped content loads clean, and broken files are refused with
// the file, the field and the reason.
#include "play/ShapeTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace wordhook {
namespace {

using namespace wh;

namespace fs = std::filesystem;
const std::string CONTENT = std::string(WORDHOOK_SOURCE_DIR) + "/content";

TEST(ShippedContent, HooksAndStarsPassTheCheck) {
    std::vector<std::string> errors, hookIds, starIds;
    EXPECT_TRUE(CheckHookAndStarContent(CONTENT, errors, &hookIds, &starIds));
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_GE(hookIds.size(), 8u);
    EXPECT_NE(std::find(starIds.begin(), starIds.end(), "star_center"), starIds.end());
}

TEST(ShippedContent, TheEightHookStructuresExistWithMeshes) {
    std::vector<std::string> errors;
    std::vector<ShapeTemplate> hooks;
    ASSERT_TRUE(LoadShapeTemplates(CONTENT + "/hooks", ShapeTemplate::Kind::Hook, hooks, errors));
    for (const char* id : {"hook_peg", "hook_bar", "hook_two_pegs", "hook_slant", "hook_ring",
                           "hook_arc", "hook_hanger", "hook_zigzag"}) {
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](auto& h) { return h.id == id; });
        ASSERT_NE(it, hooks.end()) << id;
        EXPECT_FALSE(it->colliders.empty());
        EXPECT_FALSE(it->meshes.empty());
        for (auto& m : it->meshes) {
            MeshData mesh = ShapeMesh(m);
            EXPECT_GT(mesh.TriangleCount(), 0u) << id;
        }
    }
    std::vector<ShapeTemplate> stars;
    ASSERT_TRUE(LoadShapeTemplates(CONTENT + "/stars", ShapeTemplate::Kind::Star, stars, errors));
    EXPECT_GE(stars.size(), 3u);
    for (auto& s : stars) {
        EXPECT_EQ(s.id.rfind("star_", 0), 0u);
        for (auto& c : s.colliders)
            EXPECT_TRUE(c.trigger) << s.id << ": a star never pushes letters";
    }
}

TEST(ShippedContent, ACopiedFolderWithABrokenFileFailsWithItsName) {
    fs::path dir = fs::temp_directory_path() / ("wh_content_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(CONTENT + "/hooks", dir / "hooks");
    fs::copy(CONTENT + "/stars", dir / "stars");
    std::ofstream(dir / "stars" / "star_broken.json")
        << R"({"id":"star_broken","colliders":[{"type":"circle","radius":0}],"meshes":[{"collider":0}]})";
    std::ofstream(dir / "hooks" / "hook_copy.json")
        << R"({"id":"hook_peg","tutorialPos":"Below","colliders":[{"type":"circle","radius":0.3}],"meshes":[{"collider":0}]})";
    std::vector<std::string> errors;
    EXPECT_FALSE(CheckHookAndStarContent(dir.string(), errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("hook_copy.json: id: must equal the file name"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("star_broken.json: colliders[0].radius: zero area"), std::string::npos)
        << errors[1];
    fs::remove_all(dir);
}

struct BadFile {
    const char* name;
    const char* json;
    const char* expected;  // a part of the error line after the file name
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class BadTemplateTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadTemplateTest, IsRefusedWithFileFieldAndReason) {
    fs::path dir = fs::temp_directory_path() / ("wh_tpl_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "hook_bad.json").string();
    std::ofstream(path) << GetParam().json;
    std::vector<std::string> errors;
    ShapeTemplate t;
    EXPECT_FALSE(LoadShapeTemplate(path, ShapeTemplate::Kind::Hook, t, errors));
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (auto& e : errors)
        found |= e.rfind(path + ": ", 0) == 0 && e.find(GetParam().expected) != std::string::npos;
    EXPECT_TRUE(found) << errors[0];
    fs::remove_all(dir);
}

#define HOOK(COLLIDERS)                                                        \
    "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[" COLLIDERS \
    "],\"meshes\":[{\"collider\":0}]}"

INSTANTIATE_TEST_SUITE_P(
    Table, BadTemplateTest,
    ::testing::Values(
        BadFile{"ZeroAreaBox", HOOK("{\"type\":\"box\",\"size\":[0,1]}"),
                "colliders[0].size: zero area"},
        BadFile{"NaNPosition", HOOK("{\"type\":\"box\",\"size\":[1,1],\"position\":[\"NaN\",0]}"),
                "colliders[0].position: not a pair of numbers"},
        BadFile{"HugeNumber", HOOK("{\"type\":\"circle\",\"radius\":1e300}"),
                "colliders[0].radius: NaN or out of range"},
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
        BadFile{"ZeroCircle", HOOK("{\"type\":\"circle\",\"radius\":0}"),
                "colliders[0].radius: zero area"},
        BadFile{"ArcTooThick",
                HOOK("{\"type\":\"arc\",\"radius\":0.5,\"thickness\":1,\"startAngle\":0,"
                     "\"endAngle\":90}"),
                "colliders[0].thickness: zero area"},
        BadFile{"UnknownType", HOOK("{\"type\":\"blob\"}"), "colliders[0].type"},
        BadFile{"StarAsCollider", HOOK("{\"type\":\"star\",\"radius\":1,\"innerRadius\":0.4}"),
                "mesh-only"},
        BadFile{"OutsideTheField", HOOK("{\"type\":\"box\",\"size\":[1,1],\"position\":[6,0]}"),
                "outside the play field"},
        BadFile{"NoColliders",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[],\"meshes\":[]}",
                "colliders: missing or empty"},
        BadFile{"BadMeshReference",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":4}]}",
                "meshes[0].collider: not the index of a collider"},
        BadFile{"BadTutorialPos",
                "{\"id\":\"hook_bad\",\"tutorialPos\":\"Above\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "tutorialPos: must be"},
        BadFile{"IdNotFileName",
                "{\"id\":\"hook_other\",\"tutorialPos\":\"Below\",\"colliders\":[{\"type\":"
                "\"circle\",\"radius\":0.3}],"
                "\"meshes\":[{\"collider\":0}]}",
                "id: must equal the file name"},
        BadFile{"NotJson", "{\"id\":", "file: not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordhook
