/*
 * Passes each call on to the app-wide preference store, looked up afresh every time, so the
 * adapter holds no state and its instances all see the same values.
 */
#pragma once
// The analytics keys in the app's preference store.
#include "analytics/KeyValueStore.h"
#include "engine/prefs/Prefs.h"

#include <climits>

namespace wordhook {

class PrefsKeyValueStore final : public KeyValueStore {
  public:
    bool Has(const std::string& key) const override { return wh::Prefs::Store().HasKey(key); }
    int GetInt(const std::string& key, int fallback = 0) const override {
        // The store's integers are 64 bits wide, so values beyond int are clamped instead of
        // wrapping: 3000000000 reads as 2147483647.
        int64_t v = wh::Prefs::Store().GetInt(key, fallback);
        return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
    }
    void SetInt(const std::string& key, int value) override {
        wh::Prefs::Store().SetInt(key, value);
    }
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override {
        return wh::Prefs::Store().GetString(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        wh::Prefs::Store().SetString(key, value);
    }
    void Save() override { wh::Prefs::Store().Save(); }
};

}  // namespace wordhook
