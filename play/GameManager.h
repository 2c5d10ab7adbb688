#pragma once
// The play scene's controller: runs one stage from set-up to clear or failure. It builds the
// stage (hook structure, star, skin look, one tray panel per theme letter), turns finger input
// into the life of the held letter (created from a dragged panel, moved and turned, released
// or dropped back, picked up again), runs the hanging check when asked, the clear countdown
// and the "{0}/{1}" counter, and starts the results. The results and the button actions live
// in GameManagerResults.cpp.
//
// The pieces, the hooks, the check and the countdown's state are its play field's
// (play/PlayField.h); the field's parts call the field, and the field passes a panel's drag
// and a fall back to the controller.
//
// Notices (gestures, UI drags, collisions, focus) only set flags or create the held piece;
// the frame step reads the flags once per frame in a fixed order.
#include "base/SceneHandoff.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Gesture.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"
#include "play/ClearCountdown.h"
#include "play/FontSetData.h"
#include "play/PlayField.h"
#include "play/ResultActions.h"

#include <memory>
#include <string>
#include <vector>

namespace wh {
class Button;
class Camera;
class CanvasGroup;
class Collider2D;
class Image;
class Light;
class Object;
class PostProcessVolume;
class Text;
}  // namespace wh

namespace wordhook {

class AlphabetObject;
class DEBUG_HookType;
class FontSkinData;
class FontSkinDataList;
class HookObject;
class PanelManager;
class PanelObject;
class PlayTutorial;
class SkinData;
class SkinDataList;
class SpriteColorGroup;
class StarObject;
struct StageData;
struct StageListData;

class GameManager : public wh::Component, public wh::GestureHandler {
  public:
    /// The stage to play: block × 9 + cell; negative when none was chosen. Kept in the
    /// scene hand-off, which the stage select writes too.
    static inline int& StageID = SceneHandoff::StageID;
    /// Written only by the debug font actions.
    static inline int DEBUG_FONT_ID = 0;

    /// The live controller, or nullptr.
    static GameManager* Instance() { return instance_.Get(); }

    // The play field's services, under the names the scene's parts have always called.
    static void OnDragPanel(PanelObject* panel) { PlayField::OnDragPanel(panel); }
    static wh::ContactFilter2D AlphabetContactFilter() {
        return PlayField::AlphabetContactFilter();
    }
    static wh::Handle<AlphabetObject> GetAlphabetFromCollider(wh::Collider2D* collider) {
        return PlayField::GetAlphabetFromCollider(collider);
    }
    static void RequireCheck() { PlayField::RequireCheck(); }
    static void OnFailed() { PlayField::OnFailed(); }

    // ---- authored references (set by the scene builder before the component wakes) ----
    std::shared_ptr<const StageListData> stageListData;
    const StageData* stageData = nullptr;
    wh::Handle<wh::Camera> targetCamera;
    const FontSetData* fontSetData = nullptr;
    std::vector<FontSetData::Entry> alphabetTemplates;
    const SkinDataList* skinDataList = nullptr;
    const SkinData* skinData = nullptr;
    const FontSkinDataList* fontSkinDataList = nullptr;
    const FontSkinDataList* fontDecalDataList = nullptr;
    const FontSkinData* fontSkinData = nullptr;
    const FontSkinData* fontDecalData = nullptr;
    wh::Handle<PanelManager> panelManager;
    std::string theme;
    wh::Handle<wh::Text> touchCountText;
    wh::Handle<wh::Object> countdown1, countdown2, countdown3;
    wh::Handle<wh::CanvasGroup> clearCanvas, failedCanvas;
    wh::Handle<wh::Object> clearParticle;

    // ---- state ----
    /// The pieces, the hooks, the check and the countdown; the names below are the field's.
    PlayField field;
    std::vector<wh::Handle<AlphabetObject>>& alphabetObjects = field.alphabetObjects;
    std::vector<wh::Handle<HookObject>>& hookObjects = field.hookObjects;
    int& panelNum = field.panelNum;
    int& putNum = field.putNum;
    bool& isCheckClear = field.isCheckClear;
    ClearCountdown& countdown = field.countdown;
    wh::Handle<AlphabetObject> currentObject;
    wh::Handle<AlphabetObject> prevObject;
    bool isFailed = false;
    bool isCleared = false;
    bool isPressed = false;
    bool prevPressed = false;
    bool isMultiTap = false;
    float multiTapDeltaRotate = 0;

