// Content files: which entries of a folder are content files, and records read once per run.
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace wh;

namespace {

// Checks the listing of content files, the messages about bad folders and the cache of loaded
// records against real files below XDG_DATA_HOME. The cache is shared by the whole process, so the
// fixture calls Reload before and after a test to keep records from crossing over. The cache tests
// count calls of their loader, or captured log lines, to tell a kept record from one loaded again.
class ContentFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ContentCache::Reload();
        // The variable must be set, because building a path from a null pointer is undefined.
        dir_ = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
        fs::create_directories(dir_);
    }
    void TearDown() override { ContentCache::Reload(); }
    fs::path dir_;
};

TEST_F(ContentFolder, OnlyRegularFilesWithTheExtensionAreContentFiles) {
    // Among these are a name without a dot and one that is nothing but the extension; neither
    // counts. b is written before a to show that the result is sorted.
    for (const char* f : {"b.json", "a.json", "notes.txt", "json", ".json"})
        std::ofstream(dir_ / f) << "{}";
    fs::create_directories(dir_ / "c.json");  // a folder named like a file
    std::vector<std::string> expected = {(dir_ / "a.json").string(), (dir_ / "b.json").string()};
    EXPECT_EQ(FilesIn(dir_.string(), ".json"), expected);
    EXPECT_TRUE(FilesIn((dir_ / "nosuch").string(), ".json").empty());
    EXPECT_TRUE(FilesIn((dir_ / "a.json").string(), ".json").empty()) << "a file is no folder";
}

TEST_F(ContentFolder, AFolderThatIsMissingOrAFileIsNamed) {
    ContentErrors errors;
    // A good folder adds no error, so the two counted below come from the two calls that fail.
    EXPECT_TRUE(CheckFolder(dir_.string(), "content", errors));
    std::ofstream(dir_ / "hooks") << "{}";
    EXPECT_FALSE(CheckFolder((dir_ / "hooks").string(), "hooks", errors));
    EXPECT_FALSE(CheckFolder((dir_ / "stars").string(), "stars", errors));
    ASSERT_EQ(errors.Count(), 2u);
    EXPECT_EQ(errors.List()[0].Text(),
              "hooks: (root): is a file, not a folder: " + (dir_ / "hooks").string());
    EXPECT_EQ(errors.List()[1].Text(),
              "stars: (root): missing folder " + (dir_ / "stars").string());
}

struct Record {
    int value = 0;
};

TEST_F(ContentFolder, ARecordIsLoadedOnceAndEveryRequestGetsItsProblems) {
    int loads = 0;
    ContentCache::Loader<Record> load = [&](ContentErrors& e) {
        ++loads;
        e.Add("r.json", "x", "broken");
        e.Warn("r.json", "y", "odd");
        auto r = std::make_shared<Record>();
        // The running number of the load is kept in the record, so a record tells which load made
        // it.
        r->value = loads;
        return r;
    };
    ContentErrors first, second;
    auto a = ContentCache::Get<Record>(dir_.string(), "r.json", load, &first);
    auto b = ContentCache::Get<Record>(dir_.string(), "r.json", load, &second);
    // Compares the pointers: both requests share one record.
    EXPECT_EQ(a, b);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(ContentCache::Loads(dir_.string(), "r.json"), 1);
    for (auto* e : {&first, &second}) {
        // Count() covers errors alone; warnings are kept apart.
        EXPECT_EQ(e->Count(), 1u);
        EXPECT_EQ(e->Warnings().size(), 1u);
    }
    auto other = ContentCache::Get<Record>(dir_.string() + "/other", "r.json", load, nullptr);
    EXPECT_NE(other, a) << "another content folder is another record";

    ContentCache::Reload();
    auto c = ContentCache::Get<Record>(dir_.string(), "r.json", load, nullptr);
    // Load 1 was the first request, load 2 the other folder and load 3 the one after the reload.
    EXPECT_EQ(c->value, 3) << "a reload reads it again";
    // The count belongs to one folder and name and outlives a reload; the other folder's load is
    // not in it.
    EXPECT_EQ(ContentCache::Loads(dir_.string(), "r.json"), 2);

    LogCapture log;
    // The name already holds a Record, so asking for an int gives null and an error instead of a
    // wrongly typed pointer.
    EXPECT_EQ(ContentCache::Get<int>(dir_.string(), "r.json",
                                     [](ContentErrors&) { return std::make_shared<int>(1); }),
              nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "another type"), 1);
}

TEST_F(ContentFolder, GetLoggedLogsTheProblemsOfItsOwnLoadOnly) {
    ContentCache::Loader<Record> load = [](ContentErrors& e) {
        e.Add("r.json", "x", "broken");
        return std::make_shared<Record>();
    };
    {
        LogCapture log;
        ContentCache::GetLogged<Record>(dir_.string(), "r.json", load);
        ContentCache::GetLogged<Record>(dir_.string(), "r.json", load);
        EXPECT_EQ(log.Count(LogLevel::Error, "r.json: x: broken"), 1);
    }
    ContentCache::Reload();
    ContentErrors checked;
    ContentCache::Get<Record>(dir_.string(), "r.json", load, &checked);  // the content check
    // Opened after the check, so it would catch only what GetLogged itself writes.
    LogCapture log;
    ContentCache::GetLogged<Record>(dir_.string(), "r.json", load);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the check reported them already";
}

}  // namespace
