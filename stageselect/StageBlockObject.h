#pragma once
// One block of the catalogue on the stage-select screen: a "LEVEL{n}" title over a 3×3 grid
// of stage buttons, styled by the skin's block look. A block is locked or playable as a
// whole.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <vector>

namespace wh {
class Image;
class Text;
}  // namespace wh

namespace wordhook {

class SkinData;
class StageButtonObject;
class StageSelectManager;
struct StageBlock;

class StageBlockObject : public wh::Component {
  public:
    static constexpr int BUTTON_COUNT = 9;
    /// Seconds a bingo blink waits per cell of distance from the cleared cell.
    static constexpr double BINGO_STEP_SECONDS = 0.05;
    /// Seconds between two buttons opening in an unlock.
    static constexpr double OPEN_STEP_SECONDS = 0.1;

    // Authored in the panel template.
    wh::Handle<wh::Image> bgImage;
    wh::Handle<wh::Image> frameImage;
    std::array<wh::Handle<StageButtonObject>, BUTTON_COUNT> stageButtons;
    wh::Handle<wh::Text> stageText;

    // Set by Initialize.
    StageSelectManager* manager = nullptr;
    int id = 0;  ///< block index

    /// Fills the panel for block `blockId`: its nine buttons from the record, the title, the look.
    void Initialize(StageSelectManager* owner, int blockId, const StageBlock& block,
                    const SkinData& skinData);
    /// A button's press: the controller starts stage id × 9 + `buttonId`.
    void OnClickStageButton(int buttonId);
    /// Blinks the buttons of `buttonIds` (cells 0–8), each after BingoDelay from the cell of
    /// `center` (a global stage id).
    void PlayBingoAnimation(const std::vector<int>& buttonIds, int center);
    /// Opens the nine buttons one after another, button i after `interval` + i × 0.1 s.
    void PlayUnlockAnimation(double interval);
    /// Seconds cell `cell` waits before blinking: the larger of its row and column distances
    /// from cell `center` mod 9, times 0.05 (diagonal neighbours wait as long as side ones).
    static double BingoDelay(int cell, int center);
    /// The nine buttons in cell order.
    const std::array<wh::Handle<StageButtonObject>, BUTTON_COUNT>& GetStageButtons() const {
        return stageButtons;
    }
};

}  // namespace wordhook
