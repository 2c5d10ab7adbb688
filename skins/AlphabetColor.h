#pragma once
// Colours for sets of letters, shared by skins, font skins and decals.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace wordhook {

struct AlphabetColor {
    std::string alphabets;  ///< the letters that take this colour, e.g. "AEIOU"
    wh::Color color{1, 1, 1, 1};
};

struct AlphabetColorList {
    std::vector<AlphabetColor> list;
};

/// The first entry whose letters contain `id` (ordinal, case-sensitive), or nullptr.
inline const AlphabetColor* FindAlphabetColor(const std::vector<AlphabetColor>& colors,
                                              const std::string& id) {
    for (const auto& c : colors)
        if (c.alphabets.find(id) != std::string::npos) return &c;
    return nullptr;
}

}  // namespace wordhook
