#pragma once
// The letter tray at the bottom of the play screen: one panel per letter of the theme word
// not yet placed, laid out on pages of `panelNumPerPage` inside a paged, snapping scroll view,
// with one dot per page (the current page's dot in the skin's current colour).
//
// Pages and dots are made only when more are needed and hidden, never destroyed, when fewer
// are; `panelObjects` keeps every panel in word order, hidden ones included, so a panel shown
// again returns to its old place.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"

namespace wh {
class Object;
}

#include <string>
#include <vector>

namespace wh {
class Image;
class Object;
class PagedScrollView;
class RectTransform;
}  // namespace wh

namespace wordhook {

class PanelObject;
class SkinData;

class PanelManager : public wh::Component {
  public:
    // Authored.
    int panelNumPerPage = 4;  ///< at least 1
    wh::Handle<wh::PagedScrollView> scrollView;
    wh::Handle<wh::RectTransform> contentRoot;   ///< parent of the pages, inside the view
    wh::Handle<wh::RectTransform> pageDotRoot;   ///< parent of the dots
    wh::Handle<PanelObject> panelTemplate;       ///< copied once per letter
    wh::Handle<wh::RectTransform> pageTemplate;  ///< copied per page; its width is the page width
    wh::Handle<wh::Image> dotTemplate;           ///< copied per page

    // State.
    std::vector<wh::Handle<PanelObject>> panelObjects;  ///< every panel, in word order
    std::vector<wh::Handle<wh::RectTransform>> pageObjects;
    std::vector<wh::Handle<wh::Image>> dotObjects;  ///< as many as pageObjects
    const SkinData* skinData = nullptr;  ///< the current skin; set before any panel is added

    /// Keeps the skin (it outlives the scene) for the panels and the dots.
    void Initialize(const SkinData& skin);
    /// Appends a panel for letter `id` under the tray; Refresh lays it out.
    void Add(const std::string& id);
    /// Rebuilds pages, dots and the placement of the visible panels.
    void Refresh();
    /// Hides the panel (its letter is now held), then re-lays the tray.
    void Drag(PanelObject* panel);
    /// Shows the panel again in its place in the word, then re-lays the tray.
    void Drop(PanelObject* panel);
    /// Colours the dots: the view's current page in the skin's current colour.
    void OnPageChanged();
    /// Whether the screen point (reference pixels) is over the tray's own object.
    bool Contains(wh::Vec2 point) const;

    /// The visible panels in word order (the driver's and the controller's panel index).
    std::vector<PanelObject*> VisiblePanels() const;

    void Start() override;
    void OnDestroy() override;

    /// A panel dropped back springs from this share of its size to its own over the seconds.
    static constexpr float DROP_SCALE = 0.6f;
    static constexpr float DROP_SPRING_SECONDS = 0.3f;

  private:
    void AddPage();
    void SpringBack(wh::Object* panel);
    int pageListener_ = -1;
    mutable std::vector<wh::RaycastHit> hits_;  // Contains' raycast list, reused
};

}  // namespace wordhook
