// Where a request may be redirected. The local server speaks plain HTTP only, so a redirect
// from https is checked by the protocol list the request hands libcurl; redirects from http
// run for real.
#include "TinyHttpServer.h"

#include "engine/services/Http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(Http, AnHttpsRequestIsRedirectedToHttpsOnly) {
    struct Case {
        const char* name;
        const char* url;
        std::string protocols;
    };
    const Case cases[] = {
        {"https address", "https://config.example/rc.json", "https"},
        {"upper-case https", "HTTPS://config.example/rc.json", "https"},
        {"mixed-case https", "hTtPs://config.example/rc.json", "https"},
        {"http address", "http://config.example/rc.json", "http,https"},
        {"upper-case http", "HTTP://config.example/rc.json", "http,https"},
    };
    for (auto& c : cases) EXPECT_EQ(wh::RedirectProtocols(c.url), c.protocols) << c.name;
}

TEST(Http, AnHttpRequestFollowsRedirectsToWebAddressesOnly) {
    whtest::TinyHttpServer target(200, "the page");
    whtest::TinyHttpServer toHttp(302, "", target.Url("/page"));
    wh::HttpResult followed = wh::HttpGet(toHttp.Url(), 2);
    EXPECT_TRUE(followed.ok) << followed.error;
    EXPECT_EQ(followed.body, "the page");

    const std::filesystem::path secret =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "secret.txt";
    std::ofstream(secret) << "a local file";
    whtest::TinyHttpServer toFile(302, "", "file://" + secret.string());
    wh::HttpResult refused = wh::HttpGet(toFile.Url(), 2);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.body, "") << "the file is never read";
}

}  // namespace
