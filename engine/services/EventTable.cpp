/*
 * Loads exported events from JSON text into an in-memory SQLite database and runs SQL scripts over
 * them. The constructor opens the database and applies the schema, which must succeed before
 * AddJsonLines takes in anything. AddJsonLines reports a bad line and goes on, while AddRows and
 * Run stop at the first failure. All three go through Statement, which owns one prepared statement
 * and converts between SqlValue and SQLite's types. Run takes its statements from SplitSqlScript.
 */
#include "engine/services/EventTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace wh {
using nlohmann::json;

namespace {
// Why `line` is not an exported event, or empty when it is one.
std::string LineProblem(const json& line) {
    if (!line.is_object()) return "not a JSON object";
    // contains() has to come first, because operator[] on a const json with a missing key is
    // undefined behaviour. A number written 5 passes; 5.0 and "5" do not.
    for (const char* key : {"seq", "session"})
        if (!line.contains(key) || !line[key].is_number_integer())
            return fmt::format("\"{}\" is not a whole number", key);
    // An empty text is refused with the same message as a missing or non-text value.
    for (const char* key : {"time", "name", "user_id"})
        if (!line.contains(key) || !line[key].is_string() ||
            line[key].get_ref<const std::string&>().empty())
            return fmt::format("\"{}\" is not a text", key);
    if (!line.contains("params") || !line["params"].is_array()) return "\"params\" is not a list";
    for (const json& p : line["params"])
        if (!p.is_array() || p.size() != 2 || !p[0].is_string())
            return "\"params\" holds something other than [name, value] pairs";
    return "";
}

// Linear search in which the first pair wins if a name occurs twice. The pointer leads into
// `params`, so it is valid only while that lives; the pairs must have passed LineProblem, since
// get_ref throws on a name that is not a string.
const json* Parameter(const json& params, const std::string& name) {
    for (const json& p : params)
        if (p[0].get_ref<const std::string&>() == name) return &p[1];
    return nullptr;
}

// `s` stays null when the SQL does not compile, and callers test it for that. Placeholder numbers
// in Bind start at 1, column numbers in Column at 0.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const std::string& sql) {
        sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &s, nullptr);
    }
    ~Statement() { sqlite3_finalize(s); }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may bind temporaries that
    // are gone before the statement is stepped.
    void Bind(int i, const SqlValue& v) {
        if (auto* n = std::get_if<int64_t>(&v))
            sqlite3_bind_int64(s, i, *n);
        else if (auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(s, i, *d);
        else if (auto* t = std::get_if<std::string>(&v))
            sqlite3_bind_text(s, i, t->data(), int(t->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s, i);
    }
    SqlValue Column(int c) {
        switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                return int64_t(sqlite3_column_int64(s, c));
            case SQLITE_FLOAT:
                return sqlite3_column_double(s, c);
            case SQLITE_NULL:
                return std::monostate{};
            default:
                // The explicit length keeps text with embedded NUL characters whole. Blobs end up
                // here too and come back as strings.
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                   size_t(sqlite3_column_bytes(s, c)));
        }
    }
};

std::string FirstLine(const std::string& sql) {
    size_t start = 0;
    // The first line that is not a comment says which statement it is.
    while (start < sql.size()) {
        size_t end = sql.find('\n', start);
        if (end == std::string::npos) end = sql.size();
        std::string line = sql.substr(start, end - start);
        // rfind with position 0 tests only for a prefix, without searching the rest of the line.
        if (line.rfind("--", 0) != 0 && line.find_first_not_of(" \t") != std::string::npos)
            return line;
        start = end + 1;
    }
    return sql;
}
}  // namespace

// Works line by line, gathering text in `cur` until a line's last visible character is ";". For
// "-- table: T", "SELECT 1", "FROM e;" the first line sets the result name, the second sets `any`,
// and the third completes one statement holding all three lines.
std::vector<SqlStatement> SplitSqlScript(const std::string& script) {
    static const std::string RESULT = "-- table: ";
    std::vector<SqlStatement> out;
    SqlStatement cur;
    bool any = false;  // the statement so far holds more than comments and blank lines
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        size_t last = line.find_last_not_of(" \t\r");
        // The prefix is 10 characters long, so "-- table: T  " has its last visible character at
        // index 10 and the name's length is 10 + 1 - 10 = 1, without the trailing blanks.
        if (line.rfind(RESULT, 0) == 0)
            cur.result = line.substr(RESULT.size(), last + 1 - RESULT.size());
        bool comment = line.rfind("--", 0) == 0;
        if (!comment && last != std::string::npos) any = true;
        cur.sql += line + "\n";
        if (!comment && last != std::string::npos && line[last] == ';') {
            out.push_back(std::move(cur));
            cur = {};
            any = false;
        }
    }
    // A last statement may lack its ";", but trailing comments and blank lines alone make no
    // statement.
    if (any) out.push_back(std::move(cur));
    return out;
}

