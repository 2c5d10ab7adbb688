#pragma once
// One game per data folder. A game keeps the player's whole record in memory and writes all of
// it at every save, so a second game on the same folder, or a change made to a store behind a
// game's back, is undone by the next save. Every game holds the folder's lock for its whole
// run, and every command that changes a store holds it while it writes. Readers need no lock
// (the stores let a reader look while a game writes).
//
// Desktop: an exclusive flock(2) on the file FILE_NAME in the folder, taken without waiting.
// The kernel drops it with the process, so a killed game never leaves the folder locked, and
// the file is created empty and never removed (removing it would let a second game lock a new
// file while the first still holds the old one). Browser: the page takes a Web Lock before the
// game starts, so a second tab never gets this far, and the lock here always holds.
#include <string>

namespace wh {

class DataFolderLock {
  public:
    /// The lock file's name inside the data folder.
    static constexpr const char* FILE_NAME = "wordhook.lock";
    /// Tries once, without waiting, to lock `dir` (an existing folder); creates the lock file
    /// when it is missing and writes nothing else. Held() tells whether it was taken.
    explicit DataFolderLock(const std::string& dir);
    /// Releases the lock.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// True when this object holds the folder.
    bool Held() const { return held_; }
    /// True when another process holds it (a game, or a command changing a store).
    bool Busy() const { return busy_; }
    /// Why the lock could not be taken when the folder is not busy (the file cannot be opened
    /// or locked), in the system's words; empty otherwise.
    const std::string& Problem() const { return problem_; }

  private:
    [[maybe_unused]] int fd_ = -1;  ///< the open lock file (desktop; the browser opens none)
    bool held_ = false;
    bool busy_ = false;
    std::string problem_;
};

}  // namespace wh
