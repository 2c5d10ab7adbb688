#pragma once
// The stage-select scene's controller: builds one block panel per block of the stage
// catalogue under the scrolling list, centres the block of the stage played last, and starts
// a stage when one of its buttons is pressed. After a first clear it plays the clear's
// outcome (the blinking lines with their coins, the falling lock and opening buttons of a
// newly unlocked block, the star), shows the new-skin badge on the skin-select button and
// may run one of three one-time lessons over a dimmed screen.
#include "base/SceneHandoff.h"
#include "base/SingletonComponent.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace wh {
class CanvasGroup;
class CutOut;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace wh

namespace wordhook {

class CoinCounter;
class CoinParticle;
class FontSkinDataList;
class SkinData;
class SkinDataList;
class StageBlockLockObject;
class StageBlockObject;
class StageButtonObject;
class TweenUI;
struct StageListData;

class StageSelectManager : public SingletonComponent<StageSelectManager> {
  public:
    /// The stage whose first clear is to be celebrated, or −1; the play scene writes it on a
    /// first clear or skip. Kept in the scene hand-off, so the play scene needs no include of
    /// this folder.
    static inline int& ClearedStageID = SceneHandoff::ClearedStageID;

    /// Preference keys of the lessons: 0 none shown, 1 the first shown, 2 the second shown.
    static constexpr const char* TUTORIAL_KEY = "STAGE_SELECT_TUTORIAL";
    /// 0 the skin-shop lesson not shown, 1 shown.
    static constexpr const char* TUTORIAL_NEWSKIN_KEY = "STAGE_SELECT_TUTORIAL_NEWSKIN";
    /// Seconds each lesson step (a cell, a line) stays on screen, real time.
    static constexpr double LESSON_STEP_SECONDS = 0.5;
    /// Seconds the skin-shop lesson shows its finger, real time.
    static constexpr double SHOP_LESSON_SECONDS = 5.0;
    /// Seconds from the start of a bingo's blink to its coins setting off.
    static constexpr double BINGO_COIN_DELAY = 0.5;
    /// Seconds from the set-up to the first button of a newly unlocked block opening.
    static constexpr double UNLOCK_OPEN_DELAY = 3.0;

    // Authored.
    const SkinDataList* skinDataList = nullptr;
    const SkinData* skinData = nullptr;  ///< the current skin, set during the set-up
    const FontSkinDataList* fontSkinDataList = nullptr;
    const FontSkinDataList* decalDataList = nullptr;
    std::shared_ptr<const StageListData> stageList;
    wh::Handle<StageBlockObject> stageBlockTemplate;          ///< copied once per block
    wh::Handle<StageBlockLockObject> stageBlockLockTemplate;  ///< copied between two blocks
    wh::Handle<wh::RectTransform> stageBlockParent;           ///< the scrolling content
    wh::Handle<wh::ScrollRect> scrollRect;
    wh::Handle<wh::CanvasGroup> tutorialCanvas;  ///< the lessons' dimming overlay
    /// Holes in the overlay over the buttons a lesson is about; at least three.
    std::vector<wh::Handle<wh::CutOut>> tutorialCutouts;
    wh::Handle<wh::Text> tutorialText;
    std::vector<std::string> tutorialTextStrs;        ///< the three lessons' messages
    wh::Handle<wh::RectTransform> tutorialFinger;     ///< points at one stage (lesson 1)
    wh::Handle<wh::RectTransform> tutorialBingoLine;  ///< laid across a line (lesson 2)
    wh::Handle<wh::RectTransform> tutorialFingerBig;  ///< points at the skin shop (lesson 3)

    // State.
    std::vector<wh::Handle<StageBlockObject>> stageBlocks;          ///< index = block index
    std::vector<wh::Handle<StageBlockLockObject>> stageBlockLocks;  ///< index = passage − 1

    // Authored.
    wh::Handle<CoinCounter> coinCounter;
    wh::Handle<CoinParticle> coinParticle;
    wh::Handle<wh::Object> coinParticleTarget;  ///< where flying coins end (the coin icon)
    wh::Handle<wh::Object> starParticleTarget;  ///< where flying stars end (the star icon)
    int coinParticleMax = 20;                   ///< most sprites in one flight
    wh::Handle<wh::Object> newSkinObject;       ///< the badge on the skin-select button
    wh::Handle<TweenUI> newSkinTween;           ///< the badge's animation
    float listTop = 0;                          ///< room above the first panel, pixels
    float listGap = 0;                          ///< between a panel and a passage, pixels

    /// A stage button's press: no clear to celebrate any more, the stage is handed to the play
    /// scene, and "GameScene" loads.
    void OnClickStageButton(int blockId, int buttonId);
    /// The skin-select button's press: "SkinSelectScene" loads.
    void OnPressSkinSelect();

    /// Coins fly from `root` to the header (at most coinParticleMax of them) and the header
    /// counts the whole unshown gain 1 s later; the badge is brought up to date at once.
    void OnAddCoin(wh::Object* root);
    /// After 0.5 s stars fly from `root` to the header; it counts them 1 s later.
    void OnAddStar(wh::Object* root);
    /// Shows the badge (and plays its animation) exactly when a skin, a font skin or a decal
    /// can be opened now; returns whether it shows.
    bool UpdateNewSkinBadge();

    /// A lesson begins: the list stops scrolling, the overlay shows at once and catches
    /// input, the game clock stops (the lessons wait on real time).
    void OnStartTutorial();
    /// A lesson ends: the list scrolls again, the overlay hides at once, the clock runs.
    void OnEndTutorial();
    /// The lesson that runs now: 1 the stages, 2 the lines, 3 the skin shop; 0 none.
    int CurrentLesson() const { return lesson_; }
    /// Which lesson a visit starts (0: none) from the stored keys `tutorial` and `newSkin`,
    /// the number of cleared stages and whether the badge shows; the first match wins.
    static int ChooseLesson(int tutorial, int newSkin, int clearedCount, bool badge);

    /// The block the list opened on.
    int TargetBlock() const { return targetBlock_; }

    /// The world point under a UI element (through its canvas) or a world object's position.
    static wh::Vec3 WorldPointOf(const wh::Object* o);

    void Start() override;
    void OnDestroy() override;

  private:
    void BuildBlocks();
    void BuildPassage(int passage);
    void StackList();
    void ScrollToBlock(int block);
    void ScrollBlockToTop(int block);
    void PlayUnlock();
    void StartClearedStarFlight(int block);
    void StartBingoSequence(int block);
    wh::Task BingoSequence(wh::Handle<StageBlockObject> panel, std::vector<int> cells);
    wh::Task CoinFlight(wh::Vec3 from);
    wh::Task StarFlight(wh::Vec3 from);

    // The lessons (StageSelectTutorial.cpp).
    void StartTutorial(bool badge);
    void ShowLessonParts(size_t cutouts, bool finger, bool line, bool fingerBig);
    void PlaceAt(wh::Object* element, const wh::Object* target);
    void PlaceLine(int a, int b, int c, float degrees);
    void ShowLessonText(int lesson);
    std::vector<wh::Object*> LessonTargets() const;
    wh::Task StagesLesson();
    wh::Task LinesLesson();
    wh::Task ShopLesson();

    int targetBlock_ = 0;
    int lesson_ = 0;
};

}  // namespace wordhook
