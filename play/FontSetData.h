#pragma once
// The letter piece templates the play scene builds its letters from: one per letter A–Z and
// per other character the stage catalogue's themes use, generated from the bold font's
// outlines (a solid mesh and convex collider pieces).
#include <string>
#include <vector>

namespace wh {
class Runtime;
}

namespace wordhook {

struct FontSetData {
    struct Entry {
        std::string id;            ///< the letter, one character ("A")
        std::string templateName;  ///< the template a copy is made of ("Alphabet_A")
    };
    std::vector<Entry> alphabetTemplates;

    /// The first template whose letter is `id`, or nullptr.
    const Entry* Find(const std::string& id) const;
};

/// Builds the letter geometry once and registers one template per letter; returns the set.
/// Characters the font lacks are left out with a warning.
const FontSetData& RegisterLetterTemplates(wh::Runtime& rt, const std::string& extraCharacters);
/// The set registered for this run (empty before RegisterLetterTemplates).
const FontSetData& LetterTemplates();

}  // namespace wordhook
