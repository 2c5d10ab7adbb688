#pragma once
// The app's one preference store, reachable from anywhere on the main thread.
#include "engine/prefs/PreferenceStore.h"

#include <string>

namespace wh {

class Runtime;

class Prefs {
  public:
    /// The file name of the store inside the data folder.
    static constexpr const char* FILE_NAME = "prefs.sqlite3";
    /// Opens the app's store at `path` (closing an open one first); returns it.
    static PreferenceStore& Open(const std::string& path);
    /// Opens `dataDir`/prefs.sqlite3 and adds a quit hook to `rt` that flushes it, so changes
    /// not yet saved survive a normal close (the store itself stays open until Close).
    static PreferenceStore& OpenForRuntime(Runtime& rt, const std::string& dataDir);
    /// The open store; asserts when none is open.
    static PreferenceStore& Store();
    /// True while a store is open.
    static bool IsOpen();
    /// Flushes and closes the open store, if any. Call it before main returns: nothing
    /// closes the store at exit (a flush that fails then could not even be logged).
    static void Close();
};

}  // namespace wh
