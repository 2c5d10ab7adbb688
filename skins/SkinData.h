#pragma once
// One visual theme: background, button and panel looks, label colours, the play scene's
// lighting and post-processing, the stage-select looks and the start-up logo.
#include <string>
#include <vector>

#include "skins/AlphabetColor.h"
#include "skins/SkinSpriteData.h"

namespace wh {
class Object;
}

namespace wordhook {

/// The play scene's full-screen look for a skin: a colour grade and a vignette.
struct ScreenEffectProfile {
    wh::Color tint{1, 1, 1, 1};  ///< multiplied into the picture
    float saturation = 1;        ///< 0 grey, 1 unchanged, above 1 richer
    float contrast = 1;          ///< 1 unchanged
    float brightness = 0;        ///< added after the grade, -1..1
    float vignette = 0;          ///< darkening of the corners, 0..1
    wh::Color vignetteColor{0, 0, 0, 1};
};

class SkinData {
public:
    std::string name;  ///< record name: the persisted identity
    std::string thumbnailSprite;
    std::string decalData;  ///< name of a linked decal record (informational)
    std::string bgObject;   ///< template id of the background, created by Initialize
    std::string backgroundSprite;  ///< the picture the background template shows
    SkinSpriteData bg;
    ScreenEffectProfile screenEffectProfile;
    SkinSpriteSet button;
    wh::Color countTextColor;
    wh::Color dotCurrentColor;
    wh::Color dotOtherColor;
    SkinSpriteSet panel;
    SkinSpriteSet clearLabel;
    std::string clearNextSprite;
    wh::Color clearBgColor;
    SkinSpriteSet failedLabel;
    std::string failedRetrySprite;
    std::string failedContinueSprite;
    wh::Color failedBgColor;
    wh::Color ambientColor;
    wh::Color lightColor;
    float lightIntensity = 1;
    wh::Color hookColor;
    SkinSpriteSet stageSelectBlock;
    SkinSpriteSet stageSelectButtonLocked;
    SkinSpriteSet stageSelectButtonUnlocked;
    SkinSpriteSet stageSelectButtonCleared;
    SkinSpriteData stageSelectButtonStar;
    SkinSpriteData stageSelectButtonStarText;
    SkinSpriteSet stageSelectPassage;
    SkinSpriteSet stageSelectPassageLocked;
    SkinSpriteSet stageSelectPassageUnlocked;
    wh::Color labelTextColor;
    std::string logoSprite;
    std::vector<AlphabetColor> alphabetColors;

    /// Creates the background at the scene's top level, restyles every skin-aware component
    /// on active objects (the background's included) and returns the background; the caller owns it.
    wh::Object* Initialize() const;
    /// The colour of the first entry whose letters contain `id`; white when none does.
    wh::Color GetAlphabetColor(const std::string& id) const {
        const AlphabetColor* c = FindAlphabetColor(alphabetColors, id);
        return c ? c->color : wh::Color{1, 1, 1, 1};
    }
};

}  // namespace wordhook
