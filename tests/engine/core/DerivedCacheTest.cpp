// Derived data kept between runs: the cache file itself (used only for the same key, format
// and build; damaged or foreign files ignored), and the content check's remembered verdict.
#include "engine/core/ContentCheck.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/DerivedCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace wh;

namespace {

// Exercises the files of derived results on disk and the content check that stores its verdict in
// them. Derived gives a test an empty folder, a fixed build version and one key; Verdict adds a
// small content tree and a validator that counts its runs, and its Checked plays one start of the
// program. To damage a file, a test reads its raw bytes, changes them, writes them back and reads
// through the cache again. The build version, the validators and the content cache belong to the
// process, so the fixtures restore them in TearDown.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// before the caller goes on.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class Derived : public ::testing::Test {
  protected:
    void SetUp() override {
        DerivedCache::SetBuildVersion("build-1");
        root_ = fs::path(std::getenv("XDG_DATA_HOME")) / "derived";
        // A file left by an earlier run could otherwise be read as a hit.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Named but not created: Write has to make the folder, and one test checks that it is
        // still missing.
        cache_ = (root_ / "cache").string();
    }
    void TearDown() override { DerivedCache::SetBuildVersion("unversioned"); }
    // Worked out afresh on each call, because the path depends on the build version set at that
    // moment.
    fs::path File() const { return DerivedCache::SlotPath(cache_, "thing.bin", 3, key_); }
    fs::path root_;
    std::string cache_;
    const Hash128 key_ = HashBytes("inputs");
};

TEST_F(Derived, AWrittenPayloadIsReadBackForTheSameKeyFormatAndBuild) {
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 7 + 1 + 5 = 13 bytes.
    const std::string payload("derived\0bytes", 13);
    ASSERT_TRUE(DerivedCache::Write(cache_, "thing.bin", 3, key_, payload));
    EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), payload);
    EXPECT_EQ(DerivedCache::Read("", "thing.bin", 3, key_), std::nullopt) << "no cache folder";
}

TEST_F(Derived, AnotherKeyFormatOrBuildNeverReusesTheFile) {
    ASSERT_TRUE(DerivedCache::Write(cache_, "thing.bin", 3, key_, "old result"));
    // Each case differs from the written file in one respect, so a miss can be put down to it.
    struct Case {
        const char* name;
        std::function<std::optional<std::string>()> read;
    } cases[] = {
        {"other inputs",
         [&] { return DerivedCache::Read(cache_, "thing.bin", 3, HashBytes("x")); }},
        {"other format", [&] { return DerivedCache::Read(cache_, "thing.bin", 4, key_); }},
        {"other build",
         [&] {
             // Set back before returning, or the read after the loop would look for the wrong
             // build.
             DerivedCache::SetBuildVersion("build-2");
             auto r = DerivedCache::Read(cache_, "thing.bin", 3, key_);
             DerivedCache::SetBuildVersion("build-1");
             return r;
         }},
    };
    for (auto& c : cases) EXPECT_EQ(c.read(), std::nullopt) << c.name;
    // The misses must leave the file in place for its own key.
    EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), "old result");
}

TEST_F(Derived, TwoBuildsUsedInTurnEachKeepTheirResult) {
    ASSERT_TRUE(DerivedCache::Write(cache_, "thing.bin", 3, key_, "of build 1"));
    DerivedCache::SetBuildVersion("build-2");
    // The second build misses before it writes, so what it reads afterwards is its own result.
    EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), std::nullopt);
    ASSERT_TRUE(DerivedCache::Write(cache_, "thing.bin", 3, key_, "of build 2"));
    EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), "of build 2");
    DerivedCache::SetBuildVersion("build-1");
    EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), "of build 1");
}

TEST_F(Derived, ANameKeepsItsNewestSlotsAndDropsTheOldest) {
    // Two more than are kept: slots 0 and 1 must be gone at the end, and those from 2 on must
    // remain.
    const int n = DerivedCache::MAX_SLOTS + 2;
    auto key = [](int i) { return HashBytes("inputs " + std::to_string(i)); };
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(DerivedCache::Write(cache_, "thing.bin", 3, key(i), std::to_string(i)));
        // Write times a second apart: the order is the file system's to tell.
        fs::last_write_time(DerivedCache::SlotPath(cache_, "thing.bin", 3, key(i)),
                            fs::file_time_type::clock::now() - std::chrono::seconds(n - i));
    }
    // Written last, so it would push out a slot of thing.bin if names shared one limit.
    ASSERT_TRUE(DerivedCache::Write(cache_, "other.bin", 3, key_, "another name"));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key(i)) != std::nullopt,
                  i >= n - DerivedCache::MAX_SLOTS)
            << "slot " << i;
    EXPECT_EQ(DerivedCache::Read(cache_, "other.bin", 3, key_), "another name")
        << "other names are not counted";
}

