/*
 * Writes lifecycle hooks as "tag:hook" strings into one journal shared by the whole process, so a
 * test can compare the order of calls across several components. Nothing here empties the journal,
 * so entries from an earlier test remain until a caller clears it.
 */
#pragma once
// A component that records every hook it receives, for lifecycle-order tests.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace whtest {

/// Shared journal of "name:hook" entries, in call order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class CountingComponent : public wh::Component {
  public:
    explicit CountingComponent(std::string tag = "c") : tag_(std::move(tag)) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override {
        Note("start");
        if (destroyInStart) wh::Object::Destroy(GetObject());
    }
    void Update() override {
        ++updates;
        Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "focus" : "unfocus"); }

    int updates = 0;
    bool destroyInStart = false;
    bool quietUpdates = false;

  private:
    void Note(const char* hook) {
        // Drops only the update entries; `updates` still rises, so long runs can be counted
        // without filling the journal.
        if (quietUpdates && std::string(hook) == "update") return;
        Journal().push_back(tag_ + ":" + hook);
    }
    std::string tag_;
};

}  // namespace whtest
