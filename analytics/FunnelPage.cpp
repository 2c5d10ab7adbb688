// The report's page and its summary, made from the tables alone, so that the tables of
// either engine make the same page.
#include "analytics/FunnelReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {
using wh::SqlTable;
using wh::SqlValue;

// Each input character is looked at once, so the ampersand of a replacement is not escaped again:
// `a<b` becomes `a&lt;b`. Single quotes pass unchanged, so attribute values filled from here must
// stand in double quotes.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A column of a table read by name; a missing column or NULL reads as `fallback`.
struct Column {
    const SqlTable* t = nullptr;
    // The largest size_t stands for a column that was not found. It is beyond the end of any row,
    // so the bounds test in Null covers this case too.
    size_t index = size_t(-1);
    // The table is borrowed and must outlive the column. A null table is accepted and makes each
    // read a fallback.
    Column(const SqlTable* table, const std::string& name) : t(table) {
        if (!t) return;
        for (size_t i = 0; i < t->columns.size(); ++i)
            if (t->columns[i] == name) index = i;
    }
    // True for a missing table, a missing column, a row too short to hold it, or a stored NULL.
    // When there is a table, `row` must be within it, since only the column index is checked.
    bool Null(size_t row) const {
        return !t || index >= t->rows[row].size() ||
               std::holds_alternative<std::monostate>(t->rows[row][index]);
    }
    // Whole and floating numbers both come back as double; a text value gives the fallback even if
    // it spells a number.
    double Number(size_t row, double fallback = 0) const {
        if (Null(row)) return fallback;
        const SqlValue& v = t->rows[row][index];
        if (auto* n = std::get_if<int64_t>(&v)) return double(*n);
        if (auto* d = std::get_if<double>(&v)) return *d;
        return fallback;
    }
    std::string Text(size_t row) const { return Null(row) ? "" : wh::SqlText(t->rows[row][index]); }
};

size_t Rows(const SqlTable* t) {
    return t ? t->rows.size() : 0;
}

// Blue to red through pale yellow as `share` goes from 0 to 1.
std::string HeatColour(double share) {
    // The clamp keeps each channel within two hexadecimal digits. The halves meet at 0.5, so there
    // is no jump: 0 gives #4682dc, 0.5 gives #fff0a0 and 1 gives #ff321e.
    share = std::clamp(share, 0.0, 1.0);
    int r = int(std::lround(share < 0.5 ? 70 + share * 2 * 185 : 255));
    int g = int(std::lround(share < 0.5 ? 130 + share * 2 * 110 : 240 - (share - 0.5) * 2 * 190));
    int b = int(std::lround(share < 0.5 ? 220 - share * 2 * 60 : 160 - (share - 0.5) * 2 * 130));
    return fmt::format("#{:02x}{:02x}{:02x}", r, g, b);
}

// The frame both per-stage plots share: one column per stage from the left, a scale's top
// and bottom labels, the base line.
struct StageAxis {
    static constexpr double LEFT = 50;
    // Members are initialised in this order and `step` is computed from `width`, so `width` must
    // stay declared before it.
    double width, height, base, step;
    // A stage gets 14 units, but the plot is never narrower than 400: 10 stages give a step of 40,
    // 100 stages a width of 1400 and a step of 14. Counting at least one stage avoids a division
    // by zero for an empty table. The 30 units above the plot leave room for labels.
    StageAxis(size_t stages, double plotHeight)
        : width(std::max(400.0, 14.0 * double(stages))),
          height(plotHeight),
          base(plotHeight + 30),
          step(width / double(std::max<size_t>(stages, 1))) {}
    double X(size_t i) const { return LEFT + double(i) * step; }
    // `right` is extra room beyond the plot, for a second scale's label. Only `label` is escaped;
    // `top` and `bottom` go in as they are and must hold no markup.
    std::string Open(const std::string& label, double right, const std::string& top,
                     const std::string& bottom) const {
        return fmt::format(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" role=\"img\" "
            "aria-label=\"{}\">\n<text x=\"4\" y=\"{}\" class=\"axis\">{}</text>"
            "<text x=\"4\" y=\"{}\" class=\"axis\">{}</text>\n",
            LEFT + width + right, base + 40, Escape(label), base - height + 4, top, base, bottom);
    }
    // Draws the base line last, over the feet of the bars, and ends the element that Open began,
    // so the two calls belong together.
    std::string Close() const {
        return fmt::format(
            "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" class=\"frame\"/>\n</svg>\n", LEFT, base,
            LEFT + width, base);
    }
};

