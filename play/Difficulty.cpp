/*
 * Turns counts of hanging letters into a difficulty figure with an error, and reports the figures
 * as CSV and as an SVG chart. DifficultyFigure::From does the statistics; DifficultyCsv writes one
 * row per stage and ParseDifficultyCsv reads such rows back, checking them as it goes.
 * DifficultySvg draws the same records and takes its orange lines from BlockMedians. Nothing here
 * keeps state between calls, but the writer and the parser depend on one column order.
 */
#include "play/Difficulty.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace wordhook {
namespace {
// Written as the first line and compared exactly on reading. A change of columns must also reach
// the format string in DifficultyCsv and the cell count and indices in ParseDifficultyCsv.
constexpr const char* HEADER =
    "stage,block,cell,theme,hook,letters,runs,placements,hung,difficulty,error,solved,trials";

// getline yields no cell after a trailing comma, so the empty last one is added by hand: "a,"
// gives two cells. There is no quoting, so a theme or hook must not hold a comma.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) out.push_back(cell);
    if (!line.empty() && line.back() == ',') out.push_back("");
    return out;
}

// Works on its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 3, 5, 8, 10 gives 6.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
}  // namespace

int DifficultyFigure::Placements() const {
    int n = 0;
    for (const LetterCount& l : levels) n += l.tries;
    return n;
}

DifficultyFigure DifficultyFigure::From(int letters, int runs, const Levels& levels) {
    DifficultyFigure d;
    d.letters = letters;
    d.runs = runs;
    d.levels = levels;
    // One entry per letter: a short list is padded with 0 of 0, which counts as a share of one
    // half and adds one bit, and a long list is cut.
    d.levels.resize(size_t(std::max(0, letters)));
    d.figure = letters;
    double variance = 0;
    const double ln2 = std::log(2.0);
    for (const LetterCount& l : d.levels) {
        // With 1 hung of 5 tries the share is 1.5 / 6 = 0.25, which adds 2 to the figure. The
        // added half and one keep the share strictly between 0 and 1, so the logarithm and the
        // division below stay finite.
        double share = (l.hung + 0.5) / (l.tries + 1.0);
        d.figure += std::log2(1 / share);
        // The share's standard error carried to its logarithm.
        variance += (1 - share) / ((l.tries + 1.0) * share) / (ln2 * ln2);
    }
    // Logarithms of the shares add up, so the letters' variances are summed as independent ones
    // before the root is taken.
    d.error = 2 * std::sqrt(variance);
    return d;
}

namespace {
std::string LevelsText(const Levels& levels) {
    std::string out;
    for (const LetterCount& l : levels)
        out += (out.empty() ? "" : " ") + fmt::format("{}/{}", l.hung, l.tries);
    return out;
}

// Reads back what LevelsText wrote. The text has hung first while LetterCount has tries first,
// hence the swapped halves: "3/7" becomes 7 tries, 3 hung. Malformed numbers throw from stoi, and
// the caller turns that into its error.
Levels ParseLevels(const std::string& text) {
    Levels out;
    std::istringstream in(text);
    std::string cell;
    while (in >> cell) {
        size_t slash = cell.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("hung/tries");
        out.push_back({std::stoi(cell.substr(slash + 1)), std::stoi(cell.substr(0, slash))});
    }
    return out;
}
}  // namespace

// Block and cell count from 0 in nines, so stage 13 is block 1, cell 4. They are there for the
// reader of the table; the parser derives nothing from them. Figure and error are rounded to three
// decimals, so parsing does not restore them exactly.
std::string DifficultyCsv(const std::vector<StageFigures>& stages) {
    std::string out = std::string(HEADER) + "\n";
    for (const StageFigures& s : stages) {
        const DifficultyFigure& d = s.difficulty;
        out += fmt::format("{},{},{},{},{},{},{},{},{},{:.3f},{:.3f},{},{}\n", s.stage, s.stage / 9,
                           s.stage % 9, s.theme, s.hook, d.letters, d.runs, d.Placements(),
                           LevelsText(d.levels), d.figure, d.error, s.solved ? 1 : 0, s.trials);
    }
    return out;
}

