/*
 * Judges an address purely as text, without resolving or fetching anything. IsOpenableUrl checks
 * length, scheme and characters in turn, then hands the part before the first '/', '?' or '#' to
 * CheckAuthority, which splits off a port and leaves the name to IsHost. The first failed check
 * sets reason and ends the run; on success reason keeps whatever the caller had in it.
 */
#include "base/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace wordhook {
namespace {

bool IsHex(char c) {
    // The cast matters: a negative char other than EOF is undefined behaviour for the cctype
    // functions.
    return std::isxdigit((unsigned char)c) != 0;
}

// Characters an address may carry outside its host, percent escapes aside (RFC 3986's
// unreserved, sub-delims, ':', '@', '/', '?' and '#').
bool IsUrlCharacter(char c) {
    if (std::isalnum((unsigned char)c)) return true;
    // '%' passes here, and IsOpenableUrl checks the two digits after it.
    return std::string_view("-._~!$&'()*+,;=:@/?#%[]").find(c) != std::string_view::npos;
}

// A host name (labels of letters, digits and inner hyphens, joined by dots) or a bracketed
// IPv6 literal.
bool IsHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return IsHex(c) || c == ':' || c == '.'; });
    size_t start = 0;
    // With <=, a trailing dot still gets its turn: "a." reaches start 2, finds an empty label and
    // is refused.
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        std::string_view label =
            host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!std::isalnum((unsigned char)c) && c != '-') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

// The authority: host with an optional port of 1 to 65535; no user part.
bool CheckAuthority(std::string_view authority, std::string& reason) {
    if (authority.find('@') != std::string_view::npos) {
        reason = "a user part is not allowed";
        return false;
    }
    std::string_view host = authority;
    size_t colon = authority.rfind(':');
    // A ']' after the last colon means the colon belongs to an IPv6 literal: "[::1]" has no port,
    // "[::1]:80" has port 80.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        host = authority.substr(0, colon);
        // Five digits at most keeps the value within 99999, so std::stoi below cannot throw.
        bool digits = !port.empty() && port.size() <= 5 &&
                      std::all_of(port.begin(), port.end(),
                                  [](char c) { return std::isdigit((unsigned char)c) != 0; });
        if (!digits || std::stoi(std::string(port)) < 1 || std::stoi(std::string(port)) > 65535) {
            reason = "bad port";
            return false;
        }
    }
    if (!IsHost(host)) {
        reason = "bad host name";
        return false;
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string& reason) {
    if (url.empty() || url.size() > MAX_URL_LENGTH) {
        reason = url.empty() ? "empty address" : "address too long";
        return false;
    }
    // http or https, in lower case.
    size_t schemeEnd = 0;
    if (url.substr(0, 8) == "https://")
        schemeEnd = 8;
    else if (url.substr(0, 7) == "http://")
        schemeEnd = 7;
    else {
        reason = "not an http(s) address";
        return false;
    }
    for (size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (!IsUrlCharacter(c)) {
            reason = "a character that an address may not carry";
            return false;
        }
        // The bounds test comes first, so "%4" at the end is refused without reading past it.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
            reason = "a broken percent escape";
            return false;
        }
    }
    std::string_view rest = url.substr(schemeEnd);
    // Without a delimiter, npos makes substr take everything.
    return CheckAuthority(rest.substr(0, rest.find_first_of("/?#")), reason);
}

}  // namespace wordhook