// The funnel: installs that started each stage, and those that cleared it, in catalogue
// order; a line and the block's number where each block begins.
std::string FunnelPlot(const SqlTable* stages) {
    size_t n = Rows(stages);
    Column started(stages, "started"), cleared(stages, "first_clears"), cell(stages, "cell"),
        block(stages, "block"), id(stages, "stage_id");
    // Starting at 1 keeps the divisions below valid when the table is missing or nobody started a
    // stage.
    double top = 1;
    for (size_t i = 0; i < n; ++i) top = std::max(top, started.Number(i));
    StageAxis axis(n, 220);
    double step = axis.step, base = axis.base;
    std::string svg =
        axis.Open("installs that started and cleared each stage", 20, fmt::format("{}", top), "0");
    for (size_t i = 0; i < n; ++i) {
        double x = axis.X(i);
        // SVG's y axis points down, so a bar of height h begins at base - h. With a top of 200, a
        // stage started by 50 installs is 220 * 50 / 200 = 55 high.
        double hs = axis.height * started.Number(i) / top;
        double hc = axis.height * cleared.Number(i) / top;
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" class=\"started\">"
            "<title>{}: {} started</title></rect>\n",
            x, base - hs, step * 0.8, hs, Escape(id.Text(i)), started.Text(i));
        // Drawn after the light bar and so on top of it; 0.2 of a step in and 0.4 wide, it sits
        // centred on the light bar's 0.8.
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" class=\"cleared\">"
            "<title>{}: {} cleared</title></rect>\n",
            x + step * 0.2, base - hc, step * 0.4, hc, Escape(id.Text(i)), cleared.Text(i));
        // A block is marked only at its first cell. The line falls 0.1 of a step before the bar,
        // in the middle of the gap that the 0.8-wide bars leave.
        if (cell.Number(i) == 1) {
            svg += fmt::format(
                "<line x1=\"{0:.1f}\" y1=\"20\" x2=\"{0:.1f}\" y2=\"{1}\" class=\"block\"/>"
                "<text x=\"{2:.1f}\" y=\"16\" class=\"axis\">block {3}</text>\n",
                x - step * 0.1, base + 20, x + 2, block.Text(i));
        }
    }
    return svg + axis.Close();
}

// Each block's retries on its 3×3 grid, coloured against the most retried stage of all.
std::string RetryGrids(const SqlTable* stages) {
    size_t n = Rows(stages);
    Column retries(stages, "retries"), block(stages, "block"), cell(stages, "cell"),
        id(stages, "stage_id"), theme(stages, "theme");
    // One maximum for all blocks, so that colours can be compared between grids; starting at 1
    // keeps the share defined when there are no retries.
    double top = 1;
    int blocks = 0;
    // A first pass, because the drawing's width depends on the highest block number. A number
    // without stages still gets its label and an empty space.
    for (size_t i = 0; i < n; ++i) {
        top = std::max(top, retries.Number(i));
        blocks = std::max(blocks, int(block.Number(i)));
    }
    // Each block takes 3 * 46 + 24 = 162 units, so three blocks make a drawing 3 * 162 + 24 = 510
    // wide.
    const int size = 46, gap = 24, grid = 3 * size;
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" role=\"img\" "
        "aria-label=\"retries per stage on each block's grid\">\n",
        blocks * (grid + gap) + gap, grid + 40);
    for (int b = 1; b <= blocks; ++b)
        svg += fmt::format("<text x=\"{}\" y=\"14\" class=\"axis\">block {}</text>\n",
                           gap + (b - 1) * (grid + gap), b);
    for (size_t i = 0; i < n; ++i) {
        // Block and cell count from 1 in the table and from 0 here; cells run row by row. Block 2,
        // cell 5 gives b = 1 and c = 4, the middle of the grid, at x = 24 + 162 + 46 = 232 and y =
        // 22 + 46 = 68.
        int b = int(block.Number(i)) - 1, c = int(cell.Number(i)) - 1;
        double x = gap + b * (grid + gap) + (c % 3) * size, y = 22 + (c / 3) * size;
        svg += fmt::format(
            "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\" class=\"cell\">"
            "<title>{} {}: {} retries</title></rect>"
            "<text x=\"{}\" y=\"{}\" class=\"count\">{}</text>\n",
            x, y, size - 2, size - 2, HeatColour(retries.Number(i) / top), Escape(id.Text(i)),
            Escape(theme.Text(i)), retries.Text(i), x + size / 2 - 1, y + size / 2 + 4,
            retries.Text(i));
    }
    return svg + "</svg>\n";
}

