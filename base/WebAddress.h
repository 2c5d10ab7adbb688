#pragma once
// The one rule for a web address the game hands to the browser (the privacy page of the
// settings): the content check refuses what the settings menu would refuse to open.
#include <cstddef>
#include <string>
#include <string_view>

namespace wordhook {

/// Longest address handed to the browser, in bytes.
inline constexpr size_t MAX_URL_LENGTH = 2048;

/// Checks an address before it goes to the browser: http or https (lower case), a plain host
/// name or IP address with an optional port of 1 to 65535, no user part, printable ASCII
/// only, well-formed percent escapes, at most MAX_URL_LENGTH bytes. False with `reason` set
/// when it is refused.
bool IsOpenableUrl(std::string_view url, std::string& reason);

}  // namespace wordhook
