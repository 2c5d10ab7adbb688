#pragma once
// The settings registry: authored settings records (coin amounts, ad network, remote
// configuration, analytics, privacy page) loaded once from the resource "SettingManager"
// (content/settings.json) and looked up by type.
#include "base/DataRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh {
class JsonNode;
class ContentErrors;
class Runtime;
}  // namespace wh

namespace wordhook {

/// The parsed content of settings.json: the resource "SettingManager".
struct SettingsData {
    std::vector<std::shared_ptr<const DataRecord>> dataRecords;
};

class SettingManager : public wh::Component {
  public:
    /// Reads one record of a registered type; returns null after recording its errors.
    using RecordParser =
        std::function<std::shared_ptr<const DataRecord>(const wh::JsonNode& record)>;

    /// The authored records, in lookup order.
    std::vector<std::shared_ptr<const DataRecord>> dataRecords;

    /// The one SettingManager: loaded from the resource "SettingManager" on the first read
    /// (or after it was destroyed), kept across scene changes. Needs a Runtime.
    static SettingManager* Instance();

    /// The first record, in array order, that is a T or derives from T; null when none is.
    template <class T>
    std::shared_ptr<const T> Get() const {
        for (auto& r : dataRecords)
            if (auto t = std::dynamic_pointer_cast<const T>(r)) return t;
        return nullptr;
    }

    /// Teaches the loader a record type of "dataRecords" (by its "type" text); a required
    /// type must be authored exactly once or more, else the content check fails.
    static void RegisterRecordType(const std::string& type, RecordParser parser,
                                   bool required = true);
    /// Parses `contentDir`/settings.json; every problem goes to `errors`.
    static std::shared_ptr<SettingsData> ParseSettings(const std::string& contentDir,
                                                       wh::ContentErrors& errors);
    /// settings.json of `contentDir` for this run, parsed once (wh::ContentCache); its errors
    /// are added to `errors` on every call.
    static std::shared_ptr<SettingsData> CachedSettings(const std::string& contentDir,
                                                        wh::ContentErrors* errors = nullptr);
    /// Adds settings.json to the content check.
    static void AddContentValidator();
    /// Registers the resource "SettingManager" with the runtime (reads the content folder).
    static void RegisterResource(wh::Runtime& rt);
    /// How many times the resource was asked for in this run (tests: "loads it once"); the
    /// file itself is read once whatever this says.
    static int ResourceLoads();

  private:
    static inline wh::Handle<SettingManager> _instance;
};

}  // namespace wordhook
