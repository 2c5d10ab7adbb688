/*
 * Converts text between UTF-8 and code points, upper-cases and classifies it, and reports the
 * device language. The text functions decode first, work on whole code points and encode again, so
 * malformed bytes come out as U+FFFD. Casing follows a language tag given by the caller. The one
 * piece of changing state is the language override, which SetDeviceLanguage writes and
 * DeviceLanguage reads before it looks at the environment.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace wh {
namespace {

// Every step-th code point from first to last upper-cases to itself plus offset.
struct UpperRun {
    char32_t first, last;
    // A step of 2 fits alternating capitals and small letters: first 0x101, last 0x105, offset -1
    // maps 0x101, 0x103 and 0x105 down by one and leaves 0x102 and 0x104 alone.
    int offset, step;
};
// Both ends are inclusive. IsLetter's binary search needs the ranges sorted by first and not
// overlapping.
struct LetterRange {
    char32_t first, last;
};
#include "engine/core/TextTables.inc"

constexpr char32_t REPLACEMENT = 0xFFFD;

std::optional<std::string>& LanguageOverride() {
    static std::optional<std::string> language;
    return language;
}

// Length of the UTF-8 sequence a lead byte starts and the bits it carries; 0 for no lead.
int SequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) return bits = lead, 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they give 0, as continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) return bits = lead & 0x1F, 2;
    if (lead >= 0xE0 && lead <= 0xEF) return bits = lead & 0x0F, 3;
    if (lead >= 0xF0 && lead <= 0xF4) return bits = lead & 0x07, 4;
    return 0;
}

// The code point at `i`, or nullopt when the bytes there are not one well-formed sequence.
std::optional<char32_t> DecodeAt(std::string_view s, size_t i, int& length) {
    char32_t cp = 0;
    length = SequenceLength(static_cast<unsigned char>(s[i]), cp);
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it. The caller must keep i below s.size().
    if (length == 0 || i + size_t(length) > s.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by length: E0 80 AF decodes to 0x2F, below the 0x800 a three-byte form needs, so it
    // is refused.
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < SMALLEST[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;  // overlong, beyond Unicode, or a surrogate
    return cp;
}

char32_t SimpleUpper(char32_t c) {
    // Finds the first run starting after c; with sorted runs, only the one before it can contain
    // c.
    auto it = std::upper_bound(std::begin(UPPER_RUNS), std::end(UPPER_RUNS), c,
                               [](char32_t v, const UpperRun& r) { return v < r.first; });
    if (it == std::begin(UPPER_RUNS)) return c;
    const UpperRun& r = *std::prev(it);
    if (c > r.last || (c - r.first) % char32_t(r.step) != 0) return c;
    return char32_t(int64_t(c) + r.offset);
}

// The primary language subtag in lower case: "tr_TR.UTF-8" → "tr".
std::string PrimaryLanguage(std::string_view tag) {
    std::string out;
    for (char ch : tag) {
        if (ch == '-' || ch == '_' || ch == '.' || ch == '@') break;
        out += char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        int length = 0;
        if (auto cp = DecodeAt(text, i, length)) {
            out += *cp;
            i += size_t(length);
        } else {
            out += REPLACEMENT;
            // Skips one byte, not the claimed length, so a good character after a broken lead
            // survives: E2 41 gives U+FFFD, then "A".
            ++i;
        }
    }
    return out;
}

std::string EncodeUtf8(char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC here: the top 4 bits, then two groups of 6.
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) out += EncodeUtf8(c);
    return out;
}

bool HasTurkishCasing(std::string_view language) {
    std::string primary = PrimaryLanguage(language);
    return primary == "tr" || primary == "az";
}

char32_t ToUpper(char32_t c, std::string_view language) {
    if (c == U'i' && HasTurkishCasing(language)) return 0x0130;  // İ
    return SimpleUpper(c);
}

// Maps one code point to exactly one, so a letter never expands into several, though the byte
// length can change: Turkish "i" grows from one byte to two.
std::string ToUpper(std::string_view text, std::string_view language) {
    std::u32string cps = DecodeUtf8(text);
    for (char32_t& c : cps) c = ToUpper(c, language);
    return EncodeUtf8(cps);
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsLetter(char32_t c) {
    auto it = std::upper_bound(std::begin(LETTER_RANGES), std::end(LETTER_RANGES), c,
                               [](char32_t v, const LetterRange& r) { return v < r.first; });
    return it != std::begin(LETTER_RANGES) && c <= std::prev(it)->last;
}

std::u32string TrimWhiteSpace(std::u32string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1])) --end;
    return std::u32string(text.substr(begin, end - begin));
}

std::vector<std::string> UpperCaseCharacters(std::string_view text, std::string_view language) {
    std::vector<std::string> out;
    // The loop relies on TrimWhiteSpace returning its own string, since the decoded temporary is
    // gone once iteration starts. A combining mark becomes an entry of its own.
    for (char32_t c : TrimWhiteSpace(DecodeUtf8(text)))
        out.push_back(EncodeUtf8(ToUpper(c, language)));
    return out;
}

std::string DeviceLanguage() {
    if (LanguageOverride()) return *LanguageOverride();
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string primary = PrimaryLanguage(v);
        // "C" ends the search instead of trying the next variable: LC_ALL=C with LANG=tr_TR gives
        // an empty result.
        if (primary == "c" || primary == "posix") return {};
        return v;
    }
    return {};
}

// nullopt restores the environment lookup, while an empty string is itself an override and is
// returned as it is.
void SetDeviceLanguage(std::optional<std::string> language) {
    LanguageOverride() = std::move(language);
}

}  // namespace wh
