// Text as characters: UTF-8 in and out, upper case by Unicode and the language's rules, white
// space and letters, and the device language, all without the system's locales.
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace wh;

namespace {

TEST(Text, Utf8DecodesToCodePointsAndBadBytesToReplacements) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ascii", "CAT", U"CAT"},
        {"TwoBytes", "CAFÉ", U"CAF\u00C9"},
        {"ThreeBytes", "€", U"\u20AC"},
        {"FourBytes", "\xF0\x9F\x90\x88", U"\U0001F408"},
        {"CutOff", "A\xC3", U"A\uFFFD"},
        {"StrayContinuation",
         "\x80"
         "B",
         U"\uFFFD"
         "B"},
        {"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
        if (c.expected.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(EncodeUtf8(c.expected), c.text) << c.name << ": round trip";
        }
    }
    EXPECT_EQ(EncodeUtf8(char32_t(0x110000)), "\xEF\xBF\xBD") << "no code point: U+FFFD";
}

TEST(Text, UpperCaseFollowsUnicodeAndTheLanguage) {
    struct Case {
        char32_t c;
        const char* language;
        char32_t expected;
    };
    const Case cases[] = {
        {U'a', "", U'A'},
        {U'A', "", U'A'},
        {U'1', "", U'1'},
        {U'é', "", U'É'},  // Latin-1
        {U'ÿ', "", U'Ÿ'},  // into Latin Extended-A
        {U'µ', "", U'Μ'},  // micro sign → Greek capital mu
        {U'ß', "", U'ß'},  // its only upper case is "SS": kept
        {U'ẞ', "", U'ẞ'},  // already capital
        {U'ş', "", U'Ş'},  // Latin Extended-A
        {U'ğ', "", U'Ğ'},
        {U'ő', "", U'Ő'},
        {U'ŉ', "", U'ŉ'},  // only a two-letter upper case: kept
        {U'ſ', "", U'S'},  // long s
        {U'ǆ', "", U'Ǆ'},  // Latin Extended-B
        {U'ǅ', "", U'Ǆ'},  // title case
        {U'ạ', "", U'Ạ'},  // Vietnamese
        {U'ς', "", U'Σ'},  // Greek final sigma
        {U'ά', "", U'Ά'},
        {U'ω', "", U'Ω'},
        {U'ΐ', "", U'ΐ'},  // only a three-letter upper case: kept
        {U'ᾳ', "", U'ᾼ'},  // Greek Extended
        {U'я', "", U'Я'},  // Cyrillic
        {U'ё', "", U'Ё'},
        {U'ґ', "", U'Ґ'},
        {U'ӏ', "", U'Ӏ'},
        {U'ա', "", U'Ա'},  // Armenian
        {U'ı', "", U'I'},  // dotless i
        {U'i', "", U'I'},
        {U'i', "en-US", U'I'},
        {U'i', "tr", U'İ'},  // Turkish and Azeri keep the dot
        {U'i', "TR", U'İ'},
        {U'i', "tr-TR", U'İ'},
        {U'i', "tr_TR.UTF-8", U'İ'},
        {U'i', "az_AZ", U'İ'},
        {U'i', "trv", U'I'},  // another language that only starts like Turkish
        {U'ı', "tr", U'I'},   // and the dotless one stays dotless
        {U'é', "tr", U'É'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(ToUpper(c.c, c.language)), uint32_t(c.expected))
            << "U+" << std::hex << uint32_t(c.c) << " in \"" << c.language << "\"";
}

TEST(Text, WordsUpperCaseCharacterByCharacter) {
    EXPECT_EQ(ToUpper("Straße", ""), "STRAßE");
    EXPECT_EQ(ToUpper("café crème", ""), "CAFÉ CRÈME");
    EXPECT_EQ(ToUpper("istanbul ılık", "tr"), "İSTANBUL ILIK");
    EXPECT_EQ(ToUpper("istanbul", "de"), "ISTANBUL");
    EXPECT_EQ(ToUpper("σοφία ёлка", ""), "ΣΟΦΊΑ ЁЛКА");
}

TEST(Text, LettersAndWhiteSpace) {
    for (char32_t c : {U'A', U'z', U'é', U'Σ', U'я', U'中', U'ª', U'ʰ', U'א'})
        EXPECT_TRUE(IsLetter(c)) << "U+" << std::hex << uint32_t(c);
    for (char32_t c : {U'-', U'1', U' ', U'!', U'€', U'\u0301', U'\u00A0', char32_t(0xFFFD)})
        EXPECT_FALSE(IsLetter(c)) << "U+" << std::hex << uint32_t(c);
    for (char32_t c : {U' ', U'\t', U'\n', U'\u00A0', U'\u2003', U'\u3000'})
        EXPECT_TRUE(IsWhiteSpace(c)) << "U+" << std::hex << uint32_t(c);
    for (char32_t c : {U'A', U'\u200B', U'_'}) EXPECT_FALSE(IsWhiteSpace(c)) << uint32_t(c);
    EXPECT_EQ(TrimWhiteSpace(U"\u3000 ICE CREAM\t\n"), U"ICE CREAM");
    EXPECT_EQ(TrimWhiteSpace(U" \t "), U"");
}

TEST(Text, UpperCaseCharactersAreTheWordAsShown) {
    using V = std::vector<std::string>;
    EXPECT_EQ(UpperCaseCharacters(" Café\t", ""), (V{"C", "A", "F", "É"}));
    EXPECT_EQ(UpperCaseCharacters("ice cream", ""),
              (V{"I", "C", "E", " ", "C", "R", "E", "A", "M"}));
    EXPECT_EQ(UpperCaseCharacters("kiwi", "tr"), (V{"K", "İ", "W", "İ"}));
    EXPECT_EQ(UpperCaseCharacters("R2-D2!", ""), (V{"R", "2", "-", "D", "2", "!"}));
    EXPECT_TRUE(UpperCaseCharacters("  ", "").empty());
    EXPECT_TRUE(UpperCaseCharacters("", "").empty());
}

// The environment is this test's own (each test runs in its own process).
TEST(Text, TheDeviceLanguageComesFromTheEnvironmentUnlessSet) {
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", "tr_TR.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage(), "tr_TR.UTF-8");
    setenv("LC_CTYPE", "az_AZ.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage(), "az_AZ.UTF-8") << "LC_CTYPE before LANG";
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage(), "") << "LC_ALL first; the C locale names no language";
    SetDeviceLanguage("tr");
    EXPECT_EQ(DeviceLanguage(), "tr") << "a set language wins";
    SetDeviceLanguage(std::nullopt);
    EXPECT_EQ(DeviceLanguage(), "");
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
    EXPECT_EQ(DeviceLanguage(), "");
}

}  // namespace
