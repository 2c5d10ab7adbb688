// Reading authored JSON: every error names the file, the JSON path and the reason, and one
// pass over a document reports every problem in it.
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace wh;

namespace {

// The document holds five faults of different kinds: a wrong type, a missing field, a number out
// of range, a number where a bool belongs and a missing array. Reading goes on after each, and all
// five must be listed.
TEST(JsonReader, ErrorsCarryFilePathAndReason) {
    ContentErrors errors;
    auto doc =
        ParseJsonText(R"({"blocks":[{"name":"a","count":3},{"count":"x"},{"count":-5}],"flag":1})",
                      "stages.json", errors);
    ASSERT_TRUE(doc);
    // The empty root path leaves field paths bare, as in "flag". The "(root)" that later tests
    // pass gives the same form, as in "a.b".
    JsonNode root(&*doc, "", "stages.json", &errors);
    JsonNode blocks = root.Array("blocks");
    ASSERT_EQ(blocks.Size(), 3u);
    EXPECT_EQ(blocks.At(0).String("name"), "a");
    EXPECT_EQ(blocks.At(0).Int("count"), 3);
    // A failed read returns an empty optional and adds its own error, so the caller can carry on
    // with the next field.
    EXPECT_FALSE(blocks.At(1).Int("count").has_value());
    EXPECT_FALSE(blocks.At(1).String("name").has_value());
    // The bounds are part of the read: -5 is a proper integer but lies outside 0 to 9, so no value
    // comes back.
    EXPECT_FALSE(blocks.At(2).Int("count", 0, 9).has_value());
    EXPECT_FALSE(root.Bool("flag").has_value());
    EXPECT_FALSE(root.Array("missing").Valid());
    std::vector<std::string> lines;
    for (auto& e : errors.List()) lines.push_back(e.Text());
    // Stops the test on a wrong count: two errors from `blocks[1]`, one from `blocks[2]`, one for
    // `flag` and one for `missing`.
    ASSERT_EQ(lines.size(), 5u) << "every problem of the pass is reported";
    EXPECT_TRUE(errors.Contains("stages.json: blocks[1].count:"));
    EXPECT_TRUE(errors.Contains("stages.json: blocks[1].name: missing"));
    EXPECT_TRUE(errors.Contains("stages.json: blocks[2].count:"));
    EXPECT_TRUE(errors.Contains("stages.json: flag:"));
    // The first "missing" is the field's name, the second the reason.
    EXPECT_TRUE(errors.Contains("stages.json: missing: missing"));
}

// Text that can't be parsed has no field to point at, so its single error is placed at "(root)".
TEST(JsonReader, BadTextAndMissingFilesAreOneClearError) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Covers a cut-off object, empty text, a trailing comma and a number too large for a double:
    // 1e400 is refused instead of turning into infinity.
    for (Case c : {Case{"{\"a\":", "settings.json: (root):"}, Case{"", "settings.json: (root):"},
                   Case{"[1,2,]", "settings.json: (root):"},
                   Case{"{\"bingoLine\":1e400}", "settings.json: (root): not valid JSON"}}) {
        ContentErrors errors;
        EXPECT_FALSE(ParseJsonText(c.text, "settings.json", errors).has_value()) << c.text;
        ASSERT_EQ(errors.Count(), 1u) << c.text;
        EXPECT_TRUE(errors.Contains(c.expected)) << errors.List()[0].Text();
    }
    ContentErrors errors;
    EXPECT_FALSE(ReadJsonFile("/nonexistent/wordhook/x.json", "x.json", errors).has_value());
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(errors.Contains("x.json"));
}

// The folder carries the name of the expected file, so opening by name alone would not tell the
// two apart. `XDG_DATA_HOME` must be set when the tests run.
TEST(JsonReader, AFolderWhereAFileShouldBeIsNamed) {
    std::filesystem::path dir = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "x.json";
    std::filesystem::create_directories(dir);
    ContentErrors errors;
    EXPECT_FALSE(ReadJsonFile(dir.string(), "x.json", errors).has_value());
    ASSERT_EQ(errors.Count(), 1u);
    // The short name says which content file is meant, the full path at the end where the folder
    // lies.
    EXPECT_EQ(errors.List()[0].Text(), "x.json: (root): is a folder, not a file: " + dir.string());
}

