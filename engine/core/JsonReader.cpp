/*
 * Walks a parsed JSON document through light nodes that carry the value's path, the file name and
 * the shared error list, so that a failed read can say exactly where it happened. ReadJsonFile
 * loads the text and ParseJsonText turns it into a document, which the caller must keep alive
 * while nodes point into it. Field and At step down to children, and the typed readers check kind
 * first and range second. A failed step gives an invalid node, on which further reads stay silent,
 * so one mistake does not set off a chain of messages.
 */
#include "engine/core/JsonReader.h"

#include "engine/core/ContentFiles.h"
#include "engine/core/Text.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace wh {
using json = nlohmann::json;

namespace {
// The words complete messages such as "must be an array, not a text". The parser stores 2.0 as a
// float, so it is called a fraction even though its value is whole.
const char* TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true/false";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a fraction";
        // Signed and unsigned integers are separate kinds in the library; both end up here.
        default:
            return "a whole number";
    }
}
}  // namespace

std::string ContentError::Text() const {
    return fmt::format("{}: {}: {}{}", file, path, warning ? "warning: " : "", reason);
}

void ContentErrors::Add(std::string file, std::string path, std::string reason) {
    list_.push_back({std::move(file), std::move(path), std::move(reason), false});
}

void ContentErrors::Warn(std::string file, std::string path, std::string reason) {
    warnings_.push_back({std::move(file), std::move(path), std::move(reason), true});
}

void ContentErrors::Append(const ContentErrors& other) {
    list_.insert(list_.end(), other.list_.begin(), other.list_.end());
    warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
}

