/*
 * Checks that a data folder has one lock holder at a time, that the lock does not pass to a
 * running child process, and that a busy folder is told apart from one where the lock file cannot
 * be opened. The tests reuse folders under XDG_DATA_HOME, so each lock has to be released when its
 * object ends.
 */
#include "engine/platform/DataFolderLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using wh::DataFolderLock;

namespace {
// XDG_DATA_HOME must be set: a null from getenv cannot become a path.
std::string Folder(const std::string& name) {
    fs::path p = fs::path(std::getenv("XDG_DATA_HOME")) / name;
    fs::create_directories(p);
    return p.string();
}
}  // namespace

TEST(DataFolderLock, OneHolderAtATimeUntilItLetsGo) {
    const std::string dir = Folder("a");
    auto first = std::make_unique<DataFolderLock>(dir);
    ASSERT_TRUE(first->Held()) << first->Problem();
    {
        // Asked for by the same process, so a lock owned per process, as POSIX record locks are,
        // would wrongly be granted here.
        DataFolderLock second(dir);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
        EXPECT_EQ(second.Problem(), "");
    }
    DataFolderLock other(Folder("b"));
    EXPECT_TRUE(other.Held()) << "another folder is another lock";
    first.reset();
    DataFolderLock after(dir);
    EXPECT_TRUE(after.Held());
}

// The game starts the SVG rasteriser as a child: a child still running after the game has
// let go must not keep the folder locked.
TEST(DataFolderLock, AChildProcessDoesNotInheritTheLock) {
    const std::string dir = Folder("a");
    // The first pipe keeps the child alive until the parent closes it; the second reports when
    // exec has happened.
    int hold[2], started[2];
    ASSERT_EQ(pipe(hold), 0);
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);  // closes in the child when it runs cat
    auto lock = std::make_unique<DataFolderLock>(dir);
    ASSERT_TRUE(lock->Held());
    pid_t child = fork();
    if (child == 0) {
        dup2(hold[0], STDIN_FILENO);
        // The child's own write end must go, or cat would never see the end of its input.
        close(hold[1]);
        execlp("cat", "cat", static_cast<char*>(nullptr));  // runs until its input closes
        // Reached only if exec fails; the status check at the end then catches the 127.
        _exit(127);
    }
    close(hold[0]);
    // With the parent's write end open, the read below would block forever instead of returning 0
    // at end of file.
    close(started[1]);
    char c;
    ASSERT_EQ(read(started[0], &c, 1), 0) << "cat is running";
    close(started[0]);
    lock.reset();
    DataFolderLock next(dir);
    EXPECT_TRUE(next.Held()) << "the running child kept the lock";
    close(hold[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DataFolderLock, AFolderThatCannotHoldTheFileSaysWhy) {
    const std::string missing = (fs::path(Folder("a")) / "missing").string();
    DataFolderLock lock(missing);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.Busy());
    EXPECT_EQ(lock.Problem(), "cannot open " + missing + "/" + DataFolderLock::FILE_NAME +
                                  ": No such file or directory");
}
