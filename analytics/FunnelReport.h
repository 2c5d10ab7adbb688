#pragma once
// `wordhook analytics report`: where players stop. The events of this install's store and of
// any exported JSON Lines files go into one events table beside the stage catalogue; the
// statements of analytics/sql/funnel.sql (which tools/report-duckdb.mjs runs unchanged on
// DuckDB) make the tables, and the tables make a page with plots, a CSV each and a summary.
#include "engine/services/EventTable.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace wordhook {

struct StageListData;

/// The event table's schema and the report's statements, as built into the game from
/// analytics/sql/.
extern const char* const FUNNEL_SCHEMA_SQL;
extern const char* const FUNNEL_QUERIES_SQL;

/// The report's tables, by the names the statements give them, and what the reading found.
struct FunnelResult {
    std::vector<wh::SqlTable> tables;
    std::vector<std::string> skipped;  ///< "file:line: reason" of each line not read here
    int64_t skippedLines = 0;          ///< lines not read, here or by the engine that read them
    int64_t duplicates = 0;            ///< events read twice, counted once
    bool difficulty = false;           ///< the solver's difficulty figures were there

    /// The table called `name`, or nullptr.
    const wh::SqlTable* Table(const std::string& name) const;
};

/// Stage id → the solver's difficulty figure, from content/solutions/difficulty.csv (columns
/// "stage" and "difficulty" among others); empty when the file is absent, with `error` set
/// when it is there but cannot be read.
std::map<int, double> ReadDifficulty(const std::string& path, std::string& error);

/// The stages table's rows: the catalogue in its order, with the difficulty where known.
wh::SqlTable StageRows(const StageListData& catalogue, const std::map<int, double>& difficulty);

/// The table as CSV: a header line, then one line per row; texts quoted where they must be.
std::string TableCsv(const wh::SqlTable& table);

/// Reads a table written by TableCsv (numbers become numbers, empty cells NULL); false and
/// `error` when the file cannot be read.
bool ReadTableCsv(const std::string& path, const std::string& name, wh::SqlTable& table,
                  std::string& error);

/// One self-contained page (no scripts, no files from elsewhere): the funnel by stage with
/// its block boundaries, each block's retries on its 3×3 grid, the clear rate beside the
/// solver's difficulty, and the tables.
std::string FunnelPage(const FunnelResult& result);

/// A few lines for the terminal: totals, where players are lost, the most retried stage, the
/// ads, what was skipped.
std::string FunnelSummary(const FunnelResult& result);

/// What the reading found, as the table "reading" (skipped_lines, duplicates): written as
/// reading.csv beside the others, so that a page made from another engine's tables says it.
wh::SqlTable ReadingTable(const FunnelResult& result);

/// Runs `wordhook analytics report [--out DIR] [--tables DIR] [FILE…]`; `args` start after
/// "report". --tables reads the tables from CSV files another engine wrote instead of running
/// the statements here. Returns the exit code: 0, also for a store without stage events ("no
/// stage events yet"), 1 on bad use or an unreadable input.
int RunFunnelReport(const std::vector<std::string>& args, const std::string& dataDir,
                    const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace wordhook
