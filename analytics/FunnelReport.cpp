/*
 * Turns recorded play events, or result tables computed elsewhere, into an HTML page, CSV files
 * and a terminal summary. RunFunnelReport parses its arguments, then fills one FunnelResult in one
 * of two ways: RunStatements loads events and stage rows into an event table and runs the SQL,
 * while ReadTables loads finished CSV tables. From there on both ways are the same, and no file is
 * written unless the totals table counts stage events. The CSV writer and reader share a
 * convention, quotes for text and bare cells for numbers, so value types survive the trip through
 * a file.
 */
#include "analytics/FunnelReport.h"

#include "analytics/AnalyticsManager.h"
#include "engine/core/JsonReader.h"
#include "engine/services/LocalAnalytics.h"
#include "progress/StageListData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace wordhook {
namespace fs = std::filesystem;

namespace {
// The parameters the statements group by, lifted into columns of their own.
const wh::EventTable::Lifted LIFTED = {{"stage_id", "stage_id"}, {"ad_type", "af_adrev_ad_type"}};
const char* const RESULTS[] = {"stages", "blocks", "ad_views", "ad_clicks", "totals"};

// One CSV line's cells; quotes doubled inside a quoted cell.
std::vector<std::string> CsvCells(const std::string& line, std::vector<bool>* quoted = nullptr) {
    std::vector<std::string> cells(1);
    if (quoted) quoted->assign(1, false);
    bool inside = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A doubled quote must be tested before a single one, or it would close the cell and open
        // it again and the quote would be lost: `"a""b",7` gives the cells a"b and 7, with
        // `quoted` true and false.
        if (inside && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            inside = !inside;
            if (quoted) quoted->back() = true;
        } else if (c == ',' && !inside) {
            cells.emplace_back();
            if (quoted) quoted->push_back(false);
        } else if (c != '\r' || inside) {
            // Dropping a carriage return outside quotes lets files with Windows line ends read
            // like the others, as getline removes only the newline.
            cells.back() += c;
        }
    }
    return cells;
}

wh::SqlValue CsvValue(const std::string& cell, bool quoted) {
    if (quoted) return cell;
    if (cell.empty()) return std::monostate{};
    // A number as JSON writes it, read the same whatever the locale (the browser's libc++
    // reads no floating-point number with from_chars).
    auto number = nlohmann::json::parse(cell, nullptr, false);
    if (number.is_number_integer()) return number.get<int64_t>();
    if (number.is_number_float()) return number.get<double>();
    return cell;
}

struct Args {
    std::string outDir = "funnel-report";
    std::string tablesDir;
    std::vector<std::string> files;
};

// Options and file names may come in any order. An option takes the next argument whatever it
// looks like, and a repeated one overrides the earlier folder; whatever does not begin with two
// dashes is an input file.
bool ParseArgs(const std::vector<std::string>& args, Args& a, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" || args[i] == "--tables") {
            if (i + 1 >= args.size()) {
                err << "wordhook analytics report: " << args[i] << " needs a folder\n";
                return false;
            }
            std::string& folder = args[i] == "--out" ? a.outDir : a.tablesDir;
            folder = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            err << "wordhook analytics report: unknown option " << args[i] << '\n';
            return false;
        } else {
            a.files.push_back(args[i]);
        }
    }
    return true;
}

// The tables by the statements here, from the store's and the files' events.
bool RunStatements(const Args& a, const std::string& dataDir, const std::string& contentDir,
                   FunnelResult& result, std::ostream& err) {
    wh::ContentErrors errors;
    auto catalogue = StageListData::Load(contentDir, errors);
    if (!catalogue || !errors.Empty()) {
        for (auto& e : errors.List()) err << e.Text() << '\n';
        return false;
    }
    std::string why;
    auto difficulty =
        ReadDifficulty((fs::path(contentDir) / "solutions" / "difficulty.csv").string(), why);
    if (!why.empty()) err << "wordhook analytics report: " << why << "; no difficulty figures\n";
    result.difficulty = !difficulty.empty();

    wh::EventTable table(FUNNEL_SCHEMA_SQL, LIFTED);
    if (!table.Problem().empty()) {
        err << "wordhook analytics report: " << table.Problem() << '\n';
        return false;
    }
    std::ostringstream store;
    if (!wh::LocalAnalytics::Export(dataDir, store, why)) {
        err << "wordhook analytics report: " << why << '\n';
        return false;
    }
    std::istringstream storeLines(store.str());
    table.AddJsonLines(storeLines, (fs::path(dataDir) / wh::LocalAnalytics::STORE_FILE).string(),
                       result.skipped);
    for (const std::string& file : a.files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            err << "wordhook analytics report: cannot read " << file << '\n';
            return false;
        }
        table.AddJsonLines(in, file, result.skipped);
    }
    // Both counts are taken only after the store and all files are in, since an event may be in
    // the store and in an exported file as well.
    result.duplicates = table.Duplicates();
    result.skippedLines = int64_t(result.skipped.size());
    // The stage rows must go in before the queries run; `||` keeps that order and skips the
    // queries when adding the rows fails.
    if (!table.AddRows(StageRows(*catalogue, difficulty), why) ||
        !table.Run(FUNNEL_QUERIES_SQL, result.tables, why)) {
        err << "wordhook analytics report: " << why << '\n';
        return false;
    }
    return true;
}

