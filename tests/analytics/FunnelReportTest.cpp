// The report's statements over a small events table: each measure of a stage, of a block and
// of the ads, worked out by hand for three installs; the lines that are not events; the
// script's split into statements; the CSV both engines write.
#include "analytics/FunnelReport.h"
#include "engine/services/EventTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace wordhook;
using wh::SqlTable;
using wh::SqlValue;

namespace {

// Builds one event as a line of JSON. The stage and ad type become params only when given, so an
// event such as af_login carries just the total_start pair.
std::string Line(const std::string& user, int seq, const std::string& name,
                 const std::string& stage = "", const std::string& adType = "") {
    nlohmann::ordered_json params = nlohmann::ordered_json::array({{"total_start", "1"}});
    // On an array, push_back of a two-item list appends it as one ["stage_id", stage] pair. On an
    // object it would add a key instead, so params has to start as an array.
    if (!stage.empty()) params.push_back({"stage_id", stage});
    if (!adType.empty()) params.push_back({"af_adrev_ad_type", adType});
    // Every line has the same time and session, so two events of one install with the same name
    // and params differ in seq alone.
    nlohmann::ordered_json l = {{"seq", seq},       {"time", "2027-01-04T10:00:00.000Z"},
                                {"session", 1},     {"name", name},
                                {"params", params}, {"user_id", user}};
    return l.dump() + "\n";
}

// Installs a, b and c on the first block's first stages (ids 1_1…1_3); the catalogue is
// three stages in one block, then one stage of a second block.
std::string Fixture() {
    // The counter n is captured by reference and numbers one install's events from 1. It is set
    // back to 0 before the next install, so b's first event has seq 1 just as a's has.
    std::string s;
    int n = 0;
    auto add = [&](const std::string& u, const std::string& name, const std::string& st) {
        s += Line(u, ++n, name, st);
    };
    // a: 1_1 with 2 retries, cleared, cleared again, one more retry after; 1_2 skipped.
    for (auto e : {"stage_start", "stage_retry", "stage_start", "stage_retry", "stage_start",
                   "stage_clear", "stage_start", "stage_clear", "stage_retry"})
        add("a", e, "1_1");
    // Install a never clears 1_2. It counts among that stage's starters and skips, but not among
    // its clears.
    add("a", "stage_start", "1_2");
    add("a", "stage_skip", "1_2");
    n = 0;
    // b: 1_1 cleared at once, 1_2 with 1 retry then cleared, then into block 2.
    for (auto e : {"stage_start", "stage_clear"}) add("b", e, "1_1");
    for (auto e : {"stage_start", "stage_retry", "stage_start", "stage_clear"}) add("b", e, "1_2");
    add("b", "stage_start", "2_1");
    // These go through Line directly, because add has no argument for an ad type. The two
    // InterstitialRetry views are alike except for seq, which is what makes them two views and not
    // one event read twice.
    s += Line("b", ++n, "af_ad_view", "", "InterstitialRetry");
    s += Line("b", ++n, "af_ad_view", "", "InterstitialRetry");
    s += Line("b", ++n, "af_ad_view", "", "RewardContinue");
    s += Line("b", ++n, "af_ad_click", "", "Interstitial");
    n = 0;
    // c: 1_1 with 5 retries, cleared; leaves 1_2 by its exit.
    add("c", "stage_start", "1_1");
    // Five retries before the clear put c at the far end of the median's sample. They also bring
    // the retries on 1_1 to 3 + 0 + 5 = 8.
    for (int i = 0; i < 5; ++i) add("c", "stage_retry", "1_1");
    add("c", "stage_clear", "1_1");
    add("c", "stage_start", "1_2");
    add("c", "stage_exit", "1_2");
    return s;
}

// The catalogue rows that the queries join to the events. Blocks count from 0 here but from 1 in
// the report: the row asked for as block "1" is block 0, with 3 + 3 + 0 = 6 starts. A monostate is
// an empty cell, here a stage without a difficulty.
SqlTable Stages() {
    SqlTable t{"stages", {"stage_index", "stage_id", "block", "cell", "theme", "difficulty"}, {}};
    t.rows = {{int64_t(0), std::string("1_1"), int64_t(0), int64_t(0), std::string("CAT"), 4.0},
              {int64_t(1), std::string("1_2"), int64_t(0), int64_t(1), std::string("SUN"), 7.5},
              {int64_t(2), std::string("1_3"), int64_t(0), int64_t(2), std::string("HAT"),
               std::monostate{}},
              {int64_t(9), std::string("2_1"), int64_t(1), int64_t(0), std::string("FISH"),
               std::monostate{}}};
    return t;
}

class FunnelReportTest : public ::testing::Test {
  protected:
    FunnelResult result;
    std::vector<std::string> skipped;
    // Loads the events and the catalogue before running the queries, which read both. A failed
    // ASSERT in SetUp makes gtest skip the test body, so no test goes on to search half-filled
    // results.
    void SetUp() override {
        // The second name of each pair is the event parameter as Line writes it, so the ad type is
        // looked up under af_adrev_ad_type.
        wh::EventTable table(FUNNEL_SCHEMA_SQL,
                             {{"stage_id", "stage_id"}, {"ad_type", "af_adrev_ad_type"}});
        ASSERT_EQ(table.Problem(), "");
        std::istringstream in(Fixture());
        table.AddJsonLines(in, "fixture.jsonl", skipped);
        std::string error;
        ASSERT_TRUE(table.AddRows(Stages(), error)) << error;
        ASSERT_TRUE(table.Run(FUNNEL_QUERIES_SQL, result.tables, error)) << error;
    }
    // The cell of `table` in the row whose first column named `key` reads `keyValue`.
    std::string Cell(const std::string& table, const std::string& key, const std::string& keyValue,
                     const std::string& column) {
        // A missing table, column or row comes back as a text in brackets. A failed comparison
        // then prints what was missing, and no case can pass by mistake, since no expected value
        // looks like that.
        const SqlTable* t = result.Table(table);
        if (!t) return "(no table)";
        // Both positions are kept one higher than the real index, so 0 can mean "not found". The
        // row lookup takes the 1 off again.
        size_t k = 0, c = 0;
        for (size_t i = 0; i < t->columns.size(); ++i) {
            if (t->columns[i] == key) k = i + 1;
            if (t->columns[i] == column) c = i + 1;
        }
        if (!k || !c) return "(no column)";
        // Rows are matched by their text, so a number in the key column is found by its digits, as
        // in "3" for the count of installs.
        for (const auto& row : t->rows)
            if (wh::SqlText(row[k - 1]) == keyValue) return wh::SqlText(row[c - 1]);
        return "(no row)";
    }
};

// One expected cell: table, key column and key value choose the row, column chooses the cell. An
// empty expected text stands for a null cell, which is how a rate without a base is written.
struct MeasureCase {
    const char* what;
    const char* table;
    const char* key;
    const char* keyValue;
    const char* column;
    const char* expected;
};

TEST_F(FunnelReportTest, EachMeasureIsWhatThePlayersDid) {
    // The shares follow from the fixture: b is the one of three starters to clear 1_2, hence
    // 0.3333, and the one of three installs to reach 2_1, hence the same share for the block. The
    // totals row is looked up by its own value, so a wrong count shows as "(no row)".
    const MeasureCase cases[] = {
        {"every install started 1_1", "stages", "stage_id", "1_1", "started", "3"},
        {"a clear again is no second first clear", "stages", "stage_id", "1_1", "first_clears",
         "3"},
        {"retries after the first clear count as retries", "stages", "stage_id", "1_1", "retries",
         "8"},
        {"median of 0, 2, 5 retries before the first clear", "stages", "stage_id", "1_1",
         "median_retries_to_clear", "2"},
        {"one of the three starters of 1_2 cleared it", "stages", "stage_id", "1_2", "clear_rate",
         "0.3333"},
        {"a median of one clear", "stages", "stage_id", "1_2", "median_retries_to_clear", "1"},
        {"skips", "stages", "stage_id", "1_2", "skips", "1"},
        {"exits", "stages", "stage_id", "1_2", "exits", "1"},
        {"all who started 1_1 went on to 1_2", "stages", "stage_id", "1_1", "next_share", "1"},
        {"nobody went on from 1_2 to 1_3", "stages", "stage_id", "1_2", "next_share", "0"},
        {"a stage nobody started has no rate", "stages", "stage_id", "1_3", "clear_rate", ""},
        {"the last stage has no next", "stages", "stage_id", "2_1", "next_share", ""},
        {"the solver's figure is carried", "stages", "stage_id", "1_2", "difficulty", "7.5"},
        {"a block's starts are its stages' summed", "blocks", "block", "1", "started", "6"},
        {"and its first clears", "blocks", "block", "1", "first_clears", "4"},
        {"median of 0, 1, 2, 5 over the block's first clears", "blocks", "block", "1",
         "median_retries_to_clear", "1.5"},
        {"one of three installs reached block 2", "blocks", "block", "1", "next_share", "0.3333"},
        {"views per placement", "ad_views", "placement", "InterstitialRetry", "views", "2"},
        {"a placement seen once", "ad_views", "placement", "RewardContinue", "views", "1"},
        {"clicks per kind", "ad_clicks", "kind", "Interstitial", "clicks", "1"},
        {"installs", "totals", "installs", "3", "installs", "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.table, c.key, c.keyValue, c.column), c.expected) << c.what;
}

// Builds a table of its own, because the one in SetUp is local to it and gone by now. In order the
// sample is 0, 2, 3, 5, so the middle two are 2 and 3.
TEST_F(FunnelReportTest, TheMedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
    // Retries before the first clear on 1_1 of a, b, c and d: 2, 0, 5, 3 → (2 + 3) / 2.
    wh::EventTable table(FUNNEL_SCHEMA_SQL,
                         {{"stage_id", "stage_id"}, {"ad_type", "af_adrev_ad_type"}});
    std::string lines = Fixture();
    int n = 0;
    lines += Line("d", ++n, "stage_start", "1_1");
    for (int i = 0; i < 3; ++i) lines += Line("d", ++n, "stage_retry", "1_1");
    lines += Line("d", ++n, "stage_clear", "1_1");
    std::istringstream in(lines);
    table.AddJsonLines(in, "fixture.jsonl", skipped);
    std::string error;
    ASSERT_TRUE(table.AddRows(Stages(), error)) << error;
    // SetUp has already filled the results. Clearing them makes sure that Cell can find only the
    // tables of this run.
    result.tables.clear();
    ASSERT_TRUE(table.Run(FUNNEL_QUERIES_SQL, result.tables, error)) << error;
    EXPECT_EQ(Cell("stages", "stage_id", "1_1", "median_retries_to_clear"), "2.5");
}

TEST_F(FunnelReportTest, AnEventReadTwiceCountsOnce) {
    wh::EventTable table(FUNNEL_SCHEMA_SQL, {{"stage_id", "stage_id"}});
    // The same 31 lines (11 of a, 11 of b, 9 of c) are read under two file names, so the name of
    // the file must play no part in deciding what is a duplicate.
    std::istringstream first(Fixture()), again(Fixture());
    int64_t added = table.AddJsonLines(first, "one.jsonl", skipped);
    EXPECT_EQ(table.AddJsonLines(again, "two.jsonl", skipped), 0);
    EXPECT_EQ(table.Duplicates(), added);
    std::string error;
    ASSERT_TRUE(table.AddRows(Stages(), error)) << error;
    result.tables.clear();
    ASSERT_TRUE(table.Run(FUNNEL_QUERIES_SQL, result.tables, error)) << error;
    // Counted twice, the retries would read 16.
    EXPECT_EQ(Cell("stages", "stage_id", "1_1", "retries"), "8");
}

// Each bad line stands between two good ones. The count of 2 shows that reading goes on after the
// bad line.
TEST(FunnelLines, ALineThatIsNotAnEventIsNamedAndSkipped) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"{\"seq\":", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"seq":"1","time":"t","session":1,"name":"x","params":[],"user_id":"u"})",
         "\"seq\" is not a whole number"},
        {R"({"seq":1.5,"time":"t","session":1,"name":"x","params":[],"user_id":"u"})",
         "\"seq\" is not a whole number"},
        {R"({"seq":1,"time":"t","session":1,"name":"x","params":[]})", "\"user_id\" is not a text"},
        {R"({"seq":1,"time":"t","session":1,"name":"","params":[],"user_id":"u"})",
         "\"name\" is not a text"},
        {R"({"seq":1,"time":"t","session":1,"name":"x","params":{},"user_id":"u"})",
         "\"params\" is not a list"},
        {R"({"seq":1,"time":"t","session":1,"name":"x","params":[["a"]],"user_id":"u"})",
         "\"params\" holds something other than [name, value] pairs"},
    };
    for (const auto& c : cases) {
        wh::EventTable table(FUNNEL_SCHEMA_SQL, {});
        std::vector<std::string> skipped;
        // Line already ends in a newline, so the added "\n" makes the second line empty and the
        // bad line the third. The expected "x.jsonl:3" therefore also shows that an empty line is
        // counted but not reported.
        std::istringstream in(Line("u", 1, "af_login") + "\n" + c.line + "\n" +
                              Line("u", 2, "af_login"));
        EXPECT_EQ(table.AddJsonLines(in, "x.jsonl", skipped), 2) << c.line;
        EXPECT_EQ(skipped, std::vector<std::string>{std::string("x.jsonl:3: ") + c.reason})
            << c.line;
    }
}