TEST_F(Derived, TheBuildIsTheProgramNotTheLibrariesItLoads) {
    // Worked out before the library is loaded, as the value to compare with.
    const std::string before = DerivedCache::BuildIdentity();
    // A library this test never links, loaded as a preloaded one would be.
    void* lib = dlopen("libanl.so.1", RTLD_NOW | RTLD_LOCAL);
    // Without the library loaded, the comparison below would pass and show nothing.
    ASSERT_NE(lib, nullptr) << dlerror();
    DerivedCache::SetBuildVersion("build-2");
    DerivedCache::BuildIdentity();  // computed afresh, with the library loaded
    DerivedCache::SetBuildVersion("build-1");
    EXPECT_EQ(DerivedCache::BuildIdentity(), before);
    EXPECT_EQ(before.find("libanl"), std::string::npos) << before;
    dlclose(lib);
}

TEST_F(Derived, ADamagedOrForeignFileIsIgnored) {
    // Long enough for a byte ten from the end of the file to lie inside the payload.
    const std::string payload(300, 'p');
    ASSERT_TRUE(DerivedCache::Write(cache_, "thing.bin", 3, key_, payload));
    const std::string good = ReadAll(File());
    auto flip = [&](size_t at) {
        std::string b = good;
        // Flipping one bit changes the byte whatever its value was.
        b[at] = char(b[at] ^ 0x40);
        return b;
    };
    // The offsets 0, 4, 28 and 40 follow the layout of the file's header and must move with it;
    // otherwise a case damages another field than its name says.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut short", good.substr(0, 20)},
        {"payload cut short", good.substr(0, good.size() - 1)},
        {"padded", good + "x"},
        {"a payload byte flipped", flip(good.size() - 10)},
        {"the size field changed", flip(28)},
        {"the checksum changed", flip(40)},
        {"another magic", flip(0)},
        {"another layout", flip(4)},
        {"text from elsewhere", "{\"not\": \"a cache file\"}"},
    };
    for (auto& c : cases) {
        WriteAll(File(), c.bytes);
        EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), std::nullopt) << c.name;
    }
    // With the sound bytes back the read succeeds, so the misses above came from the damage and
    // not from the path or key.
    WriteAll(File(), good);
    EXPECT_EQ(DerivedCache::Read(cache_, "thing.bin", 3, key_), payload) << "the fixture is sound";
}

TEST_F(Derived, AReaderRefusesWhatRunsPastTheEndOrIsNotANumber) {
    struct Case {
        const char* name;
        std::function<void(ByteWriter&)> write;
        std::function<bool(ByteReader&)> read;
    } cases[] = {
        {"a count the rest cannot hold", [](ByteWriter& w) { w.U32(1000); },
         [](ByteReader& r) {
             // 1000 is below the maximum, but at 4 bytes an item it needs 4000 bytes and none are
             // left. Refusing it here keeps a damaged count from causing a huge allocation.
             size_t n;
             return r.Count(n, 100000, 4);
         }},
        {"a count above its maximum", [](ByteWriter& w) { w.U32(11); },
         [](ByteReader& r) {
             // An item size of 0 switches off the check against the remaining bytes, so the
             // maximum of 10 alone must refuse 11.
             size_t n;
             return r.Count(n, 10, 0);
         }},
        {"NaN", [](ByteWriter& w) { w.F32(std::nanf("")); },
         [](ByteReader& r) {
             float f;
             return r.F32(f);
         }},
        {"infinity", [](ByteWriter& w) { w.F32(std::numeric_limits<float>::infinity()); },
         [](ByteReader& r) {
             float f;
             return r.F32(f);
         }},
        {"a text above its maximum", [](ByteWriter& w) { w.Text("too long"); },
         [](ByteReader& r) {
             std::string s;
             return r.Text(s, 4);
         }},
        {"a number cut short", [](ByteWriter& w) { w.Text(""); },
         [](ByteReader& r) {
             // An empty text leaves too few bytes for two numbers, so the second read runs past
             // the end.
             uint32_t a, b;
             return r.U32(a) && r.U32(b);
         }},
    };
    for (auto& c : cases) {
        ByteWriter w;
        c.write(w);
        ByteReader r(w.Bytes());
        EXPECT_FALSE(c.read(r)) << c.name;
        EXPECT_TRUE(r.Failed()) << c.name;
        // Done() must be false after a failure even when no bytes are left, as after the NaN, so a
        // caller can test it once at the end.
        EXPECT_FALSE(r.Done()) << c.name;
    }
    ByteWriter w;
    w.U32(7);
    w.F32(1.5f);
    w.Text("ok");
    ByteReader r(w.Bytes());
    uint32_t u = 0;
    float f = 0;
    std::string s;
    // Values are read in the order they were written. The text has exactly the allowed 2
    // characters, so the limit itself is still accepted.
    EXPECT_TRUE(r.U32(u) && r.F32(f) && r.Text(s, 2) && r.Done());
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, "ok");
}

