// Reading authored JSON: every error names the file, the JSON path and the reason, and one
// pass over a document reports every problem in it.
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

TEST(JsonReader, ErrorsCarryFilePathAndReason) {
    ContentErrors errors;
    auto doc =
        ParseJsonText(R"({"blocks":[{"name":"a","count":3},{"count":"x"},{"count":-5}],"flag":1})",
                      "stages.json", errors);
    ASSERT_TRUE(doc);
    // The node gets pointers to the document and the error list, so both must outlive it and the
    // nodes read from it. The empty path makes reported paths begin at the key, as in
    // blocks[1].count.
    JsonNode root(&*doc, "", "stages.json", &errors);
    JsonNode blocks = root.Array("blocks");
    ASSERT_EQ(blocks.Size(), 3u);
    EXPECT_EQ(blocks.At(0).String("name"), "a");
    EXPECT_EQ(blocks.At(0).Int("count"), 3);
    // A failed read returns empty and adds its error without stopping the pass, so the reads after
    // it still run.
    EXPECT_FALSE(blocks.At(1).Int("count").has_value());
    EXPECT_FALSE(blocks.At(1).String("name").has_value());
    // The same getter with bounds: -5 is a valid integer but lies below 0, so the range alone
    // rejects it.
    EXPECT_FALSE(blocks.At(2).Int("count", 0, 9).has_value());
    EXPECT_FALSE(root.Bool("flag").has_value());
    EXPECT_FALSE(root.Array("missing").Valid());
    std::vector<std::string> lines;
    for (auto& e : errors.List()) lines.push_back(e.Text());
    // Five reads fail, one error each: count and name in blocks[1], count in blocks[2], flag (1 is
    // no bool) and the absent array. The good reads of blocks[0] add none.
    ASSERT_EQ(lines.size(), 5u) << "every problem of the pass is reported";
    EXPECT_TRUE(errors.Contains("stages.json: blocks[1].count:"));
    EXPECT_TRUE(errors.Contains("stages.json: blocks[1].name: missing"));
    EXPECT_TRUE(errors.Contains("stages.json: blocks[2].count:"));
    EXPECT_TRUE(errors.Contains("stages.json: flag:"));
    // The first "missing" is the key, the second the reason.
    EXPECT_TRUE(errors.Contains("stages.json: missing: missing"));
}

TEST(JsonReader, BadTextAndMissingFilesAreOneClearError) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In turn: an object cut short, empty text, a trailing comma, and a number too large for a
    // double (about 1.8e308 at most).
    for (Case c : {Case{"{\"a\":", "settings.json: (root):"}, Case{"", "settings.json: (root):"},
                   Case{"[1,2,]", "settings.json: (root):"},
                   Case{"{\"bingoLine\":1e400}", "settings.json: (root): not valid JSON"}}) {
        ContentErrors errors;
        EXPECT_FALSE(ParseJsonText(c.text, "settings.json", errors).has_value()) << c.text;
        // Stops here on an empty list, since the message below indexes its first entry.
        ASSERT_EQ(errors.Count(), 1u) << c.text;
        EXPECT_TRUE(errors.Contains(c.expected)) << errors.List()[0].Text();
    }
    ContentErrors errors;
    EXPECT_FALSE(ReadJsonFile("/nonexistent/wordhook/x.json", "x.json", errors).has_value());
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(errors.Contains("x.json"));
}

}  // namespace
