#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace wh {

DataFolderLock::DataFolderLock(const std::string& dir) {
    const std::string path = dir + "/" + FILE_NAME;
    // Close-on-exec: a child the game starts (the SVG rasteriser) must not inherit the lock
    // and keep the folder locked after the game has gone.
    fd_ = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
        problem_ = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return;
    }
    int rc;
    do {
        rc = flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        held_ = true;
        return;
    }
    if (errno == EWOULDBLOCK)
        busy_ = true;
    else
        problem_ = std::string("cannot lock ") + path + ": " + std::strerror(errno);
    close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);  // the last descriptor of the open file: the lock goes with it
}

}  // namespace wh
