// The forms of the ad network's key and unit ids, and which sources count as http.
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>

namespace {

// The accepted key is 43 + 42 + 1 = 86 characters. Of the two refused keys, one is a character
// short, and the other has the full length but ends in "-", so length and character set are tested
// apart. A unit id is 16 lower-case hex digits; the refused ones break the case, the length and
// the digit range in turn.
TEST(ServiceSettings, KeyUnitAndAddressForms) {
    EXPECT_TRUE(wh::IsValidSdkKey(std::string(43, 'a') + std::string(42, '_') + "9"));
    EXPECT_FALSE(wh::IsValidSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(wh::IsValidSdkKey(std::string(85, 'a') + "-"));
    EXPECT_TRUE(wh::IsValidAdUnitId("0123456789abcdef"));
    EXPECT_FALSE(wh::IsValidAdUnitId("0123456789ABCDEF"));
    EXPECT_FALSE(wh::IsValidAdUnitId("0123456789abcde"));
    EXPECT_FALSE(wh::IsValidAdUnitId("0123456789abcdeg"));
    EXPECT_TRUE(wh::IsHttpAddress("https://config.example/rc.json"));
    EXPECT_TRUE(wh::IsHttpAddress("HTTP://config.example/"));
    EXPECT_FALSE(wh::IsHttpAddress("remote_config.json"));
    EXPECT_FALSE(wh::IsHttpAddress("ftp://config.example/rc.json"));
}

}  // namespace
