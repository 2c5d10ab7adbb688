#include "engine/prefs/Prefs.h"

#include "engine/core/Runtime.h"

#include <filesystem>
#include <memory>

namespace wh {
namespace {
std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore& Prefs::Open(const std::string& path) {
    Current().reset();
    Current() = std::make_unique<PreferenceStore>(path);
    return *Current();
}

PreferenceStore& Prefs::OpenForRuntime(Runtime& rt, const std::string& dataDir) {
    PreferenceStore& s = Open((std::filesystem::path(dataDir) / FILE_NAME).string());
    // Flush, not close: components destroyed after the quit hooks may still write, and the
    // store's destructor at exit flushes those too.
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
    Current().reset();
}

}  // namespace wh
