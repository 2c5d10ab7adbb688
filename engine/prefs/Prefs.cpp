#include "engine/prefs/Prefs.h"

#include "engine/core/Runtime.h"

#include <filesystem>

namespace wh {
namespace {
// A plain pointer, never destroyed at exit: closing flushes and may log, and at exit the
// log's own state may already be gone. Whoever opens the store closes it (the app at
// shutdown, tests in their fixtures).
PreferenceStore*& Current() {
    static PreferenceStore* store = nullptr;
    return store;
}
}  // namespace

PreferenceStore& Prefs::Open(const std::string& path) {
    Close();
    Current() = new PreferenceStore(path);
    return *Current();
}

PreferenceStore& Prefs::OpenForRuntime(Runtime& rt, const std::string& dataDir) {
    PreferenceStore& s = Open((std::filesystem::path(dataDir) / FILE_NAME).string());
    // Flush, not close: components destroyed after the quit hooks may still write, and the
    // app's Close at shutdown flushes those too.
    rt.AddQuitHook([] {
        if (Prefs::IsOpen()) Prefs::Store().Save();
    });
    return s;
}

PreferenceStore& Prefs::Store() {
    WH_ASSERT(Current(), "the preference store is not open (Prefs::Open first)");
    return *Current();
}

bool Prefs::IsOpen() {
    return Current() != nullptr;
}

void Prefs::Close() {
    delete Current();
    Current() = nullptr;
}

}  // namespace wh
