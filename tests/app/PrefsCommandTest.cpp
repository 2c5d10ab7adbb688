#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

using json = nlohmann::json;
using wordhook::RunPrefsCommand;

namespace {
struct Result {
    int rc;
    std::string out, err;
};
Result Prefs(std::vector<std::string> args) {
    std::ostringstream out, err;
    int rc = RunPrefsCommand(args, std::getenv("XDG_DATA_HOME"), out, err);
    return {rc, out.str(), err.str()};
}
}  // namespace

TEST(PrefsCommand, SetGetDeleteAndDumpInTheDumpSchema) {
    EXPECT_EQ(Prefs({"set-int", "COIN", "-120"}).rc, 0);
    EXPECT_EQ(Prefs({"set-string", "LIST", R"({"value":[1,"x"]})"}).rc, 0);
    EXPECT_EQ(Prefs({"set-string", "GONE", "soon"}).rc, 0);
    EXPECT_EQ(Prefs({"delete", "GONE"}).rc, 0);

    Result dump = Prefs({"dump"});
    ASSERT_EQ(dump.rc, 0);
    EXPECT_EQ(json::parse(dump.out), json::parse(R"({"COIN":{"type":"int","value":-120},
        "LIST":{"type":"text","value":"{\"value\":[1,\"x\"]}"}})"));
    Result get = Prefs({"get", "COIN"});
    EXPECT_EQ(get.rc, 0);
    EXPECT_EQ(json::parse(get.out), json::parse(R"({"type":"int","value":-120})"));
}

TEST(PrefsCommand, BadUseFailsWithAMessageAndChangesNothing) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"dump", "extra"},
        {"get"},
        {"set-int", "K", "12x"},
        {"set-int", "K", "99999999999999999999"},
        {"set-int", "K"},
        {"frobnicate", "K"},
        {"get", "MISSING"},
    };
    for (auto& args : bad) {
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0]);
        Result r = Prefs(args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::object());
}
