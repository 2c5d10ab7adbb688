#pragma once
// One stage button of a block panel: the stage's theme word on one of three looks (locked,
// open, cleared) with a star mark once the stage's star was collected. Pressing an open or
// cleared button asks its panel to start the stage.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

#include <string>

namespace wh {
class Button;
class Image;
class Text;
}  // namespace wh

namespace wordhook {

class SkinData;
class StageBlockObject;

class StageButtonObject : public wh::Component {
  public:
    /// The three looks a button can show.
    enum class Look { Locked, Open, Cleared };
    /// Seconds between two changes of look while a bingo blinks.
    static constexpr double BINGO_BLINK_SECONDS = 0.5;

    /// The word a locked button shows.
    static constexpr const char* LOCKED_TEXT = "?";

    // Authored in the panel template.
    wh::Handle<wh::Button> button;
    wh::Handle<wh::Image> buttonImage;
    wh::Handle<wh::Image> frameImage;
    wh::Handle<wh::Image> starImage;
    wh::Handle<wh::Text> themeText;
    int bingoAnimationCount = 2;

    // Set by Initialize.
    StageBlockObject* stageBlock = nullptr;
    int id = 0;  ///< cell 0–8, row by row
    const SkinData* skinData = nullptr;
    std::string theme;

    /// Stores the panel, cell, skin and word, then takes the locked, cleared or open look.
    void Initialize(StageBlockObject* block, int cellId, std::string stageTheme, bool isCleared,
                    bool isLocked, bool isStarEarned, const SkinData& skin);
    /// Not interactable, "?", the locked look, no star.
    void SetLocked();
    /// Interactable, the theme word, the open look, no star.
    void SetDefault();
    /// Interactable, the theme word, the cleared look; the star mark when it was earned.
    void SetCleared(bool isStarEarned);
    /// The button's press: asks the panel to start this stage.
    void OnClick();
    /// After `interval` s (scaled clock) shows cleared, then blinks open/cleared
    /// bingoAnimationCount times, 0.5 s a look, and ends cleared.
    void PlayBingoAnimation(double interval, bool isStarEarned);
    /// Shows locked at once and opens after `interval` s (scaled clock).
    void PlayOpenAnimation(double interval, bool heard = false);
    /// The look set last.
    Look CurrentLook() const { return look_; }

    void Awake() override;

  private:
    void ShowWord(const std::string& word);
    wh::Task BingoBlink(double interval, bool isStarEarned);
    wh::Task OpenAfter(double interval, bool heard);
    Look look_ = Look::Locked;
    float authoredFontSize_ = 0;  // the template's size, before any word was fitted
};

}  // namespace wordhook
