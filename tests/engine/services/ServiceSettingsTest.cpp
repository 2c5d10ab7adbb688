// The forms of the ad network's key and unit ids, and which sources count as http.
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceSettings, KeyUnitAndAddressForms) {
    // The accepted key has 43 + 42 + 1 = 86 characters and mixes letters, underscores and a digit.
    // The two refused ones part the rules: 85 characters are too few, and 85 plus a hyphen has the
    // right length but a character that is not allowed.
    EXPECT_TRUE(wh::IsValidSdkKey(std::string(43, 'a') + std::string(42, '_') + "9"));
    EXPECT_FALSE(wh::IsValidSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(wh::IsValidSdkKey(std::string(85, 'a') + "-"));
    // Sixteen lower-case hex digits pass. Each refusal breaks one rule: capitals, only fifteen
    // characters, then a "g" beyond the hex range.
    EXPECT_TRUE(wh::IsValidAdUnitId("0123456789abcdef"));
    EXPECT_FALSE(wh::IsValidAdUnitId("0123456789ABCDEF"));
    EXPECT_FALSE(wh::IsValidAdUnitId("0123456789abcde"));
    EXPECT_FALSE(wh::IsValidAdUnitId("0123456789abcdeg"));
    EXPECT_TRUE(wh::IsHttpAddress("https://config.example/rc.json"));
    EXPECT_TRUE(wh::IsHttpAddress("HTTP://config.example/"));
    EXPECT_FALSE(wh::IsHttpAddress("remote_config.json"));
    EXPECT_FALSE(wh::IsHttpAddress("ftp://config.example/rc.json"));
}

struct SourceCase {
    const char* name;
    std::string source;
    wh::SourceKind kind;
    std::string path;  // for File sources
};

// The one rule the settings check, the remote configuration and the analytics upload share.
TEST(ServiceSettings, SourcesAreHttpAddressesFilePathsOrRefused) {
    using K = wh::SourceKind;
    const SourceCase cases[] = {
        {"empty", "", K::None, ""},
        {"plain file", "remote_config.json", K::File, "remote_config.json"},
        {"sub-folder", "sub/rc.json", K::File, "sub/rc.json"},
        {"absolute path", "/etc/wordhook/rc.json", K::File, "/etc/wordhook/rc.json"},
        {"colon after a dot", "./rc:v2.json", K::File, "./rc:v2.json"},
        {"'://' inside a path", "dir/a://b.json", K::File, "dir/a://b.json"},
        {"file address", "file:///etc/rc.json", K::File, "/etc/rc.json"},
        {"file scheme in capitals", "FILE:///etc/rc.json", K::File, "/etc/rc.json"},
        {"relative file address", "file://rc.json", K::File, "rc.json"},
        {"file address without a path", "file://", K::Refused, ""},
        {"https", "https://config.example/rc.json", K::Http, ""},
        {"http in capitals", "HTTP://config.example/", K::Http, ""},
        {"mixed case", "hTtPs://h", K::Http, ""},
        {"http without a host", "http://", K::Refused, ""},
        {"http with an empty host", "http:///rc.json", K::Refused, ""},
        {"http without slashes", "http:config.example", K::Refused, ""},
        {"ftp", "ftp://config.example/rc.json", K::Refused, ""},
        {"data", "data:application/json,{}", K::Refused, ""},
        {"a scheme with digits", "s3://bucket/rc.json", K::Refused, ""},
        {"NUL byte", std::string("rc.json\0.evil", 12), K::Refused, ""},
        {"newline", "rc\n.json", K::Refused, ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(wh::ClassifySource(c.source), c.kind) << c.name;
        EXPECT_EQ(wh::IsHttpAddress(c.source), c.kind == K::Http) << c.name;
        if (c.kind == K::File) {
            EXPECT_EQ(wh::SourceFilePath(c.source), c.path) << c.name;
        }
    }
}

}  // namespace