bool ReadTables(const Args& a, FunnelResult& result, std::ostream& err) {
    for (const char* name : RESULTS) {
        wh::SqlTable t;
        std::string why;
        if (!ReadTableCsv((fs::path(a.tablesDir) / (std::string(name) + ".csv")).string(), name, t,
                          why)) {
            err << "wordhook analytics report: " << why << '\n';
            return false;
        }
        result.tables.push_back(std::move(t));
    }
    // reading.csv only carries counts, so its absence is no failure: the error text goes unused
    // and both counts stay 0.
    wh::SqlTable reading;
    std::string none;
    if (ReadTableCsv((fs::path(a.tablesDir) / "reading.csv").string(), "reading", reading, none) &&
        !reading.rows.empty()) {
        for (size_t c = 0; c < reading.columns.size(); ++c) {
            auto* n = std::get_if<int64_t>(&reading.rows[0][c]);
            if (n && reading.columns[c] == "skipped_lines") result.skippedLines = *n;
            if (n && reading.columns[c] == "duplicates") result.duplicates = *n;
        }
    }
    // Not null here, as the loop above returns early unless this table was loaded. Without a
    // difficulty column `col` ends at the column count, which is also each row's length after
    // ReadTableCsv, so the test below fails and the flag stays false.
    const wh::SqlTable* stages = result.Table("stages");
    size_t col = 0;
    while (col < stages->columns.size() && stages->columns[col] != "difficulty") ++col;
    for (auto& row : stages->rows)
        if (col < row.size() && !std::holds_alternative<std::monostate>(row[col]))
            result.difficulty = true;
    return true;
}

bool WriteFile(const fs::path& path, const std::string& text, std::ostream& err) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // Closing before the test flushes the buffer, so a full disk shows up in the stream state; a
    // failed open shows there too, as the write then does nothing.
    f.close();
    if (!f) err << "wordhook analytics report: cannot write " << path.string() << '\n';
    return bool(f);
}

// A missing table, no rows, no such column or a value that is not an integer all count as 0, which
// RunFunnelReport treats as having nothing to report.
int64_t StageEvents(const FunnelResult& r) {
    const wh::SqlTable* totals = r.Table("totals");
    if (!totals || totals->rows.empty()) return 0;
    for (size_t c = 0; c < totals->columns.size(); ++c)
        if (totals->columns[c] == "stage_events")
            if (auto* n = std::get_if<int64_t>(&totals->rows[0][c])) return *n;
    return 0;
}
}  // namespace

// The column names must match those ReadTables looks for, or the counts would be lost on the way
// through reading.csv.
wh::SqlTable ReadingTable(const FunnelResult& result) {
    return {"reading", {"skipped_lines", "duplicates"}, {{result.skippedLines, result.duplicates}}};
}

const wh::SqlTable* FunnelResult::Table(const std::string& name) const {
    for (const auto& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

std::map<int, double> ReadDifficulty(const std::string& path, std::string& error) {
    std::map<int, double> out;
    std::error_code ec;
    if (!fs::exists(path, ec)) return out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) {
        error = "cannot read " + path;
        return out;
    }
    auto header = CsvCells(line);
    // The header's size stands for "not found", as no valid index reaches it.
    size_t stage = header.size(), figure = header.size();
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "stage") stage = i;
        if (header[i] == "difficulty") figure = i;
    }
    if (stage == header.size() || figure == header.size()) {
        error = path + ": no \"stage\" and \"difficulty\" columns";
        return out;
    }
    for (int number = 2; std::getline(in, line); ++number) {
        auto cells = CsvCells(line);
        // With stage in column 0 and difficulty in column 3 a line needs at least four cells;
        // shorter ones are passed over without an error.
        if (cells.size() <= std::max(stage, figure)) continue;
        auto id = CsvValue(cells[stage], false);
        auto d = CsvValue(cells[figure], false);
        // -1 marks a cell that is empty or no number, so a measured 0 is kept while such a cell
        // fails the test below. If a stage appears twice, the later figure wins.
        double value = std::holds_alternative<int64_t>(d)  ? double(std::get<int64_t>(d))
                       : std::holds_alternative<double>(d) ? std::get<double>(d)
                                                           : -1;
        // A stage the solver could not measure has no figure; it is left out, not zeroed.
        if (std::holds_alternative<int64_t>(id) && value >= 0)
            out[int(std::get<int64_t>(id))] = value;
    }
    return out;
}