std::string SqlText(const SqlValue& v) {
    if (auto* n = std::get_if<int64_t>(&v)) return fmt::format("{}", *n);
    if (auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
    if (auto* t = std::get_if<std::string>(&v)) return *t;
    return "";
}

EventTable::EventTable(const std::string& schema, Lifted lifted) : lifted_(std::move(lifted)) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        problem_ = "cannot open an in-memory database";
        return;
    }
    // Exec writes to its error argument only on failure, so problem_ stays empty when the schema
    // is accepted.
    Exec(schema, problem_);
}

EventTable::~EventTable() {
    sqlite3_close_v2(db_);
}

bool EventTable::Exec(const std::string& sql, std::string& error) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    // The message belongs to SQLite and is copied before it is freed; errstr covers a failure that
    // left no message.
    if (rc != SQLITE_OK) error = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

int64_t EventTable::AddJsonLines(std::istream& in, const std::string& source,
                                 std::vector<std::string>& skipped) {
    if (!problem_.empty()) return 0;
    std::string columns = "user_id, seq, time, session, name, params", marks = "?1,?2,?3,?4,?5,?6";
    for (size_t i = 0; i < lifted_.size(); ++i) {
        columns += ", " + lifted_[i].first;
        // Placeholders 1 to 6 are the fixed columns, so the first lifted column gets ?7, matching
        // the Bind calls below.
        marks += fmt::format(",?{}", i + 7);
    }
    std::string error;
    // One transaction around the whole input spares SQLite a commit for every row.
    Exec("BEGIN", error);
    Statement insert(db_, "INSERT OR IGNORE INTO events(" + columns + ") VALUES(" + marks + ")");
    int64_t added = 0, number = 0;
    std::string text;
    while (std::getline(in, text)) {
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;  // a blank line
        // With exceptions off, malformed text gives a discarded value instead of a throw, so one
        // bad line cannot end the import.
        json line = json::parse(text, nullptr, false);
        std::string why = line.is_discarded() ? "not JSON" : LineProblem(line);
        if (!why.empty()) {
            skipped.push_back(fmt::format("{}:{}: {}", source, number, why));
            continue;
        }
        const json& params = line["params"];
        insert.Bind(1, line["user_id"].get<std::string>());
        insert.Bind(2, line["seq"].get<int64_t>());
        insert.Bind(3, line["time"].get<std::string>());
        insert.Bind(4, line["session"].get<int64_t>());
        insert.Bind(5, line["name"].get<std::string>());
        insert.Bind(6, params.dump());
        for (size_t i = 0; i < lifted_.size(); ++i) {
            const json* v = Parameter(params, lifted_[i].second);
            SqlValue value;
            // Text is stored without JSON quotes and anything else as its JSON form: "abc" becomes
            // abc, 3 becomes 3, and a JSON null becomes the text null. An absent parameter leaves
            // `value` empty, and it must still be bound because sqlite3_reset keeps the previous
            // line's bindings.
            if (v) value = v->is_string() ? v->get<std::string>() : v->dump();
            insert.Bind(int(i) + 7, value);
        }
        if (sqlite3_step(insert.s) != SQLITE_DONE) {
            skipped.push_back(fmt::format("{}:{}: {}", source, number, sqlite3_errmsg(db_)));
        } else if (sqlite3_changes(db_) == 0) {
            // OR IGNORE lets a conflicting row finish as SQLITE_DONE, so only the zero change
            // count tells it from an added one.
            ++duplicates_;
        } else {
            ++added;
        }
        sqlite3_reset(insert.s);
    }
    Exec("COMMIT", error);
    return added;
}

// Names are placed in the SQL text because placeholders can stand only for values. Each row needs
// one value per column. Rows inserted before a failure stay in the table.
bool EventTable::AddRows(const SqlTable& table, std::string& error) {
    std::string columns, marks;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        columns += (i ? ", " : "") + table.columns[i];
        marks += fmt::format("{}?{}", i ? "," : "", i + 1);
    }
    Statement insert(db_, "INSERT INTO " + table.name + "(" + columns + ") VALUES(" + marks + ")");
    if (!insert.s) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    for (const auto& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) insert.Bind(int(i) + 1, row[i]);
        if (sqlite3_step(insert.s) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        sqlite3_reset(insert.s);
    }
    return true;
}

bool EventTable::Run(const std::string& script, std::vector<SqlTable>& results,
                     std::string& error) {
    for (const SqlStatement& st : SplitSqlScript(script)) {
        // Prepared only when its turn comes, so a statement can use tables that earlier ones in
        // the script created.
        Statement q(db_, st.sql);
        std::string what = st.result.empty() ? FirstLine(st.sql) : "the table " + st.result;
        if (!q.s) {
            error = what + ": " + sqlite3_errmsg(db_);
            return false;
        }
        SqlTable t{st.result, {}, {}};
        int n = sqlite3_column_count(q.s);
        for (int c = 0; c < n; ++c) t.columns.push_back(sqlite3_column_name(q.s, c));
        int rc;
        // Statements without a result name are also stepped to the end, so they take full effect;
        // their rows are then dropped.
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            std::vector<SqlValue> row;
            for (int c = 0; c < n; ++c) row.push_back(q.Column(c));
            t.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            error = what + ": " + sqlite3_errmsg(db_);
            return false;
        }
        if (!st.result.empty()) results.push_back(std::move(t));
    }
    return true;
}

}  // namespace wh
