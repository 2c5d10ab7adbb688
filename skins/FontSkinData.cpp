#include "skins/FontSkinData.h"

namespace wordhook {

const AlphabetColor& FontSkinData::GetAlphabetColor(const std::string& id) const {
    if (const AlphabetColor* c = FindAlphabetColor(alphabetColors, id)) return *c;
    if (defaultColor && !(defaultColor->color == wh::Color{0, 0, 0, 0})) return *defaultColor;
    // A missing or transparent default is replaced by white for this run only.
    defaultColor = AlphabetColor{"", wh::Color{1, 1, 1, 1}};
    return *defaultColor;
}

}  // namespace wordhook