// ---- the content check's verdict ----

class Verdict : public Derived {
  protected:
    void SetUp() override {
        // Must come first, as it sets root_, on which the paths below are built.
        Derived::SetUp();
        ContentCache::Reload();
        content_ = root_ / "content";
        fs::create_directories(content_ / "art");
        WriteAll(content_ / "stages.json", "{\"stages\": [1, 2, 3]}");
        WriteAll(content_ / "art" / "logo.svg", "<svg width=\"4\" height=\"4\"/>");
        // The validator captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        AddContentValidator("counting", [this](const std::string&, ContentErrors& errors) {
            ++runs_;
            errors.Warn("stages.json", "stages[2]", "odd but usable");
            if (broken_) errors.Add("stages.json", "stages", "broken");
            return std::string("3 stages");
        });
    }
    void TearDown() override {
        RemoveContentValidator("counting");
        ContentCache::Reload();
        Derived::TearDown();
    }
    // One start-up's check (a start reads its content afresh); true when it ran the
    // validators.
    bool Checked(const Hash128& inputs = HashBytes("font and language")) {
        ContentCache::Reload();
        int before = runs_;
        bool hit = false;
        std::string summary;
        last_ = CheckContentCached(content_.string(), cache_, inputs, &summary, &hit);
        // The reported hit must be the exact opposite of the validator having run.
        EXPECT_EQ(hit, runs_ == before);
        // Checked on both ways: after a hit the summary can only come from the stored verdict.
        EXPECT_EQ(summary, "3 stages");
        return runs_ != before;
    }
    fs::path content_;
    int runs_ = 0;
    bool broken_ = false;
    ContentErrors last_;
};

TEST_F(Verdict, ASecondStartOfTheSameContentRunsNoValidatorAndShowsTheSameWarnings) {
    EXPECT_TRUE(Checked());
    const ContentErrors first = last_;
    EXPECT_FALSE(Checked());
    ASSERT_EQ(last_.Warnings().size(), 1u);
    EXPECT_EQ(last_.Warnings()[0].Text(), first.Warnings()[0].Text());
    // Empty() is about errors; the warning above does not count.
    EXPECT_TRUE(last_.Empty());
}

TEST_F(Verdict, AnyChangeOfContentInputsOrBuildRunsTheCheckAgain) {
    // Each change is made on top of the ones before it.
    struct Case {
        const char* name;
        std::function<void()> change;
        // The inputs Checked uses by default, so cases that change the content keep them the same.
        Hash128 inputs = HashBytes("font and language");
    } cases[] = {
        {"one byte of a file",
         [&] { WriteAll(content_ / "stages.json", "{\"stages\": [1, 2, 4]}"); }},
        {"an SVG's bytes",
         [&] { WriteAll(content_ / "art" / "logo.svg", "<svg width=\"4\" height=\"5\"/>"); }},
        {"a new file", [&] { WriteAll(content_ / "art" / "extra.svg", ""); }},
        {"an empty folder", [&] { fs::create_directories(content_ / "hooks"); }},
        {"a renamed file",
         [&] { fs::rename(content_ / "art" / "extra.svg", content_ / "art" / "other.svg"); }},
        {"another font or language", [] {}, HashBytes("other font")},
        {"another build", [] { DerivedCache::SetBuildVersion("build-2"); }},
    };
    // Stores a verdict for the untouched content, so the first case is a real change and not
    // merely a first run.
    Checked();
    for (auto& c : cases) {
        c.change();
        EXPECT_TRUE(Checked(c.inputs)) << c.name;
        // Shows that the new state was stored too, so the next case again starts from a hit.
        EXPECT_FALSE(Checked(c.inputs)) << c.name << ": remembered again";
    }
}

