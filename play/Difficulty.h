#pragma once
// How hard a stage is, measured and not guessed: a fixed, seeded sample of sensible random
// placements (each letter in word order over the structure at any angle, let go just clear of
// what is under it) played in the real simulation. A run of the sample lets each letter go at
// random placements until one leaves every letter hanging, then goes on to the next letter
// (it ends at a letter none of whose tries hangs); over all runs, each letter's share of tries
// that hang is the chance that a random placement of it works once the letters before it hang,
// and their product the share of random placements of the whole word that leave every letter
// hanging. The figure is the number of letters plus the bits of luck that share asks for,
// log2(1 / share): a stage where every placement hangs costs one unit per letter, and each
// halving of the share adds one. It depends on the sample only, never on how a solver found
// its way.
//
// The report: one CSV row per stage in catalogue order, and an SVG plot of the figures with
// the block boundaries and each block's median.
#include <string>
#include <vector>

namespace wordhook {

/// One letter's random placements in a sample: how many were tried, how many hung.
struct LetterCount {
    int tries = 0;
    int hung = 0;
};
using Levels = std::vector<LetterCount>;

struct DifficultyFigure {
    int letters = 0;
    int runs = 0;   ///< runs of the sample
    Levels levels;  ///< per letter in word order
    double figure = 0;
    double error = 0;  ///< two standard errors of the figure (the sample's stated error)

    /// Random placements in the sample (its size).
    int Placements() const;
    /// The figure of a sample: each letter's share (hung + ½) / (tries + 1), so that a letter
    /// none of whose tries hung (or that no run reached) still gives a finite figure.
    static DifficultyFigure From(int letters, int runs, const Levels& levels);
};

/// One stage in the report.
struct StageFigures {
    int stage = 0;
    std::string theme, hook;
    bool solved = false;
    int trials = 0;
    DifficultyFigure difficulty;
};

/// The CSV: a header line, then one line per stage.
std::string DifficultyCsv(const std::vector<StageFigures>& stages);
/// The rows of a CSV DifficultyCsv wrote; `error` says what is wrong with one that is not.
std::vector<StageFigures> ParseDifficultyCsv(const std::string& text, std::string& error);
/// The median figure of each block of `perBlock` stages (by stage id), in block order.
std::vector<double> BlockMedians(const std::vector<StageFigures>& stages, int perBlock = 9);
/// The plot: one point per stage with its error bar, the block boundaries and medians.
std::string DifficultySvg(const std::vector<StageFigures>& stages, int perBlock = 9);

}  // namespace wordhook
