#pragma once
// Content files: which entries of a content folder are content files, and content loaded once
// per run. Every reader of authored content goes through ContentCache, so the content check at
// start-up and the loaders after it share one reading of each file; only a content reload
// (ContentCache::Reload) reads the files again.
#include "engine/core/Hash.h"
#include "engine/core/JsonReader.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wh {

/// The regular files directly in `dir` whose names end in `extension` (".json"), sorted by
/// name; folders (also one named "x.json") and other entries are left out. Empty when `dir`
/// is not a folder.
std::vector<std::string> FilesIn(const std::string& dir, const std::string& extension);
/// Reads a whole file into `bytes` in one piece (sized once, no stream copies); false when
/// it cannot be read. Any thread.
bool ReadWholeFile(const std::string& path, std::string& bytes);
/// The bytes of the file at `path`, read from disk once per run: later calls get the same bytes
/// without reading, unless the file's size or time stamp changed meanwhile or it was written
/// in the last two seconds (time stamps are too coarse to tell such edits apart); then it is
/// read again. False when it cannot be read. Main thread only.
bool ReadContentFile(const std::string& path, std::string& bytes);
/// A hash of everything under `contentDir`: every folder's and regular file's path relative
/// to it and each file's bytes, in path order. The files are read with ReadContentFile, so
/// the loaders after it read none of them again. nullopt for a folder far larger than any
/// content (over 20000 entries or 64 MB).
std::optional<Hash128> ContentFingerprint(const std::string& contentDir);
/// ContentFingerprint of `contentDir` as this run reads it: computed at the first call and
/// kept until ContentCache::Reload, so every result keyed on the content (the check's verdict,
/// generated thumbnails) shares one reading. Main thread only.
std::optional<Hash128> RunContentFingerprint(const std::string& contentDir);

/// True when `dir` is a folder; otherwise records "missing folder" or "is a file, not a folder"
/// under `shownName` ("hooks").
bool CheckFolder(const std::string& dir, const std::string& shownName, ContentErrors& errors);

/// Records read from a content folder, each loaded once per run by name.
class ContentCache {
  public:
    /// Reads a record; its problems go to the given list.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(ContentErrors& errors)>;

    /// The record `name` of the content folder `contentDir`: `load` runs on the first request
    /// only, and every request gets the same record; the errors and warnings of that load are
    /// added to `errors` (when given) each time. nullptr (and an error line) when `name` was
    /// loaded as another type. Main thread only.
    template <class T>
    static std::shared_ptr<T> Get(const std::string& contentDir, const std::string& name,
                                  const Loader<T>& load, ContentErrors* errors = nullptr) {
        Entry& e = Find(contentDir, name);
        if (!e.value.has_value()) {
            e.problems = ContentErrors{};
            e.value = load(e.problems);
            ++e.loads;
        }
        if (errors) errors->Append(e.problems);
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&e.value)) return *p;
        WrongType(name);
        return nullptr;
    }
    /// Get for the loaders that run after the content check: when this request loads the
    /// record, its errors and warnings go to the debug log (where a run whose check passed has
    /// none), and later requests log nothing.
    template <class T>
    static std::shared_ptr<T> GetLogged(const std::string& contentDir, const std::string& name,
                                        const Loader<T>& load) {
        int before = Loads(contentDir, name);
        ContentErrors problems;
        auto record = Get<T>(contentDir, name, load, &problems);
        if (Loads(contentDir, name) != before) LogProblems(problems);
        return record;
    }
    /// Lines a remembered content check showed already (its warnings): GetLogged does not log
    /// them again when a loader finds them, as it would not after a check that loaded the
    /// records itself. Until Reload.
    static void AlreadyShown(const ContentErrors& shown);
    /// Forgets every record: the next request of each reads its files again (a content reload).
    static void Reload();
    /// How many times `name` of `contentDir` was loaded in this run (tests).
    static int Loads(const std::string& contentDir, const std::string& name);

  private:
    struct Entry {
        std::any value;
        ContentErrors problems;
        int loads = 0;
    };
    // Records by folder and name, found without copying either (a lookup takes nothing from
    // the heap, as scenes ask for their catalogues while they play).
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            std::string_view a1 = a.first, b1 = b.first;
            return a1 != b1 ? a1 < b1 : std::string_view(a.second) < std::string_view(b.second);
        }
    };
    using Key = std::pair<std::string, std::string>;
    using KeyView = std::pair<std::string_view, std::string_view>;
    static Entry& Find(const std::string& contentDir, const std::string& name);
    static std::map<Key, Entry, KeyLess>& Entries();
    static void WrongType(const std::string& name);
    static std::set<std::string>& Shown();
    static void LogProblems(const ContentErrors& problems);
};

}  // namespace wh
