// The settings check takes a remote-configuration source or an analytics collector exactly
// when the loaders would use it: one rule (ClassifySource) decides for both.
#include "base/SettingManager.h"
#include "engine/core/ContentCheck.h"
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace wordhook;

namespace {

// Errors of a settings.json that holds only the two services sections.
std::string ErrorsFor(const std::string& source) {
    fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "content";
    fs::create_directories(dir);
    // One string goes into both sections, so a single parse tests both checks. dump() escapes
    // control characters, which lets the source with an embedded NUL reach the parser whole.
    nlohmann::json s = {{"remoteConfig", {{"source", source}, {"timeoutSeconds", 1}}},
                        {"analytics", {{"collector", source}}}};
    std::ofstream(dir / "settings.json") << s.dump();
    wh::ContentErrors errors;
    // The parsed settings are dropped; the collected errors are what the test compares.
    SettingManager::ParseSettings(dir.string(), errors);
    std::string text;
    for (auto& e : errors.List()) text += e.Text() + "\n";
    return text;
}

TEST(SettingSources, TheCheckAcceptsExactlyWhatTheLoadersUse) {
    // The last entry needs its explicit length: 7 characters, the NUL and 4 more make 12. Without
    // it the string would end at the NUL and repeat plain "rc.json".
    const std::string sources[] = {"",
                                   "rc.json",
                                   "dir/a://b.json",
                                   "file:///etc/rc.json",
                                   "FILE://rc.json",
                                   "https://config.example/rc.json",
                                   "HTTPS://config.example/rc.json",
                                   "http://",
                                   "ftp://config.example/rc.json",
                                   "data:application/json,{}",
                                   std::string("rc.json\0.old", 12)};
    for (auto& source : sources) {
        // The expectation comes from ClassifySource itself, so this tests agreement with the rule
        // and not the rule: a changed classification passes as long as the check follows it.
        bool refused = wh::ClassifySource(source) == wh::SourceKind::Refused;
        std::string errors = ErrorsFor(source);
        // Comparing with `refused` catches both directions, a refused source without an error and
        // an accepted one with an error.
        EXPECT_EQ(errors.find("remoteConfig.source") != std::string::npos, refused)
            << source << "\n"
            << errors;
        EXPECT_EQ(errors.find("analytics.collector") != std::string::npos, refused)
            << source << "\n"
            << errors;
    }
}

}  // namespace