// The semicolon inside the quoted ';' does not end its statement, as that line ends in "y". The
// closing note makes no third statement.
TEST(FunnelScript, StatementsEndAtALineEndingInASemicolonAndResultsAreNamed) {
    auto st = wh::SplitSqlScript(
        "-- a note\nCREATE TEMP TABLE t AS\nSELECT 1 AS x;\n\n-- table: first\nSELECT ';' AS y\n"
        "FROM t;\n-- trailing note\n");
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].result, "");
    EXPECT_NE(st[0].sql.find("SELECT 1 AS x;"), std::string::npos);
    EXPECT_EQ(st[1].result, "first");
    EXPECT_NE(st[1].sql.find("FROM t;"), std::string::npos);
}

// Texts are quoted even when they look like numbers, quotes inside them are doubled, and a null is
// an empty field. The quotes are what keeps the text "12" apart from the number 12.
TEST(FunnelCsv, TextsAreQuotedAndATableReadsBackAsWritten) {
    SqlTable t{"t", {"id", "name", "rate", "none"}, {}};
    t.rows = {{int64_t(3), std::string("say \"hi\", then go"), 0.25, std::monostate{}},
              {int64_t(-1), std::string("12"), 1.0, std::monostate{}}};
    std::string csv = TableCsv(t);
    EXPECT_EQ(csv, "id,name,rate,none\n3,\"say \"\"hi\"\", then go\",0.25,\n-1,\"12\",1,\n");
    std::string path = ::testing::TempDir() + "funnel-csv.csv";
    { std::ofstream(path) << csv; }
    SqlTable back;
    std::string error;
    ASSERT_TRUE(ReadTableCsv(path, "t", back, error)) << error;
    // The comparison is made on the CSV and not on the cells: 1.0 is written as 1, which no longer
    // tells whether it was a whole number or a real.
    EXPECT_EQ(TableCsv(back), csv);
    EXPECT_EQ(back.rows[1][1], SqlValue(std::string("12"))) << "a quoted number stays a text";
}

}  // namespace
