#pragma once
// The preference store as the analytics facade needs it: integers and texts by key and an
// explicit flush. The app points it at the real store; tests use MemoryKeyValueStore.
#include <map>
#include <string>

namespace wordhook {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool Has(const std::string& key) const = 0;
    /// The stored integer, or `fallback` when absent or not an integer.
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    /// The stored text, or `fallback` when absent or not a text.
    virtual std::string GetString(const std::string& key,
                                  const std::string& fallback = {}) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    /// Makes every change durable at once.
    virtual void Save() = 0;
};

/// A store that lives in memory only; counts its flushes (tests check "flushed at once").
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    bool Has(const std::string& key) const override {
        return ints_.count(key) || texts_.count(key);
    }
    int GetInt(const std::string& key, int fallback = 0) const override {
        auto it = ints_.find(key);
        return it == ints_.end() ? fallback : it->second;
    }
    void SetInt(const std::string& key, int value) override {
        texts_.erase(key);
        ints_[key] = value;
    }
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override {
        auto it = texts_.find(key);
        return it == texts_.end() ? fallback : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        ints_.erase(key);
        texts_[key] = value;
    }
    void Save() override {
        ++saves;
        savedInts = ints_;
        savedTexts = texts_;
    }
    int saves = 0;
    std::map<std::string, int> savedInts;  ///< what the last Save made durable
    std::map<std::string, std::string> savedTexts;

  private:
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> texts_;
};

}  // namespace wordhook
