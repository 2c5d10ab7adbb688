// Screenshots from the real binary with no display: offscreen GL, determinism, sizes,
// letterbox, and the driver's screenshot command.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Both places that start the binary copy this environment entry by entry, leaving out the display
// variables they must control, and hand the copy to posix_spawn.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// The code stays -1 when the binary could not be started, and is also -1 when a signal ended it,
// so neither can pass for a real exit code.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs wordhook with `args`, feeding `input` on stdin; no display variables, so only the
// offscreen driver can give a GL context.
RunResult Wordhook(std::vector<std::string> args, const std::string& input = "") {
    // The folder is per process but the three file names are fixed, so each call overwrites the
    // last one's files and two calls must not overlap.
    fs::path dir = fs::temp_directory_path() / ("wh-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string in = (dir / "in.txt").string(), out = (dir / "out.txt").string(),
                err = (dir / "err.txt").string();
    // The temporary stream closes here, so the whole input is on disk before the child opens it.
    std::ofstream(in) << input;
    // The program path goes in before any pointers are taken, because inserting moves the strings
    // that argv points into.
    args.insert(args.begin(), std::string(WORDHOOK_BINARY_DIR) + "/app/wordhook");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(v);
    }
    // Pointers are taken only once env is complete; a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Plain files stand in for pipes: the child meets end of input after the last byte, and long
    // output cannot block it while the parent sits in waitpid.
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream o(out), e(err);
    r.out.assign(std::istreambuf_iterator<char>(o), {});
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Pixels are four bytes each, row by row from the top. In a 540 wide picture, At(270, 5) starts at
// byte (5 * 540 + 270) * 4 = 11880. At checks no bounds, so tests assert the size first.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// The last argument makes stb return four channels whatever the file holds; `n` gets the file's
// own count. A picture that cannot be read comes back as 0 by 0 with no pixels.
Image Load(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (d) {
        img.px.assign(d, d + size_t(img.w) * size_t(img.h) * 4);
        stbi_image_free(d);
    }
    return img;
}

// The process id in the folder name keeps test processes running at the same time apart, and
// removing the folder after each test means no picture is left for the next to find.
class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wh-shots-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(Screenshot, TwoRunsWriteTheSameBytesAndAPictureWithContent) {
    ASSERT_EQ(Wordhook({"--screenshot", Path("a.png"), "--frames", "2"}).code, 0);
    ASSERT_EQ(Wordhook({"--screenshot", Path("b.png"), "--frames", "2"}).code, 0);
    std::string a = Bytes(Path("a.png"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Bytes(Path("b.png")));
    Image img = Load(Path("a.png"));
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    // The start-up picture is not one flat colour: top and bottom of the gradient differ.
    const uint8_t* top = img.At(270, 5);
    const uint8_t* bottom = img.At(270, 950);
    // Only red, green and blue are compared; alpha is left out.
    EXPECT_NE(std::vector<uint8_t>(top, top + 3), std::vector<uint8_t>(bottom, bottom + 3));
}

TEST_F(Screenshot, SizeFlagSetsThePictureAndLetterboxesOtherAspects) {
    ASSERT_EQ(
        Wordhook({"--screenshot", Path("small.png"), "--frames", "1", "--size", "270x480"}).code,
        0);
    Image small = Load(Path("small.png"));
    EXPECT_EQ(small.w, 270);
    EXPECT_EQ(small.h, 480);
    ASSERT_EQ(
        Wordhook({"--screenshot", Path("square.png"), "--frames", "1", "--size", "400x400"}).code,
        0);
    Image sq = Load(Path("square.png"));
    ASSERT_EQ(sq.w, 400);
    // A 9:16 picture 400 high is 225 wide, which leaves about 87 pixels on each side: x = 5 falls
    // in the left bar and x = 200 in the middle of the picture.
    const uint8_t* bar = sq.At(5, 200);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);  // black bar beside the 9:16 picture
    const uint8_t* inside = sq.At(200, 200);
    EXPECT_GT(inside[0] + inside[1] + inside[2], 0);
}

TEST_F(Screenshot, DriverScreenshotMatchesTheFlagAtTheSameFrame) {
    ASSERT_EQ(Wordhook({"--screenshot", Path("flag.png"), "--frames", "3"}).code, 0);
    std::string script = "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"screenshot\",\"path\":\"" +
                         Path("cmd.png") + "\"}\n";
    RunResult r = Wordhook({"--headless", "--render", "gl", "--script", "-"}, script);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Bytes(Path("flag.png")), Bytes(Path("cmd.png")));
}