wh::SqlTable StageRows(const StageListData& catalogue, const std::map<int, double>& difficulty) {
    wh::SqlTable t{
        "stages", {"stage_index", "stage_id", "block", "cell", "theme", "difficulty"}, {}};
    for (int id = 0; id < catalogue.StageCount(); ++id) {
        const StageData* s = catalogue.GetStageData(id);
        auto d = difficulty.find(id);
        wh::SqlValue figure;
        if (d != difficulty.end()) figure = d->second;
        // Blocks hold nine stages: id 13 gives block 1 and cell 4, both counted from 0.
        t.rows.push_back({int64_t(id), AnalyticsManager::StageIdText(id), int64_t(id / 9),
                          int64_t(id % 9), s ? s->theme : std::string(), figure});
    }
    return t;
}

// Every text value is quoted, even a plain one, so that CsvValue can tell the text 12 from the
// number 12 and an empty text from NULL. Column names go out bare and must hold no comma or quote.
std::string TableCsv(const wh::SqlTable& table) {
    auto cell = [](const wh::SqlValue& v) {
        std::string text = wh::SqlText(v);
        if (!std::holds_alternative<std::string>(v)) return text;
        std::string q = "\"";
        for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    std::string out;
    for (size_t i = 0; i < table.columns.size(); ++i) out += (i ? "," : "") + table.columns[i];
    out += '\n';
    for (const auto& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + cell(row[i]);
        out += '\n';
    }
    return out;
}

bool ReadTableCsv(const std::string& path, const std::string& name, wh::SqlTable& table,
                  std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) {
        error = "cannot read " + path;
        return false;
    }
    table = {name, CsvCells(line), {}};
    std::vector<bool> quoted;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto cells = CsvCells(line, &quoted);
        std::vector<wh::SqlValue> row;
        for (size_t i = 0; i < cells.size(); ++i) row.push_back(CsvValue(cells[i], quoted[i]));
        // Short rows are filled up with default values and long ones cut, so later code may index
        // a row by any column number.
        row.resize(table.columns.size());
        table.rows.push_back(std::move(row));
    }
    return true;
}

int RunFunnelReport(const std::vector<std::string>& args, const std::string& dataDir,
                    const std::string& contentDir, std::ostream& out, std::ostream& err) {
    Args a;
    if (!ParseArgs(args, a, err)) {
        err << "usage: wordhook analytics report [--out DIR] [--tables DIR] [FILE…]\n";
        return 1;
    }
    FunnelResult result;
    bool ok = a.tablesDir.empty() ? RunStatements(a, dataDir, contentDir, result, err)
                                  : ReadTables(a, result, err);
    if (!ok) return 1;
    // Reasons are listed only for lines read in this run; with --tables the list is empty and only
    // the count from reading.csv is known.
    for (const std::string& line : result.skipped) err << "skipped " << line << '\n';
    if (result.skippedLines) out << result.skippedLines << " lines skipped\n";
    // This return comes before the folder is made, so a run without stage events leaves an earlier
    // report untouched.
    if (StageEvents(result) == 0) {
        out << "no stage events yet\n";
        return 0;
    }
    std::error_code ec;
    fs::create_directories(a.outDir, ec);
    fs::path dir(a.outDir);
    if (!WriteFile(dir / "index.html", FunnelPage(result), err)) return 1;
    for (const auto& t : result.tables)
        if (!WriteFile(dir / (t.name + ".csv"), TableCsv(t), err)) return 1;
    if (!WriteFile(dir / "reading.csv", TableCsv(ReadingTable(result)), err)) return 1;
    out << FunnelSummary(result);
    out << "wrote " << (dir / "index.html").string() << " and a CSV file per table\n";
    return 0;
}

}  // namespace wordhook
