#pragma once
// The letter tray's objects as the play scene authors them: the tray band at the bottom of
// the screen (its own object carries the raycast graphic `Contains` looks for), the paged view
// over it, `contentRoot` for the pages, `pageDotRoot` for the dots, and the three inactive
// templates `panelTemplate`, `pageTemplate` and `dotTemplate` the tray copies. Sizes are
// reference pixels of the 1080×1920 screen; a panel is a thumb's width.
namespace wh {
class Object;
class Runtime;
}  // namespace wh

namespace wordhook {

class PanelManager;

struct TrayLayout {
    static constexpr float HEIGHT = 330;       ///< the band, from the screen's bottom edge
    static constexpr float PANEL_SIZE = 200;   ///< a panel's side
    static constexpr float PANEL_GAP = 44;     ///< between panels of a page
    static constexpr float PAGE_HEIGHT = 250;  ///< a page's row of panels
    static constexpr float DOT_SIZE = 22;
    static constexpr float DOT_GAP = 20;
    static constexpr float DOT_ROW_HEIGHT = 60;
    static constexpr float LETTER_SIZE = 140;  ///< the panel's letter, pixel em size
};

/// Registers the tray's templates ("panelTemplate", "pageTemplate", "dotTemplate"); safe to
/// call again.
void RegisterTrayTemplates(wh::Runtime& rt);
/// Builds the tray under `canvas` (a full-screen canvas) with its templates registered first,
/// and returns its controller, named "panelManager". The skin is given later by Initialize.
PanelManager* BuildTray(wh::Object* canvas);

}  // namespace wordhook