TEST_F(Screenshot, DriverScreenshotWithoutGlIsAnErrorLine) {
    std::string script =
        "{\"cmd\":\"screenshot\",\"path\":\"" + Path("x.png") + "\"}\n{\"cmd\":\"screenshot\"}\n";
    RunResult r = Wordhook({"--headless", "--script", "-"}, script);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("needs --render gl"), std::string::npos) << r.out;
    // The second command has no path either; its own error line shows that the run went on after
    // the first error.
    EXPECT_NE(r.out.find("\"line\":2"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(Path("x.png")));
}

// A disk that takes no bytes: the flag fails the run naming the file, the driver's command
// answers with an error line and the run goes on to exit 2.
TEST_F(Screenshot, APictureThatCannotBeWrittenIsAnError) {
    // On Linux, /dev/full opens normally but fails every write with "No space left on device", so
    // the error appears only once bytes are written.
    RunResult flag = Wordhook({"--screenshot", "/dev/full", "--frames", "1"});
    EXPECT_EQ(flag.code, 1) << flag.err;
    EXPECT_NE(flag.err.find("/dev/full: No space left on device"), std::string::npos) << flag.err;

    RunResult cmd = Wordhook({"--headless", "--render", "gl", "--script", "-"},
                             "{\"cmd\":\"frames\",\"n\":1}\n"
                             "{\"cmd\":\"screenshot\",\"path\":\"/dev/full\"}\n"
                             "{\"cmd\":\"state\"}\n");
    EXPECT_EQ(cmd.code, 2) << cmd.out;
    std::istringstream lines(cmd.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // With exceptions off, bad text gives a discarded value, which the is_object check turns into
    // a plain failure showing the output.
    nlohmann::json error = nlohmann::json::parse(first, nullptr, false);
    ASSERT_TRUE(error.is_object()) << cmd.out;
    // The frames command prints nothing, so the first output line answers the script's second
    // line.
    EXPECT_EQ(error.value("line", 0), 2);
    EXPECT_NE(error.value("error", "").find("/dev/full: No space left on device"),
              std::string::npos)
        << first;
    EXPECT_TRUE(nlohmann::json::parse(second, nullptr, false).contains("frame"))
        << "the run went on: " << cmd.out;
}

// --render gl draws every frame, and the first scene warmed up once as it loaded.
TEST_F(Screenshot, RenderGlBuildsAndDrawsEveryFrameAfterOneWarmUp) {
    RunResult r = Wordhook({"--headless", "--render", "gl", "--script", "-"},
                           "{\"cmd\":\"frames\",\"n\":10}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // The whole output is parsed as one document, so this also relies on state being the only
    // command that prints.
    nlohmann::json render = nlohmann::json::parse(r.out)["render"];
    EXPECT_EQ(render["backend"], "gl");
    EXPECT_EQ(render["drawnFrames"], 10);
    EXPECT_EQ(render["warmUps"], 1);
    // Ten stepped frames plus one warm-up make 11 built, while drawnFrames above leaves the
    // warm-up out.
    EXPECT_EQ(render["builtFrames"], 11) << "each frame and the warm-up";
}

// Window mode on SDL's offscreen video driver: the same loop a desktop runs, drawing every
// frame into the window's framebuffer, until SIGTERM closes the game normally.
TEST(WindowMode, DrawsFramesAndClosesNormallyOnSigterm) {
    std::string bin = std::string(WORDHOOK_BINARY_DIR) + "/app/wordhook";
    std::string err =
        (fs::temp_directory_path() / ("wh-win-" + std::to_string(::getpid()) + ".log")).string();
    std::vector<std::string> args = {bin};
    std::vector<char*> argv = {args[0].data(), nullptr};
    // Any inherited SDL_VIDEODRIVER is dropped in the loop below, so the child sees only this
    // value.
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen"};
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0) env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    // The game needs time to start and draw: a SIGTERM that arrives before it handles the signal
    // would kill it, and WIFEXITED below would be false.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string log = Bytes(err);
    // The log is already in memory, so the file goes before the assertions, which could leave the
    // test early.
    fs::remove(err);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_EQ(log.find("GL error"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

}  // namespace
