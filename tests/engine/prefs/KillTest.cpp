// A process killed with SIGKILL at any moment leaves exactly the last flush it finished, or
// the one it was in the middle of: never a mix, never an older state, never a broken file.
#include "tests/support/Process.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

// Reads "flushed N" lines until end of output; returns the last N (-1 when none).
long long LastFlushed(whtest::PipedChild& child) {
    long long last = -1;
    for (std::string line; child.ReadLine(line);) {
        long long n = 0;
        if (std::sscanf(line.c_str(), "flushed %lld", &n) == 1) last = n;
    }
    return last;
}

std::string TextOf(long long n) {
    return "flush " + std::to_string(n) + std::string(size_t(n % 4096), 'x');
}
}  // namespace

TEST(KILL_SUITE, KilledAtRandomMomentsKeepsTheLastFlush) {
    std::string path =
        (std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "kill.sqlite3").string();
    std::mt19937 rng(20261223);
    // Mostly within a few flushes of the start, sometimes during start-up or much later.
    std::uniform_int_distribution<int> delayUs(0, 15000);
    long long expectedAtLeast = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        whtest::PipedChild c(FLUSH_CHILD, {path});
        ASSERT_TRUE(c.Started());
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(c.Kill()) << "the child ended by itself, kill " << kill;
        long long printed = LastFlushed(c);

        wh::PreferenceStore store(path);
        ASSERT_TRUE(store.SetAsidePath().empty()) << "the store was unreadable after kill " << kill;
        long long n = store.GetInt("N");
        if (printed >= 0)
            ASSERT_TRUE(n == printed || n == printed + 1)
                << "kill " << kill << ": printed " << printed << ", stored " << n;
        else
            ASSERT_TRUE(n == expectedAtLeast || n == expectedAtLeast + 1)
                << "kill " << kill << ": stored " << n;
        if (n > 0) {
            ASSERT_EQ(store.GetInt("N_AGAIN"), n) << "a torn flush after kill " << kill;
            ASSERT_EQ(store.GetString("TEXT"), TextOf(n)) << "a torn flush after kill " << kill;
        }
        expectedAtLeast = n;
    }
    std::printf("survived %d kills; %lld flushes in all\n", KILLS, expectedAtLeast);
}