// Per stage, the players' clear rate (bar, left scale 0–100 %) beside the solver's
// difficulty figure (dot, right scale 0 to the hardest stage's figure).
std::string ClearRatePlot(const FunnelResult& r) {
    const SqlTable* stages = r.Table("stages");
    size_t n = Rows(stages);
    Column rate(stages, "clear_rate"), difficulty(stages, "difficulty"), id(stages, "stage_id");
    // Starts at 0, not 1, because the figures may all be below 1. If it stays 0 there is no scale
    // to draw against, so the right label and the dots are left out, and with them the division by
    // it.
    double hardest = 0;
    for (size_t i = 0; i < n; ++i) hardest = std::max(hardest, difficulty.Number(i));
    StageAxis axis(n, 200);
    double step = axis.step, base = axis.base, height = axis.height;
    std::string svg =
        axis.Open("clear rate and the solver's difficulty per stage", 60, "100%", "0%");
    if (hardest > 0)
        svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"axis difficulty\">{:.2f}</text>\n",
                           StageAxis::LEFT + axis.width + 6, base - height + 4, hardest);
    // The dots are collected apart and added after all bars, so that no bar covers a neighbour's
    // dot.
    std::string dots;
    for (size_t i = 0; i < n; ++i) {
        double x = axis.X(i);
        // An unknown rate draws nothing, while a rate of 0 still gets a bar of no height. The rate
        // is a share: 0.25 makes a bar 50 of 200 high, titled 25%.
        if (!rate.Null(i)) {
            double h = height * rate.Number(i);
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" class=\"rate\">"
                "<title>{}: {:.0f}% cleared</title></rect>\n",
                x, base - h, step * 0.5, h, Escape(id.Text(i)), 100 * rate.Number(i));
        }
        if (hardest > 0 && !difficulty.Null(i)) {
            // Scaled to the hardest stage: with a hardest figure of 4, a stage of 1 has its dot 50
            // units above the base line.
            double y = base - height * difficulty.Number(i) / hardest;
            dots += fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" class=\"difficulty\">"
                "<title>{}: difficulty {}</title></circle>\n",
                x + step * 0.75, y, Escape(id.Text(i)), difficulty.Text(i));
        }
    }
    svg += dots;
    if (!r.difficulty)
        svg += fmt::format("<text x=\"{}\" y=\"40\" class=\"note\">no difficulty figures</text>\n",
                           StageAxis::LEFT + 10);
    return svg + axis.Close();
}

