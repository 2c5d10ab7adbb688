#pragma once
// The letter piece templates the play scene builds its letters from: one per letter A–Z and
// per other letter the stage catalogue's themes use, generated from the bold font's outlines
// (a solid mesh and convex collider pieces); and the theme's panel letters.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace wh {
class Runtime;
}

namespace wordhook {

struct FontSetData {
    struct Entry {
        std::string id;            ///< the letter, one character ("A")
        std::string templateName;  ///< the template a copy is made of ("Alphabet_A")
        /// The collider's convex pieces in the piece's own units (what a copy collides with).
        std::vector<std::vector<wh::Vec2>> pieces;
    };
    std::vector<Entry> alphabetTemplates;

    /// The first template whose letter is `id`, or nullptr.
    const Entry* Find(const std::string& id) const;
    /// The letters that get a panel, in order: each character of the theme as the play scene
    /// shows it (wh::UpperCaseCharacters in `language`) that has a template here; spaces,
    /// punctuation and letters without a template are skipped.
    std::vector<std::string> PanelLetters(const std::string& theme,
                                          std::string_view language) const;
};

/// True when the character can have a letter template: a Unicode letter the bold font has a
/// glyph for (any letter when the font cannot be opened). Opens the font once per run.
bool HasLetterGlyph(char32_t c);

/// Builds the letter geometry once and registers one template per letter: A–Z and every letter
/// of `themes` as the play scene shows them in `language`; returns the set. Characters that
/// are not letters get none; letters the font lacks are left out with a warning.
const FontSetData& RegisterLetterTemplates(wh::Runtime& rt, const std::vector<std::string>& themes,
                                           std::string_view language);
/// The set registered for this run (empty before RegisterLetterTemplates).
const FontSetData& LetterTemplates();

}  // namespace wordhook
