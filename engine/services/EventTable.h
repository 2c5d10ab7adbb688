#pragma once
// Events of many installs gathered in one SQL table for reports: exported JSON Lines (and a
// data folder's store, through its export) loaded into an in-memory SQLite database, where a
// script of plain SQL statements runs over them.
//
// The schema is the caller's (CREATE TABLE statements); the events table must have the
// columns user_id, seq, time, session, name and params, and may have one column per
// parameter it lifts out of params (the parameter's value as text, NULL when absent). Its
// primary key (user_id, seq) keeps an event that arrives twice once.
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace wh {

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

/// A named table of values: a query's result, or rows to load.
struct SqlTable {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<SqlValue>> rows;
};

/// One statement of a script; `result` names it when it is one of the script's results.
struct SqlStatement {
    std::string result;
    std::string sql;
};

/// Splits a script into statements: a statement ends with a line ending in ";", and one that
/// follows a line "-- table: NAME" is a result named NAME. Comments stay in the text.
std::vector<SqlStatement> SplitSqlScript(const std::string& script);

/// The text of a value as a CSV cell or a report shows it: integers whole, reals in their
/// shortest exact form, NULL empty.
std::string SqlText(const SqlValue& v);

class EventTable {
  public:
    /// Lifted columns: {column, parameter name}, e.g. {"stage_id", "stage_id"}.
    using Lifted = std::vector<std::pair<std::string, std::string>>;

    /// Opens an in-memory database and runs `schema`; Problem() says what failed.
    EventTable(const std::string& schema, Lifted lifted);
    ~EventTable();
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    /// Empty when the database and the schema are usable.
    const std::string& Problem() const { return problem_; }

    /// Reads exported lines from `in`; a line that is not an exported event is skipped and
    /// named in `skipped` as "SOURCE:LINE: reason". Returns the events added (an event
    /// already present counts in Duplicates() instead).
    int64_t AddJsonLines(std::istream& in, const std::string& source,
                         std::vector<std::string>& skipped);
    /// Adds `table`'s rows to the schema's table of that name; false and `error` on failure.
    bool AddRows(const SqlTable& table, std::string& error);
    /// Events read that were already present.
    int64_t Duplicates() const { return duplicates_; }

    /// Runs every statement of `script` in order and returns its results in order; false and
    /// `error` (naming the result or the statement's first line) at the first failure.
    bool Run(const std::string& script, std::vector<SqlTable>& results, std::string& error);

  private:
    bool Exec(const std::string& sql, std::string& error);

    sqlite3* db_ = nullptr;
    Lifted lifted_;
    std::string problem_;
    int64_t duplicates_ = 0;
};

}  // namespace wh