TEST(JsonReader, WarningsAreListedApartAndRefuseNothing) {
    ContentErrors errors;
    auto doc = ParseJsonText(R"({"a":{"b":1}})", "x.json", errors);
    JsonNode root(&*doc, "(root)", "x.json", &errors);
    root.Field("a").Field("b").Warning("odd");
    // `Empty`, `Count` and `Contains` look at errors only; warnings have their own list and
    // `HasWarning`.
    EXPECT_TRUE(errors.Empty()) << "a warning is no error";
    ASSERT_EQ(errors.Warnings().size(), 1u);
    EXPECT_EQ(errors.Warnings()[0].Text(), "x.json: a.b: warning: odd");
    EXPECT_TRUE(errors.HasWarning("a.b: warning: odd"));
    EXPECT_FALSE(errors.Contains("odd"));

    ContentErrors all;
    all.Add("y.json", "(root)", "broken");
    // Appending keeps the two kinds apart: `all` has its own error plus the warning taken over,
    // one of each.
    all.Append(errors);
    EXPECT_EQ(all.Count(), 1u);
    EXPECT_EQ(all.Warnings().size(), 1u);
    // `root` reports into `errors`, so the error added to `all` does not count here.
    EXPECT_EQ(root.ErrorCount(), 0u);
}

// Values shared by every content reader: points, colours, paths of content files.
TEST(JsonReader, PointsColoursAndFilePathsAreCheckedWithTheirReasons) {
    std::filesystem::path content = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "c";
    std::filesystem::create_directories(content / "art");
    // The temporary stream closes at the end of the statement, so the file is on disk before any
    // case looks for it.
    std::ofstream(content / "art" / "a.svg") << "<svg/>";
    struct Case {
        const char* json;
        const char* expected;  // "" when the value reads
    };
    // The key picks the reader: "c" a colour, "p" a file path, and anything else, the empty object
    // included, a point. "../c/art/a.svg" leads back to the existing file and is still refused,
    // since the path leaves the content folder on its way.
    const Case cases[] = {
        {R"({"v":[1,2.5]})", ""},
        {R"({"v":[1]})", "x.json: v: must be two numbers [x, y]"},
        {R"({"v":[1,"2"]})", "x.json: v: must be two numbers [x, y]"},
        {R"({"v":"1,2"})", "x.json: v: must be two numbers [x, y]"},
        {R"({"v":[1e39,0]})", "x.json: v: must be two numbers within ±3.4e+38"},
        {R"({})", "x.json: v: missing field"},
        {R"({"c":"#FF8000"})", ""},
        {R"({"c":"#ff800080"})", ""},
        {R"({"c":"#FF80"})", "x.json: c: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"c":"#GG8000"})", "x.json: c: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"p":"art/a.svg"})", ""},
        {R"({"p":"art/b.svg"})", "x.json: p: file not found: art/b.svg"},
        {R"({"p":"art/a.png"})", "x.json: p: must name an .svg file"},
        {R"({"p":"../c/art/a.svg"})", "x.json: p: must be a path inside the content folder"},
        {R"({"p":"/etc/a.svg"})", "x.json: p: must be a path inside the content folder"},
        {R"({"p":"art"})", "x.json: p: must name an .svg file"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        auto doc = ParseJsonText(c.json, "x.json", errors);
        // Every text in the table is valid JSON, so `doc` holds a value; the faults lie in the
        // fields.
        JsonNode root(&*doc, "(root)", "x.json", &errors);
        if (doc->contains("c")) {
            auto color = ReadColor(root, "c");
            if (!*c.expected) {
                // Both good colours have 80 hex as green, which is 128 of 255, so upper and lower
                // case and the optional alpha must give the same channel.
                EXPECT_NEAR(color->g, 128 / 255.0f, 1e-6) << c.json;
            }
        } else if (doc->contains("p")) {
            std::string path = ReadFilePath(root, "p", content.string(), ".svg", false);
            if (!*c.expected) {
                // The path comes back as authored, relative to the content folder, not joined to
                // it.
                EXPECT_EQ(path, "art/a.svg");
            }
        } else {
            auto v = ReadVec2(root, "v");
            if (!*c.expected) {
                EXPECT_EQ(v->y, 2.5f);
            }
        }
        if (!*c.expected) {
            EXPECT_TRUE(errors.Empty()) << c.json << ": " << errors.List()[0].Text();
            // A case that reads has no error to compare, so it must skip the check for exactly one
            // below.
            continue;
        }
        ASSERT_EQ(errors.Count(), 1u) << c.json;
        EXPECT_EQ(errors.List()[0].Text(), c.expected);
    }
}

// Up to 40 characters are shown whole. Of the 40005 in the long value the first 40 stay, "hook_"
// and 35 letters, and the full length follows outside the quotes.
TEST(JsonReader, LongValuesAreShortenedInMessages) {
    EXPECT_EQ(Quoted("hook_peg"), "\"hook_peg\"");
    EXPECT_EQ(Quoted(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
    EXPECT_EQ(Quoted("hook_" + std::string(40000, 'a')),
              "\"hook_" + std::string(35, 'a') + "…\" (40005 characters)");
    // Each É takes two bytes in UTF-8, so a limit of 2 must keep two whole letters and report 4,
    // not 8.
    EXPECT_EQ(Quoted("ÉÉÉÉ", 2), "\"ÉÉ…\" (4 characters)") << "characters, not bytes";
}

}  // namespace
