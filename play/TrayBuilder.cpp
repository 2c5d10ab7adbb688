/*
 * Assembles the letter tray as an object tree and wires it into its controller. BuildTray
 * registers three template builders by name, creates the band, the paged view with its content and
 * the row of dots, then instantiates each template once as an inactive copy whose handle the
 * controller keeps. Registration has to come before those copies, because Authored finds the
 * builders by name. The page row takes 250 and the dot row 60 of the band's 330, so both fit one
 * above the other.
 */
#include "play/TrayBuilder.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"

namespace wordhook {
namespace {

using L = TrayLayout;
// Page template and content root share this width, so one page spans the 1080 reference pixels
// from side to side.
constexpr float PAGE_WIDTH = wh::Canvas::REFERENCE_WIDTH;
// A faint band that tells the player where letters go back; the skins' backgrounds show
// through it.
constexpr wh::Color BAND_COLOR{1, 1, 1, 0.22f};
// Zero alpha keeps the view's image invisible while it still gives the view a graphic that fills
// the band.
constexpr wh::Color CLEAR{0, 0, 0, 0};

// Base, frame and letter; the skin's panel look styles all three (the sprites here are what
// a panel shows before it is styled).
wh::Object* BuildPanel(wh::Object* parent) {
    wh::Object* root = wh::UiFactory::Create(
        {.name = "panelTemplate", .parent = parent, .sizeDelta = {L::PANEL_SIZE, L::PANEL_SIZE}});
    auto* panel = root->AddComponent<PanelObject>();
    // Stretched anchors with a zero sizeDelta make a layer exactly as large as the root, so base
    // and frame follow PANEL_SIZE without sizes of their own.
    auto stretched = [root](const char* name, const char* sprite, bool raycast) {
        return wh::UiFactory::CreateImage({.name = name,
                                           .parent = root,
                                           .anchors = wh::UiAnchors::Stretch(),
                                           .sizeDelta = {0, 0},
                                           .sprite = sprite,
                                           .sliced = true,
                                           .raycastTarget = raycast});
    };
    // The base catches the press: its nearest drag handler is this panel, not the view.
    panel->bgImage = stretched("bgImage", "skins/ui/panel.svg", true)->HandleAs<wh::Image>();
    // The frame covers the same area as the base, so it must not be a raycast target or it could
    // take the press meant for the base.
    panel->frameImage =
        stretched("frameImage", "skins/ui/panel_frame.svg", false)->HandleAs<wh::Image>();
    panel->text = wh::UiFactory::CreateText({.name = "text",
                                             .parent = root,
                                             .anchors = wh::UiAnchors::Stretch(),
                                             .sizeDelta = {0, 0},
                                             .fontSize = L::LETTER_SIZE,
                                             .color = wh::Color::Black(),
                                             .wrap = false})
                      ->HandleAs<wh::Text>();
    return root;
}

// One row of panels, centred; its width is the view's page width.
wh::Object* BuildPage(wh::Object* parent) {
    wh::Object* page = wh::UiFactory::Create({.name = "pageTemplate",
                                              .parent = parent,
                                              .anchors = wh::UiAnchors::TopLeft(),
                                              .sizeDelta = {PAGE_WIDTH, L::PAGE_HEIGHT}});
    auto* grid = page->AddComponent<wh::GridLayout>();
    // Four panels of 200 and three gaps of 44 take 932 of the 1080 pixels; centring leaves 74 at
    // each side. A larger panel, gap or column count has to stay within that width.
    grid->SetColumns(4);
    grid->SetCellSize({L::PANEL_SIZE, L::PANEL_SIZE});
    grid->SetSpacing({L::PANEL_GAP, 0});
    // Half of the height the panels leave free: (250 - 200) / 2 = 25 above the row, which centres
    // it vertically.
    grid->SetPadding({0, (L::PAGE_HEIGHT - L::PANEL_SIZE) / 2});
    grid->SetCenterRows(true);
    return page;
}

// Dots take no raycasts, so they do not get in the way of a swipe that starts on them.
wh::Object* BuildDot(wh::Object* parent) {
    return wh::UiFactory::CreateImage({.name = "dotTemplate",
                                       .parent = parent,
                                       .sizeDelta = {L::DOT_SIZE, L::DOT_SIZE},
                                       .sprite = "art/ui/circle.svg",
                                       .raycastTarget = false})
        ->GetObject();
}

// Makes the inactive copy of a registered template and returns a handle to its component T. The
// template's root must carry a T, since the result of GetComponent is used without a check. The
// copy is switched off so that it serves only as a source for further copies and does not show in
// the tray itself.
template <class T>
wh::Handle<T> Authored(wh::Runtime& rt, const char* templateName, wh::Object* parent) {
    wh::Object* o = rt.Instantiate(templateName, parent);
    o->SetActive(false);
    return o->GetComponent<T>()->template HandleAs<T>();
}

}  // namespace

void RegisterTrayTemplates(wh::Runtime& rt) {
    rt.RegisterTemplate("panelTemplate", BuildPanel);
    rt.RegisterTemplate("pageTemplate", BuildPage);
    rt.RegisterTemplate("dotTemplate", BuildDot);
}

PanelManager* BuildTray(wh::Object* canvas) {
    wh::Runtime& rt = wh::Runtime::Get();
    RegisterTrayTemplates(rt);
    wh::Image* band = wh::UiFactory::CreateImage({.name = "panelManager",
                                                  .parent = canvas,
                                                  .anchors = wh::UiAnchors::StretchBottom(),
                                                  .sizeDelta = {0, L::HEIGHT},
                                                  .color = BAND_COLOR});
    wh::Object* tray = band->GetObject();
    // The controller shares the band's object, and its handles stay unset until the end of this
    // function, so nothing in between may rely on them.
    auto* tm = tray->AddComponent<PanelManager>();

    // The view covers the whole band, so a swipe anywhere off the panels turns the page.
    wh::Object* viewObj = wh::UiFactory::CreateImage({.name = "scrollView",
                                                      .parent = tray,
                                                      .anchors = wh::UiAnchors::Stretch(),
                                                      .sizeDelta = {0, 0},
                                                      .color = CLEAR})
                              ->GetObject();
    auto* view = viewObj->AddComponent<wh::PagedScrollView>();
    wh::Object* content = wh::UiFactory::Create({.name = "contentRoot",
                                                 .parent = viewObj,
                                                 .anchors = wh::UiAnchors::TopLeft(),
                                                 .sizeDelta = {PAGE_WIDTH, L::PAGE_HEIGHT}});
    view->SetContent(wh::RectTransform::Of(content));

    // The dots hang under the tray and not under the view's content, so they stay in place while
    // the pages scroll.
    wh::Object* dots = wh::UiFactory::Create({.name = "pageDotRoot",
                                              .parent = tray,
                                              .anchors = wh::UiAnchors::StretchBottom(),
                                              .sizeDelta = {0, L::DOT_ROW_HEIGHT}});
    auto* dotGrid = dots->AddComponent<wh::GridLayout>();
    // Far more columns than the four of a page: up to 64 dots stay in a single row, which is all
    // that DOT_ROW_HEIGHT has room for.
    dotGrid->SetColumns(64);
    dotGrid->SetCellSize({L::DOT_SIZE, L::DOT_SIZE});
    dotGrid->SetSpacing({L::DOT_GAP, 0});
    // (60 - 22) / 2 = 19 above the dots centres them in their row.
    dotGrid->SetPadding({0, (L::DOT_ROW_HEIGHT - L::DOT_SIZE) / 2});
    dotGrid->SetCenterRows(true);

    tm->scrollView = view->HandleAs<wh::PagedScrollView>();
    tm->contentRoot = wh::RectTransform::Of(content)->HandleAs<wh::RectTransform>();
    tm->pageDotRoot = wh::RectTransform::Of(dots)->HandleAs<wh::RectTransform>();
    tm->panelTemplate = Authored<PanelObject>(rt, "panelTemplate", tray);
    tm->pageTemplate = Authored<wh::RectTransform>(rt, "pageTemplate", tray);
    tm->dotTemplate = Authored<wh::Image>(rt, "dotTemplate", tray);
    return tm;
}

}  // namespace wordhook
