// A headless process killed with SIGKILL at any moment keeps every analytics event of the
// frames it finished, and of the frame in progress either all or none: each frame's events
// are one transaction, committed before the frame ends.
#include "tests/support/Process.h"

#include "engine/services/LocalAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {
constexpr int EVENTS_PER_FRAME = 5;  // as the child logs them

// Reads "frame N" lines until end of output; returns the last N (-1 when none).
long long LastPrinted(whtest::PipedChild& child) {
    long long last = -1;
    for (std::string line; child.ReadLine(line);) {
        long long n = 0;
        if (std::sscanf(line.c_str(), "frame %lld", &n) == 1) last = n;
    }
    return last;
}

// The number of whole frames stored, after checking that the store holds exactly frames
// 1, 2, … in order, each with all its events; -1 (and a test failure) otherwise.
long long StoredFrames(const std::string& dir) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(wh::LocalAnalytics::Export(dir, out, error)) << error;
    std::istringstream in(out.str());
    long long n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        auto e = nlohmann::json::parse(line);
        long long frame = n / EVENTS_PER_FRAME + 1, i = n % EVENTS_PER_FRAME;
        if (e["params"] != nlohmann::json::array({{"frame", frame}, {"i", i}})) {
            ADD_FAILURE() << "event " << n << " should be frame " << frame << " #" << i << ", is "
                          << line;
            return -1;
        }
    }
    if (n % EVENTS_PER_FRAME != 0) {
        ADD_FAILURE() << "a frame was stored in part: " << n << " events";
        return -1;
    }
    return n / EVENTS_PER_FRAME;
}
}  // namespace

TEST(KILL_SUITE, KilledAtRandomMomentsKeepsEveryFinishedFrame) {
    std::string dir = (std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "kill").string();
    std::filesystem::create_directories(dir);
    std::mt19937 rng(20261224);
    // Mostly a few frames in, sometimes while the store opens.
    std::uniform_int_distribution<int> delayUs(0, 30000);
    long long stored = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        whtest::PipedChild c(KILL_CHILD, {dir});
        ASSERT_TRUE(c.Started());
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(c.Kill()) << "the child ended by itself, kill " << kill;
        long long printed = LastPrinted(c);
        long long now = StoredFrames(dir);
        ASSERT_GE(now, 0) << "kill " << kill;
        // Every printed frame ended on disk; only the one after it may have made it too.
        long long atLeast = printed >= 0 ? printed : stored;
        ASSERT_TRUE(now == atLeast || now == atLeast + 1)
            << "kill " << kill << ": printed " << printed << ", stored " << now;
        stored = now;
    }
    std::printf("survived %d kills; %lld frames stored\n", KILLS, stored);
}
