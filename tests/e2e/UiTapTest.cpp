// The real game binary: the driver's ui state section and the tap command's error rules.
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using whtest::RunWordhook;

TEST(UiDriverE2E, StateHasTheUiSectionWithoutHiddenOverlays) {
    // The frames command prints nothing of its own, so the single output line expected below is
    // the reply to state.
    auto r = RunWordhook({"--headless", "--script", "-"},
                         "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    json st = json::parse(r.lines[0]);
    ASSERT_TRUE(st["ui"].is_array());
    for (auto& e : st["ui"]) {
        EXPECT_NE(e["name"], "black") << "hidden overlay layers are not listed";
        EXPECT_TRUE(e["rect"].is_array());
    }
}

TEST(UiDriverE2E, TapErrorsGiveErrorLinesAndTheRunGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {R"({"cmd":"tap"})", "missing field \"target\""},
        {R"({"cmd":"tap","target":7})", "must be a string"},
        {R"({"cmd":"tap","target":"noSuchButton"})", "no active UI element named \"noSuchButton\""},
        {R"({"cmd":"tap","target":"OverlapCanvas/black"})", "does not catch input"},
    };
    std::string script;
    // Each case takes one script line, so case i stands on line i + 1, and the loop below compares
    // that number with the reported one. The closing state command shows that later commands still
    // run after four failures.
    for (auto& c : cases) script += std::string(c.line) + "\n";
    script += "{\"cmd\":\"state\"}\n";
    auto r = RunWordhook({"--headless", "--script", "-"}, script);
    // The failed commands show in the exit code even though the script ran to its end.
    EXPECT_EQ(r.exitCode, 2);
    // Four error lines and one state line make five, in script order.
    ASSERT_EQ(r.lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        json e = json::parse(r.lines[i]);
        EXPECT_EQ(e["line"], int(i + 1));
        EXPECT_NE(e["error"].get<std::string>().find(cases[i].error), std::string::npos)
            << e.dump();
    }
    // The script has no frames command, so any frame counted here would have come from a tap.
    EXPECT_EQ(json::parse(r.lines.back())["frame"], 0) << "failed taps step no frames";
}