std::string HtmlTable(const SqlTable* t) {
    // A missing table leaves just the page's heading; a table without rows still shows its column
    // names.
    if (!t) return "";
    std::string html = "<table><tr>";
    for (const auto& c : t->columns) html += "<th>" + Escape(c) + "</th>";
    html += "</tr>\n";
    for (const auto& row : t->rows) {
        html += "<tr>";
        for (const auto& v : row) html += "<td>" + Escape(wh::SqlText(v)) + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// Goes into the page's style element unescaped. The class names are those the plots above write,
// so a name has to change in both places. Difficulty has separate rules for circle and text
// because the class marks both the dots and the scale's label.
const char* const STYLE = R"(body{font-family:sans-serif;margin:24px;color:#222}
h1{font-size:22px}h2{font-size:17px;margin-top:28px}
.axis{font-size:11px;fill:#555}.count{font-size:12px;text-anchor:middle;fill:#222}
.started{fill:#9ab8d8}.cleared{fill:#2c6aa8}.rate{fill:#5a9e5a}
circle.difficulty{fill:#c2462e}text.difficulty{fill:#c2462e}
.block{stroke:#888;stroke-dasharray:4 3}.frame{stroke:#444}.cell{stroke:#fff}
.note{font-size:14px;fill:#888}
table{border-collapse:collapse;font-size:12px}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}
pre{background:#f4f4f4;padding:8px}
)";

// The stage where the most of those who started it did not start the next one.
size_t WorstDrop(const SqlTable* stages) {
    Column next(stages, "next_share"), started(stages, "started");
    size_t worst = size_t(-1);
    for (size_t i = 0; i < Rows(stages); ++i) {
        // A stage without a next share, or one that nobody started, cannot be judged and is passed
        // over.
        if (next.Null(i) || started.Number(i) == 0) continue;
        // Compares shares, not numbers of players: 1 of 2 going on (0.5) is worse than 600 of 1000
        // (0.6). Equal shares keep the earlier stage. The initial value stays when no stage
        // qualifies, and callers must test for it before using it as a row.
        if (worst == size_t(-1) || next.Number(i) < next.Number(worst)) worst = i;
    }
    return worst;
}

// Gives the row with the most retries, the earlier one on a tie, or size_t(-1) when no stage was
// retried at all.
size_t MostRetried(const SqlTable* stages) {
    Column retries(stages, "retries");
    size_t most = size_t(-1);
    for (size_t i = 0; i < Rows(stages); ++i)
        if (retries.Number(i) > 0 &&
            (most == size_t(-1) || retries.Number(i) > retries.Number(most)))
            most = i;
    return most;
}

// Joins the rows as "key value" in table order, for instance "InterstitialRetry 12, (none) 3",
// where a NULL or empty key reads "(none)". A missing or empty table gives "none". The result is
// plain text, not escaped.
std::string Pairs(const SqlTable* t, const std::string& key, const std::string& value) {
    Column k(t, key), v(t, value);
    std::string out;
    for (size_t i = 0; i < Rows(t); ++i)
        out += fmt::format("{}{} {}", i ? ", " : "", k.Text(i).empty() ? "(none)" : k.Text(i),
                           v.Text(i));
    return out.empty() ? "none" : out;
}
}  // namespace

// Builds plain text, one finding per line, without markup; FunnelPage escapes it as a whole.
// Findings that the tables do not support are left out rather than printed with empty values.
std::string FunnelSummary(const FunnelResult& r) {
    const SqlTable* stages = r.Table("stages");
    const SqlTable* totals = r.Table("totals");
    // The totals are read from row 0 alone, so a totals table that is present must have a row;
    // without the table the figures come out as empty texts.
    Column installs(totals, "installs"), events(totals, "events"),
        stageEvents(totals, "stage_events");
    std::string s =
        fmt::format("{} install{}, {} events ({} of stages)", installs.Text(0),
                    installs.Number(0) == 1 ? "" : "s", events.Text(0), stageEvents.Text(0));
    if (r.duplicates) s += fmt::format("; {} events read twice, counted once", r.duplicates);
    s += "\n";
    Column id(stages, "stage_id"), theme(stages, "theme"), next(stages, "next_share"),
        retries(stages, "retries"), rate(stages, "clear_rate"), started(stages, "started");
    if (size_t w = WorstDrop(stages); w != size_t(-1))
        s += fmt::format(
            "most players lost after {} {}: {:.0f}% of its {} went on to the next stage\n",
            id.Text(w), theme.Text(w), 100 * next.Number(w), started.Text(w));
    if (size_t m = MostRetried(stages); m != size_t(-1))
        s += fmt::format("most retried: {} {} ({} retries, {:.0f}% cleared)\n", id.Text(m),
                         theme.Text(m), retries.Text(m), 100 * rate.Number(m));
    s += "ad views by placement: " + Pairs(r.Table("ad_views"), "placement", "views") + "\n";
    s += "ad clicks by kind: " + Pairs(r.Table("ad_clicks"), "kind", "clicks") + "\n";
    if (!r.difficulty) s += "no difficulty figures\n";
    return s;
}

// Puts the whole page into one string, with style and drawings inline. Missing tables do not stop
// it: the plots then show only their frames and the tables are left out, while the headings stay.
std::string FunnelPage(const FunnelResult& r) {
    const SqlTable* stages = r.Table("stages");
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Wordhook: where players stop</title><style>";
    // The style text and the plots are markup already and go in as they are; escaping is for the
    // summary, which is plain text.
    html += STYLE;
    html += "</style></head><body>\n<h1>Where players stop</h1>\n<pre>" + Escape(FunnelSummary(r)) +
            "</pre>\n";
    if (r.skippedLines)
        html += fmt::format("<p>{} lines skipped (named on the terminal).</p>\n", r.skippedLines);
    html += "<h2>Installs that started (light) and cleared (dark) each stage</h2>\n" +
            FunnelPlot(stages);
    html += "<h2>Retries on each block's grid</h2>\n" + RetryGrids(stages);
    html +=
        "<h2>Clear rate (green, left scale) beside the solver's difficulty (red, right "
        "scale)</h2>\n" +
        ClearRatePlot(r);
    html += "<h2>Blocks</h2>\n" + HtmlTable(r.Table("blocks"));
    html += "<h2>Ad views by placement</h2>\n" + HtmlTable(r.Table("ad_views"));
    html += "<h2>Ad clicks by kind</h2>\n" + HtmlTable(r.Table("ad_clicks"));
    html += "<h2>Stages</h2>\n" + HtmlTable(stages);
    return html + "</body></html>\n";
}

}  // namespace wordhook
