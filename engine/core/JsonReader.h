#pragma once
// Reading authored JSON with precise errors: every problem is reported with the file, the
// JSON path of the value ("stageBlocks[2].stages[4].theme") and what is wrong, and reading
// goes on so that one pass lists every error of a file. Warnings name a problem the same way
// but never refuse the content.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace wh {

/// One problem found in a content file.
struct ContentError {
    std::string file;      ///< as shown to the user, e.g. "stages.json"
    std::string path;      ///< JSON path, "(root)" for the whole document
    std::string reason;    ///< what is wrong
    bool warning = false;  ///< a warning: reported, but the content is still used
    /// "file: path: reason" ("file: path: warning: reason"), the line the content check prints.
    std::string Text() const;
};

/// The errors and warnings collected while reading content.
class ContentErrors {
  public:
    /// Records one error.
    void Add(std::string file, std::string path, std::string reason);
    /// Records one warning.
    void Warn(std::string file, std::string path, std::string reason);
    /// Adds every error and warning of `other`, in their order.
    void Append(const ContentErrors& other);
    /// True when no error was recorded (warnings do not count).
    bool Empty() const { return list_.empty(); }
    /// Number of recorded errors.
    size_t Count() const { return list_.size(); }
    /// The errors in the order found.
    const std::vector<ContentError>& List() const { return list_; }
    /// The warnings in the order found.
    const std::vector<ContentError>& Warnings() const { return warnings_; }
    /// True when some error's text contains `part` (tests).
    bool Contains(const std::string& part) const;
    /// True when some warning's text contains `part` (tests).
    bool HasWarning(const std::string& part) const;

  private:
    std::vector<ContentError> list_;
    std::vector<ContentError> warnings_;
};

/// A value inside a parsed document with its path; a missing value is an invalid node.
/// Reads that fail record an error and return nullopt or an invalid node.
class JsonNode {
  public:
    JsonNode() = default;
    /// Wraps `value` (owned by the caller, must outlive the node) found at `path` in `file`.
    JsonNode(const nlohmann::json* value, std::string path, std::string file,
             ContentErrors* errors);

    /// False for a missing value (reads on it do nothing and record nothing).
    bool Valid() const { return value_ != nullptr; }
    /// The wrapped value; only on a valid node.
    const nlohmann::json& Json() const { return *value_; }
    /// The JSON path, e.g. "stageBlocks[2].stages[4]".
    const std::string& Path() const { return path_; }
    /// The file name shown in errors.
    const std::string& File() const { return file_; }
    /// Where errors go (not owned).
    ContentErrors* Errors() const { return errors_; }

    /// True when this is an object that has the member.
    bool Has(const char* name) const;
    /// True when the member exists and is not null.
    bool HasValue(const char* name) const;
    /// The member; "missing field" when absent and required, "must be an object" when this isn't
    /// one.
    JsonNode Field(const char* name, bool required = true) const;
    /// The member, which must be an object.
    JsonNode Object(const char* name) const;
    /// The member, which must be an array.
    JsonNode Array(const char* name) const;
    /// Size of an array node (0 for anything else).
    size_t Size() const;
    /// Element i of an array node.
    JsonNode At(size_t i) const;

    /// The member as a whole number within [min, max].
    std::optional<int64_t> Int(const char* name, int64_t min = std::numeric_limits<int32_t>::min(),
                               int64_t max = std::numeric_limits<int32_t>::max()) const;
    /// This node as a whole number within [min, max].
    std::optional<int64_t> AsInt(int64_t min = std::numeric_limits<int32_t>::min(),
                                 int64_t max = std::numeric_limits<int32_t>::max()) const;
    /// The member as a finite number within [min, max].
    std::optional<double> Number(const char* name, double min = -std::numeric_limits<double>::max(),
                                 double max = std::numeric_limits<double>::max()) const;
    /// The member as a text; "must not be empty" unless allowEmpty.
    std::optional<std::string> String(const char* name, bool allowEmpty = false) const;
    /// This node as a text.
    std::optional<std::string> AsString(bool allowEmpty = false) const;
    /// The member as true or false.
    std::optional<bool> Bool(const char* name) const;

    /// Records an error at this node's path.
    void Error(const std::string& reason) const;
    /// Records an error at the path of this node's member `name`.
    void FieldError(const char* name, const std::string& reason) const;
    /// Records a warning at this node's path.
    void Warning(const std::string& reason) const;
    /// Number of errors recorded so far where this node's go (0 without a list).
    size_t ErrorCount() const;
    /// The path of member `name` / element `i` of this node.
    std::string ChildPath(const char* name) const;
    std::string ChildPath(size_t i) const;

  private:
    const nlohmann::json* value_ = nullptr;
    std::string path_;
    std::string file_;
    ContentErrors* errors_ = nullptr;
};

/// This node as two finite numbers [x, y], each within ±maxAbs.
std::optional<Vec2> AsVec2(const JsonNode& node, double maxAbs = 3.4e38);
/// The member as two finite numbers [x, y], each within ±maxAbs.
std::optional<Vec2> ReadVec2(const JsonNode& parent, const char* name, double maxAbs = 3.4e38);
/// The member as a colour "#RRGGBB" or "#RRGGBBAA", each component 0–1.
std::optional<Color> ReadColor(const JsonNode& parent, const char* name);
/// The member as the path of a file inside `contentDir` whose name ends in `extension`
/// (".svg") and that exists; "" after an error, and for an absent or empty value when
/// `allowEmpty`.
std::string ReadFilePath(const JsonNode& parent, const char* name, const std::string& contentDir,
                         const char* extension, bool allowEmpty);

/// `text` in double quotes for a message, shortened to its first `maxCharacters` characters
/// with "…" and the full length when longer: "hook_aaaa…" (40005 characters).
std::string Quoted(const std::string& text, size_t maxCharacters = 40);

/// Reads and parses a JSON file. On a missing or unreadable file, a folder, or bad JSON (with
/// line and column) it records an error under `shownName` and returns nullopt.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const std::string& shownName,
                                           ContentErrors& errors);
/// How many times ReadJsonFile read the file at `path` in this run (tests: "read once").
int JsonFileReads(const std::string& path);
/// Parses JSON text as ReadJsonFile does.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& shownName,
                                            ContentErrors& errors);

}  // namespace wh
