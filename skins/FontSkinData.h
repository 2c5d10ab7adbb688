#pragma once
// A font skin (the letter face's texture and colours) or a decal (a second texture laid over
// the face with its own colours, strength and scrolling); one record describes both.
#include "skins/AlphabetColor.h"

#include <optional>
#include <string>
#include <vector>

namespace wordhook {

class FontSkinData {
  public:
    std::string name;             ///< record name: the persisted identity
    std::string thumbnailSprite;  ///< SVG path
    std::string tex;              ///< SVG path of the texture
    wh::Vec2 tiling{1, 1};        ///< texture scale
    wh::Vec2 move{0, 0};          ///< decal only: scroll speed, texture units per second
    float value = 0;              ///< decal only: strength for "_Decal"
    std::vector<AlphabetColor> alphabetColors;
    mutable std::optional<AlphabetColor>
        defaultColor;  // filled with white when missing or transparent

    /// The colour entry for the letter `id`: the first entry naming it, else a usable default,
    /// else white (remembered as the default for the rest of the run, never saved).
    const AlphabetColor& GetAlphabetColor(const std::string& id) const;
};

}  // namespace wordhook