namespace {
// Searches the finished message, so the part looked for may span file, path and reason.
bool AnyContains(const std::vector<ContentError>& list, const std::string& part) {
    for (auto& e : list)
        if (e.Text().find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

bool ContentErrors::Contains(const std::string& part) const {
    return AnyContains(list_, part);
}

bool ContentErrors::HasWarning(const std::string& part) const {
    return AnyContains(warnings_, part);
}

JsonNode::JsonNode(const json* value, std::string path, std::string file, ContentErrors* errors)
    : value_(value), path_(std::move(path)), file_(std::move(file)), errors_(errors) {}

std::string JsonNode::ChildPath(const char* name) const {
    // The root marker is dropped from child paths: a member of the root is "theme", not
    // "(root).theme", and one below it is "stages[4].theme".
    return path_ == "(root)" || path_.empty() ? std::string(name) : path_ + "." + name;
}

std::string JsonNode::ChildPath(size_t i) const {
    return (path_ == "(root)" ? std::string() : path_) + "[" + std::to_string(i) + "]";
}

void JsonNode::Error(const std::string& reason) const {
    if (errors_) errors_->Add(file_, path_.empty() ? "(root)" : path_, reason);
}

void JsonNode::FieldError(const char* name, const std::string& reason) const {
    if (errors_) errors_->Add(file_, ChildPath(name), reason);
}

void JsonNode::Warning(const std::string& reason) const {
    if (errors_) errors_->Warn(file_, path_.empty() ? "(root)" : path_, reason);
}

size_t JsonNode::ErrorCount() const {
    return errors_ ? errors_->Count() : 0;
}

bool JsonNode::Has(const char* name) const {
    return value_ && value_->is_object() && value_->contains(name);
}

bool JsonNode::HasValue(const char* name) const {
    // Has must come first: the const operator[] has undefined behaviour for a key that is absent.
    return Has(name) && !(*value_)[name].is_null();
}

JsonNode JsonNode::Field(const char* name, bool required) const {
    // Nothing is recorded for an invalid node, because the step that made it invalid was the place
    // to report.
    if (!value_) return {};
    if (!value_->is_object()) {
        Error(fmt::format("must be an object, not {}", TypeName(*value_)));
        return {};
    }
    auto it = value_->find(name);
    if (it == value_->end()) {
        if (required) FieldError(name, "missing field");
        return {};
    }
    // The child points into the same document and shares the error list; no JSON is copied. A
    // member that is null still gives a valid node, so the typed readers report it as "not null"
    // rather than as missing.
    return {&*it, ChildPath(name), file_, errors_};
}

JsonNode JsonNode::Object(const char* name) const {
    JsonNode n = Field(name);
    // An absent member was already reported by Field, so only a present one of the wrong kind gets
    // a message here.
    if (n.Valid() && !n.Json().is_object()) {
        n.Error(fmt::format("must be an object, not {}", TypeName(n.Json())));
        return {};
    }
    return n;
}

JsonNode JsonNode::Array(const char* name) const {
    JsonNode n = Field(name);
    if (n.Valid() && !n.Json().is_array()) {
        n.Error(fmt::format("must be an array, not {}", TypeName(n.Json())));
        return {};
    }
    return n;
}

size_t JsonNode::Size() const {
    return value_ && value_->is_array() ? value_->size() : 0;
}

JsonNode JsonNode::At(size_t i) const {
    // An index past the end gives an invalid node without an error; callers are expected to loop
    // up to Size.
    if (!value_ || !value_->is_array() || i >= value_->size()) return {};
    return {&(*value_)[i], ChildPath(i), file_, errors_};
}

std::optional<int64_t> JsonNode::AsInt(int64_t min, int64_t max) const {
    if (!value_) return std::nullopt;
    if (!value_->is_number_integer()) {
        Error(fmt::format("must be a whole number, not {}", TypeName(*value_)));
        return std::nullopt;
    }
    // This must precede the signed read: the parser keeps non-negative integers as unsigned, and
    // 9223372036854775808 would turn negative when converted to int64_t and give a misleading
    // range message.
    if (value_->is_number_unsigned() &&
        value_->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        Error("is too large");
        return std::nullopt;
    }
    int64_t v = value_->get<int64_t>();
    if (v < min || v > max) {
        // A lower limit of 0 gets the plainer wording: -3 "must not be negative", while 0 against
        // a minimum of 1 gets the full range.
        if (min == 0 && v < 0)
            Error(fmt::format("must not be negative (is {})", v));
        else
            Error(fmt::format("must be between {} and {} (is {})", min, max, v));
        return std::nullopt;
    }
    return v;
}

std::optional<int64_t> JsonNode::Int(const char* name, int64_t min, int64_t max) const {
    // A missing member is reported by Field, and AsInt then returns nullopt on the invalid node
    // without a second error.
    return Field(name).AsInt(min, max);
}

std::optional<double> JsonNode::Number(const char* name, double min, double max) const {
    JsonNode n = Field(name);
    if (!n.Valid()) return std::nullopt;
    // Whole numbers pass as well, so an author may write 3 where 3.0 is meant.
    if (!n.Json().is_number()) {
        n.Error(fmt::format("must be a number, not {}", TypeName(n.Json())));
        return std::nullopt;
    }
    double v = n.Json().get<double>();
    // The finite test is needed beside the limits because NaN compares false with both of them and
    // would slip through.
    if (!std::isfinite(v) || v < min || v > max) {
        n.Error(fmt::format("must be between {} and {} (is {})", min, max, v));
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> JsonNode::AsString(bool allowEmpty) const {
    if (!value_) return std::nullopt;
    if (!value_->is_string()) {
        Error(fmt::format("must be a text, not {}", TypeName(*value_)));
        return std::nullopt;
    }
    std::string s = value_->get<std::string>();
    if (s.empty() && !allowEmpty) {
        Error("must not be empty");
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> JsonNode::String(const char* name, bool allowEmpty) const {
    return Field(name).AsString(allowEmpty);
}

std::optional<bool> JsonNode::Bool(const char* name) const {
    JsonNode n = Field(name);
    if (!n.Valid()) return std::nullopt;
    if (!n.Json().is_boolean()) {
        n.Error(fmt::format("must be true or false, not {}", TypeName(n.Json())));
        return std::nullopt;
    }
    return n.Json().get<bool>();
}

std::optional<Vec2> AsVec2(const JsonNode& node, double maxAbs) {
    if (!node.Valid()) return std::nullopt;
    const json& a = node.Json();
    // The size is tested before the elements are touched, so a[0] and a[1] exist when their kinds
    // are checked.
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) {
        node.Error("must be two numbers [x, y]");
        return std::nullopt;
    }
    double x = a[0].get<double>(), y = a[1].get<double>();
    Vec2 v{float(x), float(y)};
    // The limit is compared with the doubles, since narrowing to float could round a value just
    // outside it back onto the limit.
    if (!IsFinite(v) || std::fabs(x) > maxAbs || std::fabs(y) > maxAbs) {
        node.Error(fmt::format("must be two numbers within ±{}", maxAbs));
        return std::nullopt;
    }
    return v;
}

std::optional<Vec2> ReadVec2(const JsonNode& parent, const char* name, double maxAbs) {
    return AsVec2(parent.Field(name), maxAbs);
}

std::optional<Color> ReadColor(const JsonNode& parent, const char* name) {
    auto text = parent.String(name);
    if (!text) return std::nullopt;
    const std::string& s = *text;
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // isxdigit needs a non-negative argument, hence the cast for bytes above 127. Checking all
    // digits here also means that stoi below cannot throw.
    for (size_t i = 1; ok && i < s.size(); ++i)
        ok = std::isxdigit(static_cast<unsigned char>(s[i]));
    if (!ok) {
        parent.FieldError(name, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return std::nullopt;
    }
    // Each pair of digits becomes 0 to 1: "#FF8000" gives 1, 128/255 (about 0.502) and 0, and
    // without a fourth pair alpha is 1.
    auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
    return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

std::string ReadFilePath(const JsonNode& parent, const char* name, const std::string& contentDir,
                         const char* extension, bool allowEmpty) {
    namespace fs = std::filesystem;
    // An absent or null member is settled before String runs, which would record it as an error.
    if (allowEmpty && !parent.HasValue(name)) return {};
    auto path = parent.String(name, allowEmpty);
    if (!path || path->empty()) return {};
    fs::path rel(*path);
    // The test for ".." looks at the raw text, so a name like "a..b.svg" is refused as well.
    if (rel.is_absolute() || path->find("..") != std::string::npos) {
        parent.FieldError(name, "must be a path inside the content folder");
        return {};
    }
    // extension() includes the dot and the comparison respects case: with ".svg" expected,
    // "icon.SVG" is refused.
    if (rel.extension() != extension) {
        parent.FieldError(name, fmt::format("must name an {} file", extension));
        return {};
    }
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined is reported
    // as not found.
    if (!fs::is_regular_file(fs::path(contentDir) / rel, ec)) {
        parent.FieldError(name, "file not found: " + *path);
        return {};
    }
    // The result stays relative to contentDir, as the author wrote it.
    return *path;
}

std::string Quoted(const std::string& text, size_t maxCharacters) {
    // Length is counted in code points, not bytes, so the cut cannot fall inside a multi-byte
    // character. With a limit of 3, "abcde" becomes "abc…" (5 characters).
    std::u32string cps = DecodeUtf8(text);
    if (cps.size() <= maxCharacters) return "\"" + text + "\"";
    return fmt::format("\"{}…\" ({} characters)", EncodeUtf8(cps.substr(0, maxCharacters)),
                       cps.size());
}

std::optional<json> ParseJsonText(const std::string& text, const std::string& shownName,
                                  ContentErrors& errors) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        size_t byte = std::min(e.byte, text.size());
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < byte; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // The library's message starts with its own error code and position; cutting to "syntax
        // error" avoids giving the position twice.
        auto pos = what.find("syntax error");
        errors.Add(shownName, "(root)",
                   fmt::format("not valid JSON at line {}, column {}: {}", line, col,
                               pos == std::string::npos ? what : what.substr(pos)));
        return std::nullopt;
    } catch (const json::exception& e) {
        // Not a syntax error but still unreadable, e.g. a number too large for a double.
        errors.Add(shownName, "(root)", fmt::format("not valid JSON: {}", e.what()));
        return std::nullopt;
    }
}

namespace {
std::map<std::string, int>& Reads() {
    static std::map<std::string, int> reads;
    return reads;
}
std::string ReadKey(const std::string& path) {
    // Normalising is purely textual, so "data/./a.json" and "data/a.json" share a counter, but a
    // relative and an absolute path to the same file do not.
    return std::filesystem::path(path).lexically_normal().string();
}
}  // namespace

int JsonFileReads(const std::string& path) {
    // find is used instead of operator[] so that asking about a file does not add an entry for it.
    auto it = Reads().find(ReadKey(path));
    return it == Reads().end() ? 0 : it->second;
}

std::optional<json> ReadJsonFile(const std::string& path, const std::string& shownName,
                                 ContentErrors& errors) {
    // Counted before anything can fail, so attempts on a missing file or a folder count too.
    ++Reads()[ReadKey(path)];
    std::error_code ec;
    // Tested first to give a folder its own message instead of a general read failure.
    if (std::filesystem::is_directory(path, ec)) {
        errors.Add(shownName, "(root)", "is a folder, not a file: " + path);
        return std::nullopt;
    }
    std::string text;
    if (!ReadContentFile(path, text)) {
        errors.Add(shownName, "(root)", "cannot read the file " + path);
        return std::nullopt;
    }
    return ParseJsonText(text, shownName, errors);
}

}  // namespace wh
