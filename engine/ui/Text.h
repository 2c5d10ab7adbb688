#pragma once
// A text label: UTF-8 text in the game's font (or another), a pixel size, an alignment in its
// rectangle, a colour and word wrapping. Lines are laid out with real FreeType metrics in
// every mode; Layout() gives them to the renderer already placed.
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

#include <string>
#include <vector>

namespace wh {

class Font;

/// One laid-out line: its text, the left end of its baseline in the label's local space
/// (origin at the pivot, y up) and its width.
struct TextLine {
    std::string text;
    float x = 0, baseline = 0, width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;  ///< baseline to baseline
    float ascender = 0;    ///< baseline to the top of the line box
    float width = 0;       ///< widest line
    float height = 0;      ///< all lines
};

class Text : public Graphic {
  public:
    Kind GetKind() const override { return Kind::Text; }
    /// The UTF-8 text.
    const std::string& GetText() const { return text_; }
    /// Replaces the text.
    void SetText(std::string t);
    /// Pixel em size.
    float FontSize() const { return fontSize_; }
    /// Pixel em size; ignores values that are not finite and positive.
    void SetFontSize(float px);
    /// Where the lines sit in the rectangle.
    TextAlign Alignment() const { return align_; }
    /// Sets the alignment.
    void SetAlignment(TextAlign a);
    /// Whether long lines wrap at word boundaries to the rectangle's width.
    bool Wrap() const { return wrap_; }
    /// Turns wrapping on or off.
    void SetWrap(bool on);
    /// Font file (empty: the game's font).
    const std::string& FontPath() const { return fontPath_; }
    /// Sets the font file (empty: the game's font).
    void SetFontPath(std::string path);

    /// Lines for the current rectangle (cached until text, size, width or settings change).
    const TextLayout& Layout() const;
    /// Width and height the text needs on one line per paragraph (no wrapping).
    Vec2 PreferredSize() const;

  private:
    void Build(float width) const;
    std::string text_;
    std::string fontPath_;
    float fontSize_ = 40;
    TextAlign align_ = TextAlign::MiddleCenter;
    bool wrap_ = true;
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
    mutable Rect builtRect_{0, 0, -1, -1};
};

}  // namespace wh