    // ---- more authored references ----
    wh::Handle<SpriteColorGroup> tutorialSprites;
    std::vector<wh::Handle<wh::Object>> tutorialArrows;
    wh::Handle<wh::Camera> tutorialCamera;
    /// The lesson that owns the sprites, arrows, camera and guide line; authored.
    wh::Handle<PlayTutorial> playTutorial;
    wh::Handle<wh::PostProcessVolume> screenEffectVolume;
    wh::Handle<wh::Image> clearLabelBgImage, clearLabelImage, clearNextImage, clearBgImage;
    wh::Handle<wh::Image> failedLabelBgImage, failedLabelImage, failedRetryImage,
        failedContinueImage, failedBgImage;
    wh::Handle<wh::Light> mainLight;
    wh::Handle<wh::Button> exitButton;
    /// The counter pops as it rises: this big at once, back to its size over the seconds.
    static constexpr float COUNTER_POP = 1.3f;
    static constexpr float COUNTER_POP_SECONDS = 0.25f;
    /// A failure shakes the view: at most this many world units across (and 0.6 of it up and
    /// down), dying away over the seconds.
    static constexpr float SHAKE_UNITS = 0.15f;
    static constexpr float SHAKE_SECONDS = 0.35f;
    wh::Vec3 fingerPositionOffset{};  ///< world units from the finger to the held piece
    wh::ContactFilter2D& alphabetContactFilter = field.alphabetContactFilter;
    wh::Handle<wh::Object> clearStarRoot, clearNoStarRoot;
    wh::Handle<StarObject> starObject;
    bool& isRequiredCheck = field.isRequiredCheck;
    /// A developer run's hook switch: its chosen structure stands in for the stage's own
    /// (none in a player's run).
    wh::Handle<DEBUG_HookType> debugHookType;

    /// The counters, events, ads and scene changes of the leaving actions.
    ResultActions results;

    // ---- gesture notices ----
    void OnPressed(const wh::Gesture& g) override;
    void OnReleased(const wh::Gesture& g) override;
    void OnTransformStarted(const wh::Gesture& g) override;
    void OnTransformed(const wh::Gesture& g) override;
    void OnTransformCompleted(const wh::Gesture& g) override;

    // ---- results and actions (GameManagerResults.cpp) ----
    /// Each countdown numeral is active exactly in its band of the clear count.
    void ShowCountdown();
    /// The countdown ran out: records the clear, the star, and shows the clear screen.
    void OnClear();
    void OnPressRetry();
    void OnPressNext();
    void OnPressExit();
    void OnPressSkip();
    /// Continue after a failure: hanging pieces back to their saved poses, the rest to the tray.
    void OnPressReplay();
    /// An editor aid that does nothing.
    void DEBUG_ForceClear() {}
    void DEBUG_ChangeFontRed();
    void DEBUG_ChangeFontBlue();

    bool RunRequestedCheck() { return field.RunRequestedCheck(); }
    void CollectHooks() { field.CollectHooks(); }
    int TouchingCount() const { return field.TouchingCount(); }
    /// The stage id as analytics shows it: "{block}_{cell}", both from 1.
    std::string StageIdText() const;
    /// True while the stage is being played (neither cleared nor failed).
    bool Playing() const { return !isCleared && !isFailed; }
    size_t ColliderCacheSize() const { return field.ColliderCacheSize(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

  private:
    // Set-up, in its order.
    void SetUp();
    void ChooseStage();
    void BuildStructure();
    void ApplySkinLook();
    void CountStart();
    void MakePanels();
    void ShowStartScreens();

    // Held-piece life.
    void CreateCurrentObject(PanelObject* panel);
    void ReleaseCurrentAlphabet();
    void DropCurrentAlphabet();
    void ReleaseAll();
    // The first letter template whose id is `id`, or nullptr.
    const FontSetData::Entry* FindTemplate(const std::string& id) const;
    void PickUpAgain();
    void MoveHeld();
    wh::Vec2 GetMouseScreenPoint() const;
    wh::Vec3 GetMouseWorldPoint() const;
    bool IsPress() const { return isPressed && !prevPressed; }
    bool IsRelease() const { return prevPressed && !isPressed; }
    void ShowCounter();
    // The play-scene tutorial: shown while no block beyond the first is open.
    void SetUpTutorial();

    // A released piece fell below the dead line: the stage is failed, unless it is cleared.
    void FailStage();

    static inline wh::Handle<GameManager> instance_;
    int gestureListener_ = 0;
    // The count the counter label shows (touching letters, letters to place; -1: none yet),
    // so it is formatted only when it changes.
    int shownTouching_ = -1, shownPanels_ = -1;
    int shownBand_ = 0;  // the countdown numeral shown (0: none), heard when it changes
    void PopCounter();
    void ShakeScreen();
    wh::Tween counterPop_, shake_;
    float completedTurn_ = 0;  // a turn that ended before a step applied it, degrees
};

}  // namespace wordhook
