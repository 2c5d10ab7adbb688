#pragma once
// A fold-out menu of buttons behind a menu button. Closed, its buttons lie stacked on one
// another in their grid and the whole menu is invisible; Open fans them out into their cells
// while the menu fades in, Close folds them back while it fades out (0.2 s each, the tween
// facility's default ease, scaled game time). The menu catches input only once its fade-in
// has ended, and stops catching it as soon as it starts to close.
//
// Two of its buttons are the player's sound switches, "Sound" (the effects) and "Music" (the
// tune), each showing whether it is on. One of its buttons opens the privacy-policy page of the
// settings ("privacyPolicyUrl") in the browser. The browser is reached through a seam: by default
// the address is only written to the log (headless runs and tests never start a browser); a
// windowed run sets an opener that hands it to the system.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace wh {
class Button;
class CanvasGroup;
class GridLayout;
class Object;
class RectTransform;
class Text;
}  // namespace wh

namespace wordhook {

class FolderMenu : public wh::Component {
  public:
    /// Seconds of the fan-out and of the fold.
    static constexpr float MENU_TWEEN_TIME = 0.2f;
    /// Hands an address to the browser; false when the system could not (it logs why).
    using UrlOpener = std::function<bool(const std::string& url)>;

    // ---- authored references ----
    wh::Handle<wh::CanvasGroup> menuGroup;  ///< holds the whole menu; hidden when closed
    wh::Handle<wh::GridLayout> gridLayout;  ///< the buttons' cells and the open spacing
    /// Dims the screen behind the open menu and closes it when pressed (optional).
    wh::Handle<wh::RectTransform> backdrop;
    /// The labels of the two switches (optional): "SOUND ON" or "SOUND OFF", likewise music.
    wh::Handle<wh::Text> soundText, musicText;

    // ---- state ----
    wh::Vec2 minSpacing{};  ///< folded: minus the cell size, every cell on the first one
    wh::Vec2 maxSpacing{};  ///< open: the spacing authored on the grid

    /// Fans the buttons out and fades the menu in; it catches input once the fade ends.
    void Open();
    /// Folds the buttons back and fades the menu out; it stops catching input at once.
    void Close();
    /// The menu button: Close while open, else Open.
    void Toggle();
    /// True from Open until Close.
    bool IsOpen() const { return isOpen_; }
    /// Opens the privacy-policy page of the settings in the browser (through the opener).
    void OnPressPrivacyPolicy();
    /// The "Sound" switch: effects (and the buzz) off when on, on when off; kept in the store.
    void OnPressSound();
    /// The "Music" switch likewise, for the tune.
    void OnPressMusic();
    /// Writes the switches' labels from the stored choices.
    void ShowSwitches();
    /// Debug buttons; they do nothing.
    void DEBUG_OnPressDeleteSavedata() {}
    void DEBUG_OnPressNoAds() {}

    /// Sets how addresses reach the browser for the rest of the run (nullptr: log only).
    static void SetUrlOpener(UrlOpener opener);
    /// Opens `url` after the check (IsOpenableUrl, the content check's rule too); a refused
    /// address is logged and goes nowhere.
    static bool OpenUrl(const std::string& url);

    /// The menu that is live in the scene, or nullptr (the driver reads it).
    static FolderMenu* Current();

    void Start() override;

  private:
    void SetUp();
    void KillTweens();
    // The grid's spacing set to `from` at once, then moved to `to` over the tween time.
    void MoveSpacing(wh::Vec2 from, wh::Vec2 to);
    void CoverScreen();
    bool setUp_ = false;
    bool isOpen_ = false;
    wh::Tween spacingTween_, fadeTween_;
};

/// Builds the menu button "OpenMenu" over the whole of `root` (a rect the screen leaves for
/// it) and the menu under it: a column of buttons that folds out below the root, and a dim
/// backdrop over the screen. The two debug buttons are seen only in a developer run
/// (DebugAids). Returns the menu's controller, owned by the root's object.
FolderMenu* BuildFolderMenu(wh::Object* root);

}  // namespace wordhook
