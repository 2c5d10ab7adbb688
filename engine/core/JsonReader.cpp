#include "engine/core/JsonReader.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace wh {
using json = nlohmann::json;

namespace {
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
        default:
            return "a whole number";
    }
}
}  // namespace

std::string ContentError::Text() const {
    return fmt::format("{}: {}: {}", file, path, reason);
}

void ContentErrors::Add(std::string file, std::string path, std::string reason) {
    list_.push_back({std::move(file), std::move(path), std::move(reason)});
}

bool ContentErrors::Contains(const std::string& part) const {
    for (auto& e : list_)
        if (e.Text().find(part) != std::string::npos) return true;
    return false;
}

JsonNode::JsonNode(const json* value, std::string path, std::string file, ContentErrors* errors)
    : value_(value), path_(std::move(path)), file_(std::move(file)), errors_(errors) {}

std::string JsonNode::ChildPath(const char* name) const {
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

bool JsonNode::Has(const char* name) const {
    return value_ && value_->is_object() && value_->contains(name);
}

bool JsonNode::HasValue(const char* name) const {
    return Has(name) && !(*value_)[name].is_null();
}

JsonNode JsonNode::Field(const char* name, bool required) const {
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
    return {&*it, ChildPath(name), file_, errors_};
}

JsonNode JsonNode::Object(const char* name) const {
    JsonNode n = Field(name);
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
    if (!value_ || !value_->is_array() || i >= value_->size()) return {};
    return {&(*value_)[i], ChildPath(i), file_, errors_};
}

std::optional<int64_t> JsonNode::AsInt(int64_t min, int64_t max) const {
    if (!value_) return std::nullopt;
    if (!value_->is_number_integer()) {
        Error(fmt::format("must be a whole number, not {}", TypeName(*value_)));
        return std::nullopt;
    }
    if (value_->is_number_unsigned() &&
        value_->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        Error("is too large");
        return std::nullopt;
    }
    int64_t v = value_->get<int64_t>();
    if (v < min || v > max) {
        if (min == 0 && v < 0)
            Error(fmt::format("must not be negative (is {})", v));
        else
            Error(fmt::format("must be between {} and {} (is {})", min, max, v));
        return std::nullopt;
    }
    return v;
}

std::optional<int64_t> JsonNode::Int(const char* name, int64_t min, int64_t max) const {
    return Field(name).AsInt(min, max);
}

std::optional<double> JsonNode::Number(const char* name, double min, double max) const {
    JsonNode n = Field(name);
    if (!n.Valid()) return std::nullopt;
    if (!n.Json().is_number()) {
        n.Error(fmt::format("must be a number, not {}", TypeName(n.Json())));
        return std::nullopt;
    }
    double v = n.Json().get<double>();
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

std::optional<json> ReadJsonFile(const std::string& path, const std::string& shownName,
                                 ContentErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.Add(shownName, "(root)", "cannot read the file " + path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), shownName, errors);
}

}  // namespace wh
