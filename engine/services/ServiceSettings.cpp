#include "engine/services/ServiceSettings.h"

#include <cctype>

namespace wh {

bool IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

bool IsValidAdUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsHttpAddress(const std::string& source) {
    return ClassifySource(source) == SourceKind::Http;
}

// A scheme is a letter, then letters, digits, '+', '-' or '.', up to the ':'.
std::string AddressScheme(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return {};
    std::string scheme;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == ':') return scheme;
        // A character such as '/' before any ':' rules out a scheme, so "data/a:b" is a path.
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += char(std::tolower(u));
    }
    return {};
}

SourceKind ClassifySource(const std::string& source) {
    if (source.empty()) return SourceKind::None;
    // open() and curl would stop at a NUL and read some other file or address.
    for (unsigned char c : source)
        if (c < 0x20 || c == 0x7f) return SourceKind::Refused;
    std::string scheme = AddressScheme(source);
    if (scheme.empty()) return SourceKind::File;
    // "C:/x" has the scheme "c" but no "://", so it is refused, not opened as a path; "./a:b" is a
    // path because it starts with no letter.
    if (source.compare(scheme.size(), 3, "://") != 0) return SourceKind::Refused;
    std::string rest = source.substr(scheme.size() + 3);
    if (scheme == "file") return rest.empty() ? SourceKind::Refused : SourceKind::File;
    bool host = !rest.empty() && rest[0] != '/';
    return (scheme == "http" || scheme == "https") && host ? SourceKind::Http : SourceKind::Refused;
}

std::string SourceFilePath(const std::string& source) {
    bool address = AddressScheme(source) == "file" && source.compare(4, 3, "://") == 0;
    return address ? source.substr(7) : source;
}

}  // namespace wh
