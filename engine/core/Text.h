#pragma once
// Text as characters: UTF-8 decoded into Unicode code points, upper-casing by Unicode's simple
// mapping with the language's own rules, white space, letters, and the device's language.
// Our own tables (engine/core/TextTables.inc), so every build, the browser's too, cases text
// the same way whatever locales the system has.
//
// Upper-casing maps one code point to one code point (Unicode's simple mapping): "é" → "É",
// "ς" → "Σ", "ǆ" → "Ǆ"; characters whose only upper case is several letters keep their form
// ("ß" stays "ß", "ŉ" stays "ŉ"), so a word has as many characters upper-cased as before. In
// Turkish and Azeri ("tr", "az") the dotted "i" becomes "İ" and the dotless "ı" becomes "I", as
// everywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

/// The code points of UTF-8 text; a byte sequence that is not UTF-8 (a stray, overlong or
/// cut-off sequence, a surrogate) gives one U+FFFD per byte it spans.
std::u32string DecodeUtf8(std::string_view text);
/// UTF-8 of one code point (U+FFFD for one outside Unicode or a surrogate).
std::string EncodeUtf8(char32_t c);
/// UTF-8 of code points.
std::string EncodeUtf8(std::u32string_view text);

/// True when `language` ("tr", "tr-TR", "az_AZ.UTF-8") is Turkish or Azeri.
bool HasTurkishCasing(std::string_view language);
/// The upper case of one code point in `language` (a BCP 47 or POSIX tag; "" for none).
char32_t ToUpper(char32_t c, std::string_view language = {});
/// UTF-8 text upper-cased code point by code point in `language`.
std::string ToUpper(std::string_view text, std::string_view language = {});

/// True for Unicode white space (space, tabs, line ends, no-break and ideographic spaces…).
bool IsWhiteSpace(char32_t c);
/// True for a Unicode letter (general category L: cased letters, modifier and other letters).
bool IsLetter(char32_t c);
/// The code points of UTF-8 text without white space at both ends.
std::u32string TrimWhiteSpace(std::u32string_view text);

/// The characters of a word as shown to a player: `text` without white space at both ends,
/// upper-cased in `language`, one UTF-8 string per code point ("Café " → "C", "A", "F", "É").
std::vector<std::string> UpperCaseCharacters(std::string_view text, std::string_view language);

/// The device's language tag: the override when one is set, else the first of LC_ALL,
/// LC_CTYPE and LANG that is set and not "C" or "POSIX" ("tr_TR.UTF-8"); "" when none is.
std::string DeviceLanguage();
/// Overrides DeviceLanguage for this run; nullopt goes back to the environment (tests).
void SetDeviceLanguage(std::optional<std::string> language);

}  // namespace wh