TEST_F(Verdict, ADamagedVerdictIsCheckedAgainAndRewritten) {
    Checked();
    fs::path file;
    // One check of one content leaves one file, so the loop ends on the verdict.
    for (auto& e : fs::directory_iterator(cache_)) file = e.path();
    ASSERT_FALSE(file.empty());
    std::string good = ReadAll(file);
    for (size_t at : {size_t(0), size_t(30), good.size() - 1}) {
        std::string bad = good;
        bad[at] = char(bad[at] ^ 1);
        WriteAll(file, bad);
        EXPECT_TRUE(Checked()) << "byte " << at;
        // Equal byte for byte, so a verdict must hold nothing that differs between runs, such as a
        // time.
        EXPECT_EQ(ReadAll(file), good) << "rewritten";
        EXPECT_FALSE(Checked());
    }
}

TEST_F(Verdict, ContentWithErrorsIsNeverRemembered) {
    broken_ = true;
    EXPECT_TRUE(Checked());
    EXPECT_EQ(last_.Count(), 1u);
    EXPECT_TRUE(Checked()) << "the errors are found again, not replayed from a verdict";
    EXPECT_EQ(last_.Count(), 1u);
    // A missing cache folder and an empty one both show that nothing was stored.
    EXPECT_FALSE(fs::exists(cache_) && !fs::is_empty(cache_));
}

// Someone points --content at a huge folder: it is checked as always, but not walked and
// hashed into a verdict at every start.
TEST_F(Verdict, AFolderFarLargerThanContentGetsNoVerdict) {
    fs::create_directories(content_ / "many");
    // Counts from 0 to 20000 inclusive, which makes 20001 empty files.
    for (int i = 0; i <= 20000; ++i) std::ofstream(content_ / "many" / std::to_string(i));
    EXPECT_TRUE(Checked());
    EXPECT_TRUE(Checked());
    // Not even the folder is made when there is no verdict to store.
    EXPECT_FALSE(fs::exists(cache_));
}

// ---- a content file read once ----

TEST_F(Verdict, AContentFileIsReadOnceUnlessItChanges) {
    fs::path f = content_ / "stages.json";
    WriteAll(f, "first");
    // An hour back, so the file is old enough for its bytes to be kept.
    auto stamp = fs::last_write_time(f) - std::chrono::hours(1);
    fs::last_write_time(f, stamp);
    std::string bytes;
    ASSERT_TRUE(ReadContentFile(f.string(), bytes));
    EXPECT_EQ(bytes, "first");
    WriteAll(f, "other");  // same size, and the old time stamp put back: not read again
    fs::last_write_time(f, stamp);
    ASSERT_TRUE(ReadContentFile(f.string(), bytes));
    EXPECT_EQ(bytes, "first");
    fs::last_write_time(f, stamp + std::chrono::seconds(1));
    ASSERT_TRUE(ReadContentFile(f.string(), bytes));
    EXPECT_EQ(bytes, "other") << "a new time stamp is read again";
    // Written just now: an edit within the same clock tick keeps the stamp, so a file this
    // recent is never kept.
    WriteAll(f, "fresh");
    auto now = fs::last_write_time(f);
    ASSERT_TRUE(ReadContentFile(f.string(), bytes));
    WriteAll(f, "newer");
    // Size and stamp equal those of the file just read, so only its recent time can make the next
    // call read it again.
    fs::last_write_time(f, now);
    ASSERT_TRUE(ReadContentFile(f.string(), bytes));
    EXPECT_EQ(bytes, "newer");
    EXPECT_FALSE(ReadContentFile((content_ / "missing.json").string(), bytes));
}

}  // namespace
