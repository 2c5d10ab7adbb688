#include "ui/DEBUG_HookType.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "ui/MyExtensions.h"

namespace wordhook {

void DEBUG_HookType::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    wh::Dropdown* d = dropdown.Get();
    labels.clear();
    for (auto& h : hookObjects) labels.push_back(h ? h->Name() : std::string());
    if (d) d->SetOptions(labels);  // replaces whatever options it had
    std::string stored = wh::Prefs::IsOpen() ? wh::Prefs::Store().GetString(PREFS_KEY) : "";
    int i = MyExtensions::IndexOf(labels, stored);
    if (i < 0) i = 0;
    // Selected before the handler is attached: the start-up choice is no change notice.
    if (d) d->SetValueWithoutNotify(i);
    ApplyChoice(i);
    if (!d) return;
    d->onValueChanged.AddListener([self = HandleAs<DEBUG_HookType>()](int v) {
        DEBUG_HookType* h = self.Get();
        if (!h) return;
        h->ApplyChoice(v);
        if (h->onUserChoice) h->onUserChoice(v);
    });
}

void DEBUG_HookType::ApplyChoice(int v) {
    if (v < 0 || size_t(v) >= hookObjects.size()) {
        wh::Log::Warning("DEBUG_HookType: no hook structure {} (of {}); choice ignored", v,
                         hookObjects.size());
        return;
    }
    // Kept in the store with its other changes: no flush of its own.
    if (wh::Prefs::IsOpen()) wh::Prefs::Store().SetString(PREFS_KEY, labels[size_t(v)]);
    for (size_t k = 0; k < hookObjects.size(); ++k)
        if (wh::Object* o = hookObjects[k].Get()) o->SetActive(int(k) == v);
    choice_ = v;
}

}  // namespace wordhook
