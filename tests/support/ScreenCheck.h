#pragma once
// What a player sees, checked on the rendered frame: the whole game in this process, drawing
// offscreen, driven by driver lines into a state, then looked at.
//
// - Every label's contrast against what is actually drawn behind it: the frame is drawn with
//   and without the labels, and a label's pixels are compared with the same pixels of the
//   frame without it (relative luminance; 4.5:1, or 3:1 for large text, which every label of
//   ours is when its size is 49 reference pixels or more: the font is bold).
// - Every label inside its plate (the nearest picture it sits on) and not cut.
// - No button covered by anything drawn over it, except under an open modal menu or dialog,
//   which then takes every tap.
// - A scroll view that goes on below its lower edge shows it there (a shade across it).
// - Pictures of different entries (locked decal thumbnails) that differ visibly.
// - Every button at least 48 density-independent pixels square on a phone: 126 reference
//   pixels of a 1080-wide screen.
// A finding names the case (scene, state, skin, shape), the element and the figure.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace whtest {

/// A screen shape the checks run at: the picture's pixels, and whether it is a phone (the
/// touch-size rule holds on phones).
struct ScreenShape {
    std::string name;  ///< "9:16", "9:21", …
    int width = 0, height = 0;
    bool phone = true;
};

/// The shapes of the default run: the reference phone and a tall one, at half a phone's size.
std::vector<ScreenShape> DefaultShapes();
/// Every shape at a phone's and a tablet's size.
std::vector<ScreenShape> AllShapes();
/// The shipped skins by record name, in catalogue order.
std::vector<std::string> ShippedSkins();

/// The picture a finding is about.
struct ScreenCase {
    std::string scene, state, skin, shape;
    std::string Name() const;
};

/// What a state asks of the checks beyond the rules every frame keeps.
struct StateRules {
    std::string modal;        ///< name of the open menu's or dialog's root ("" when none is open)
    bool wordInView = false;  ///< the letters built on the field must not be covered by the UI
    /// Buttons that stay over the open dialog by design, by name (the failure screen keeps
    /// the skip).
    std::vector<std::string> overModal;
    /// Pictures, by name, that stand for different entries wherever their sprites differ: any
    /// two of them in view must differ visibly (a locked decal still shows which it is).
    std::string distinctPictures;
};

/// One game in this process, drawing every asked-for frame offscreen at the shape's size.
class ScreenGame {
  public:
    ScreenGame();
    ~ScreenGame();
    /// Starts the game with `skin` current, `prefs` (key → int or text) written first; false
    /// with `error` when there is no GL context or the game does not start.
    bool Open(const ScreenShape& shape, const std::string& skin, const nlohmann::json& prefs,
              std::string& error);
    /// Runs driver lines; returns every error line they printed (none expected).
    std::vector<std::string> Drive(const std::vector<nlohmann::json>& commands);
    /// The active scene's name.
    std::string SceneName() const;
    /// Checks the frame as it stands; every finding is one line naming `c`.
    std::vector<std::string> Check(const ScreenCase& c, const StateRules& rules);
    /// Saves the frame as it stands to `png`.
    bool Save(const std::string& png, std::string& error);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// WCAG relative luminance of an sRGB colour given in 0..255.
double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b);
/// The contrast ratio of two luminances, 1..21.
double ContrastRatio(double a, double b);

/// Room a finger needs on a phone, reference pixels of a 1080-wide screen.
constexpr float MIN_TOUCH = 126;
/// From this size (reference pixels) our bold labels count as large text.
constexpr float LARGE_TEXT = 49;
/// Two pictures of different entries differ visibly when at least this share of their pixels
/// differ plainly: by more than VISIBLE (0..255) in some channel.
constexpr double DISTINCT = 0.04;
constexpr int VISIBLE = 40;

}  // namespace whtest
