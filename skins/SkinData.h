#pragma once
// One visual theme: background, button and panel looks, label colours, the play scene's
// lighting and post-processing, the stage-select looks and the start-up logo.
#include "engine/render/RenderComponents.h"
#include "skins/AlphabetColor.h"
#include "skins/SkinSpriteData.h"

#include <string>
#include <vector>

namespace wh {
class Object;
}

namespace wordhook {

class SkinData {
  public:
    std::string name;  ///< record name: the persisted identity
    std::string thumbnailSprite;
    std::string decalData;         ///< name of a linked decal record (informational)
    std::string bgObject;          ///< template id of the background, created by Initialize
    std::string backgroundSprite;  ///< the picture the background template shows
    SkinSpriteData bg;
    wh::PostProcessProfile screenEffectProfile;  ///< the play scene's colour grade and vignette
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
    /// on active objects (the background's included) and returns the background; the caller owns
    /// it.
    wh::Object* Initialize() const;
    /// The colour of the first entry whose letters contain `id`; white when none does.
    wh::Color GetAlphabetColor(const std::string& id) const {
        const AlphabetColor* c = FindAlphabetColor(alphabetColors, id);
        return c ? c->color : wh::Color{1, 1, 1, 1};
    }
};

}  // namespace wordhook