// All or nothing: one bad row discards the rows already read. `error` must be empty on entry,
// since the header check tests it to decide whether to stop.
std::vector<StageFigures> ParseDifficultyCsv(const std::string& text, std::string& error) {
    std::vector<StageFigures> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (n == 1) {
            if (line != HEADER) error = "line 1: not the header \"" + std::string(HEADER) + "\"";
            if (!error.empty()) return {};
            continue;
        }
        // Blank lines are skipped but still counted, so the number in an error matches the line in
        // the text.
        if (line.empty()) continue;
        std::vector<std::string> c = Split(line);
        try {
            if (c.size() != 13) throw std::invalid_argument("13 cells");
            StageFigures s;
            s.stage = std::stoi(c[0]);
            s.theme = c[3];
            s.hook = c[4];
            s.difficulty.letters = std::stoi(c[5]);
            s.difficulty.runs = std::stoi(c[6]);
            s.difficulty.levels = ParseLevels(c[8]);
            // The placements cell is redundant, which makes it a check that the per-letter counts
            // arrived whole.
            if (std::stoi(c[7]) != s.difficulty.Placements())
                throw std::invalid_argument("placements: the sum of the tries");
            s.difficulty.figure = std::stod(c[9]);
            s.difficulty.error = std::stod(c[10]);
            s.solved = c[11] == "1";
            s.trials = std::stoi(c[12]);
            out.push_back(s);
        } catch (const std::exception&) {
            // Every failure above, a thrown check or a number stoi or stod rejects, ends in this
            // one message; the text of the exception is dropped.
            error = fmt::format("line {}: expected {}", n, HEADER);
            return {};
        }
    }
    // Only text without a single line gets here with 0; a lone header is valid and gives no rows.
    if (n == 0) error = "empty";
    return out;
}

// The map sorts by block number, so the stages may come in any order. `perBlock` must not be 0.
std::vector<double> BlockMedians(const std::vector<StageFigures>& stages, int perBlock) {
    std::map<int, std::vector<double>> blocks;
    for (const StageFigures& s : stages) blocks[s.stage / perBlock].push_back(s.difficulty.figure);
    std::vector<double> out;
    for (auto& [b, figures] : blocks) out.push_back(Median(figures));
    return out;
}

std::string DifficultySvg(const std::vector<StageFigures>& stages, int perBlock) {
    // A plain chart: stages along x in catalogue order, difficulty up.
    const double W = 1200, H = 520, left = 60, right = 20, top = 40, bottom = 60;
    double most = 1;
    int count = 0;
    for (const StageFigures& s : stages) {
        most = std::max(most, s.difficulty.figure + s.difficulty.error);
        count = std::max(count, s.stage + 1);
    }
    // Rounded up to an even number so that the top grid line, drawn every 2, meets the top of the
    // plot: 13.2 becomes 14. Starting from 1 keeps it at 2 or more, so Y never divides by zero.
    most = std::ceil(most / 2) * 2;
    count = std::max(count, 1);
    // Each stage sits in the middle of its slot: with 56 stages a slot is 20 wide and stage 0
    // lands at 70. Y is flipped because SVG counts downwards: 0 maps to 460, `most` to 40.
    auto X = [&](double stage) { return left + (stage + 0.5) * (W - left - right) / count; };
    auto Y = [&](double v) { return H - bottom - v * (H - top - bottom) / most; };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\">Difficulty by stage (letters + log2(1 / "
        "share of random placements that hang)), with two standard errors</text>\n",
        W, H, left);
    for (int v = 0; v <= int(most); v += 2)
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            left, Y(v), W - right, left - 6, Y(v) + 4, v);
    std::vector<double> medians = BlockMedians(stages, perBlock);
    for (int b = 0; b * perBlock < count; ++b) {
        // Half a stage back from a block's first stage is the slot's left edge, so the boundary
        // falls between two points. The label counts blocks from 1, unlike the CSV column.
        double x0 = X(b * perBlock - 0.5), x1 = X((b + 1) * perBlock - 0.5);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#888888\" "
            "stroke-dasharray=\"4 3\"/><text x=\"{3:.1f}\" y=\"{4}\" "
            "text-anchor=\"middle\">block {5}</text>\n",
            x0, top, H - bottom, (x0 + x1) / 2, H - bottom + 36, b + 1);
        if (size_t(b) < medians.size())
            svg += fmt::format(
                "<line x1=\"{0:.1f}\" y1=\"{2:.1f}\" x2=\"{1:.1f}\" y2=\"{2:.1f}\" "
                "stroke=\"#d9822b\" stroke-width=\"2\"/>\n",
                x0, x1, Y(medians[size_t(b)]));
    }
    for (const StageFigures& s : stages) {
        const DifficultyFigure& d = s.difficulty;
        double x = X(s.stage);
        // The bar's lower end stops at 0 to stay inside the plot, while the tooltip gives the full
        // error.
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" "
            "stroke=\"#7a8ca5\"/><circle cx=\"{0:.1f}\" cy=\"{3:.1f}\" r=\"3.5\" "
            "fill=\"{4}\"><title>{5} {6} ({7}): {8:.2f} ± {9:.2f}</title></circle>\n",
            x, Y(std::max(0.0, d.figure - d.error)), Y(d.figure + d.error), Y(d.figure),
            s.solved ? "#2b5d9c" : "#c0392b", s.stage, s.theme, s.hook, d.figure, d.error);
    }
    svg += fmt::format(
        "<text x=\"{0}\" y=\"{1}\">blue: solved, red: unsolved; orange: block median</text>\n",
        left, H - 10);
    return svg + "</svg>\n";
}

}  // namespace wordhook
