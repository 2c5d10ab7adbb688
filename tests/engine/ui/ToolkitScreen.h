#pragma once
// A screen made of every kind of toolkit element, as the game's menus use them: nine-slice
// panels under fading groups and gradients, grids of buttons with labels and icons, a scroll
// view clipping its content, and an overlay whose dimming has a hole cut over one button.
// Header-only so the frame benchmark and the steady-frame tests build the same screen.
//
// A finger held on the scroll view sweeps it up and down, one move per frame (Sweep), so a
// steady frame routes a pointer event, raycasts, lays out and draws.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace wh::test {

struct ToolkitScreen {
    static constexpr Vec2 SCROLL_CENTRE{540, 1400};
    static constexpr int SCROLL_POINTER = 7;
    int elements = 0;
    ScrollRect* scroll = nullptr;
    int frame = 0;

    /// Builds the screen into the active scene (art paths are content-relative).
    ToolkitScreen() {
        Object* canvas = UiFactory::CreateCanvas("Screen");
        Header(canvas);
        for (int p = 0; p < 4; ++p) Panel(canvas, p);
        Scroll(canvas);
        Overlay();
        UiSystem::ForceLayout();  // the grids place their cells before the first press
    }

    /// Presses on the scroll view (call once, before the frames).
    void Press() const {
        UiEventSystem::Queue(UiEventSystem::Phase::Down, SCROLL_POINTER, SCROLL_CENTRE);
    }
    /// Queues this frame's move of the held finger: up and down by up to 120 pixels.
    void Sweep() {
        float dy = float((frame++ % 24) - 12) * 10;
        UiEventSystem::Queue(UiEventSystem::Phase::Move, SCROLL_POINTER,
                             {SCROLL_CENTRE.x, SCROLL_CENTRE.y + dy});
    }

  private:
    template <class T>
    T* Count(T* made) {
        ++elements;
        return made;
    }

    void Header(Object* canvas) {
        Image* bar = Count(UiFactory::CreateImage({.name = "header",
                                                   .parent = canvas,
                                                   .anchors = UiAnchors::StretchTop(),
                                                   .sizeDelta = {-40, 200},
                                                   .sprite = "art/ui/panel.svg",
                                                   .sliced = true}));
        bar->GetObject()->AddComponent<Gradient>()->SetColors(Color::White(), {0.6f, 0.7f, 1, 1});
        Count(UiFactory::CreateText({.name = "title",
                                     .parent = bar->GetObject(),
                                     .anchors = UiAnchors::Stretch(),
                                     .sizeDelta = {0, 0},
                                     .text = "SKINS AND STAGES",
                                     .fontSize = 72}));
    }

    // A faded nine-slice panel with a 3 × 3 grid: icons, labels and labelled buttons.
    void Panel(Object* canvas, int p) {
        Image* panel = Count(UiFactory::CreateImage(
            {.name = "panel_" + std::to_string(p),
             .parent = canvas,
             .position = {float(p % 2) * 520 - 260, 520 - float(p / 2) * 480},
             .sizeDelta = {500, 460},
             .sprite = "art/ui/frame.svg",
             .sliced = true}));
        panel->GetObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
        auto* grid = panel->GetObject()->AddComponent<GridLayout>();
        grid->SetColumns(3);
        grid->SetCellSize({150, 140});
        for (int c = 0; c < 9; ++c) {
            Object* parent = panel->GetObject();
            if (c % 3 == 0)
                Count(UiFactory::CreateImage("icon", parent, "art/icons/star.svg"));
            else if (c % 3 == 1)
                Count(UiFactory::CreateText("label", parent, "Stage " + std::to_string(c), 32));
            else
                AddButton(parent, "Play");
        }
    }

    // Labelled buttons in a clipped, scrolling list.
    void Scroll(Object* canvas) {
        Object* viewport = Count(UiFactory::Create({.name = "viewport",
                                                    .parent = canvas,
                                                    .position = {0, -540},
                                                    .sizeDelta = {1000, 560}}));
        Object* content = Count(UiFactory::Create({.name = "content",
                                                   .parent = viewport,
                                                   .anchors = UiAnchors::StretchTop(),
                                                   .sizeDelta = {0, 1600}}));
        auto* grid = content->AddComponent<GridLayout>();
        grid->SetColumns(4);
        grid->SetCellSize({240, 150});
        for (int i = 0; i < 40; ++i) AddButton(content, "No. " + std::to_string(i + 1));
        scroll = viewport->AddComponent<ScrollRect>();
        scroll->SetViewport(RectTransform::Of(viewport));
        scroll->SetContent(RectTransform::Of(content));
    }

    void AddButton(Object* parent, std::string label) {
        elements += 2;  // the button's image and its label
        UiFactory::CreateButton({.name = "button",
                                 .parent = parent,
                                 .sprite = "art/ui/button.svg",
                                 .sliced = true,
                                 .label = std::move(label),
                                 .labelFontSize = 36});
    }

    // A dimming overlay with a hole over the first panel's first button.
    void Overlay() {
        Object* canvas = UiFactory::CreateCanvas("Overlay", 1000);
        Image* dim = Count(UiFactory::CreateImage({.name = "dim",
                                                   .parent = canvas,
                                                   .anchors = UiAnchors::Stretch(),
                                                   .sizeDelta = {0, 0},
                                                   .color = {0, 0, 0, 0.4f},
                                                   .raycastTarget = false}));
        Image* hole = Count(UiFactory::CreateImage({.name = "hole",
                                                    .parent = canvas,
                                                    .position = {-260, 520},
                                                    .sizeDelta = {200, 200},
                                                    .sprite = "art/ui/circle.svg",
                                                    .raycastTarget = false}));
        hole->SetColor({1, 1, 1, 0});
        hole->GetObject()->AddComponent<CutOut>()->SetOverlay(dim);
    }
};

}  // namespace wh::test
