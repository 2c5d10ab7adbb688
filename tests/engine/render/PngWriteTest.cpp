// Pictures written to a file: a place that refuses the bytes (a full disk, a missing folder,
// a folder under the file's name) is an error naming the file and the reason, and leaves no
// cut-short picture behind.
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace wh {
namespace {

fs::path Dir() {
    return fs::path(std::getenv("XDG_DATA_HOME"));
}

// A picture big enough that its bytes outgrow one buffer of the C library's file.
std::vector<uint8_t> Noise(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    uint32_t x = 12345;
    for (auto& b : px) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    return px;
}

TEST(WritePng, APlaceThatRefusesTheBytesIsAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        std::string path;
        const char* reason;  // the system's words
    };
    fs::create_directories(Dir() / "folder.png");
    const Case cases[] = {
        {"a full disk", "/dev/full", "No space left on device"},
        {"a missing folder", (Dir() / "missing" / "shot.png").string(), "No such file"},
        {"a folder in its place", (Dir() / "folder.png").string(), "Is a directory"},
    };
    const std::vector<uint8_t> px = Noise(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WritePng(c.path, 64, 64, px, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::exists("/dev/full")) << "a device is never removed";
}

// A size limit on files (as a quota sets one) stops the picture part-way through.
TEST(WritePng, APictureCutShortIsNotLeftBehind) {
    const std::string path = (Dir() / "cut.png").string();
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the test
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool written = WritePng(path, 64, 64, Noise(64, 64), error);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(path + ": File too large"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
}

TEST(WritePng, APictureThatFitsIsWrittenWhole) {
    const std::string path = (Dir() / "shot.png").string();
    const std::vector<uint8_t> px = Noise(64, 64);
    std::string error;
    ASSERT_TRUE(WritePng(path, 64, 64, px, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), back));
    stbi_image_free(back);
}

}  // namespace
}  // namespace wh
