#include "stageselect/StageSelectScene.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "progress/StageListData.h"
#include "stageselect/StageBlockObject.h"
#include "stageselect/StageButtonObject.h"
#include "stageselect/StageSelectManager.h"

namespace wordhook {
namespace {

// Reference pixels of the 1080×1920 screen. A panel is a little narrower than the screen,
// a button a comfortable thumb target; one panel fills most of a screen's height.
constexpr float PANEL_WIDTH = 960;
constexpr float TITLE_HEIGHT = 150;
constexpr float BUTTON_SIZE = 270;
constexpr float BUTTON_GAP = 30;
constexpr float GRID_SIDE = 3 * BUTTON_SIZE + 2 * BUTTON_GAP;
constexpr float PANEL_HEIGHT = TITLE_HEIGHT + GRID_SIDE + (PANEL_WIDTH - GRID_SIDE) / 2;
constexpr float PANEL_GAP = 80;
constexpr float LIST_TOP = 120;  ///< room above the first panel
constexpr float TITLE_FONT = 80;
constexpr float WORD_FONT = 50;
constexpr float STAR_SCALE = 0.45f;  ///< of the star sprite's own size
constexpr float STAR_INSET = 46;     ///< from the button's top-right corner to the star's centre
constexpr wh::Color CLEAR{0, 0, 0, 0};

wh::Image* Stretched(const char* name, wh::Object* parent, const char* sprite, bool raycast) {
    return wh::UiFactory::CreateImage({.name = name,
                                       .parent = parent,
                                       .anchors = wh::UiAnchors::Stretch(),
                                       .sizeDelta = {0, 0},
                                       .sprite = sprite,
                                       .sliced = true,
                                       .raycastTarget = raycast});
}

// A button: its base image clicks; frame, star mark and word lie over it. The sprites are
// what it shows before the skin styles it.
StageButtonObject* BuildButton(wh::Object* grid, int cell) {
    wh::Button* b = wh::UiFactory::CreateButton({.name = wh::ListName("stageButtons", size_t(cell)),
                                                 .parent = grid,
                                                 .sizeDelta = {BUTTON_SIZE, BUTTON_SIZE},
                                                 .sprite = "skins/ui/stage_button.svg",
                                                 .sliced = true});
    wh::Object* o = b->GetObject();
    auto* s = o->AddComponent<StageButtonObject>();
    s->button = b->HandleAs<wh::Button>();
    s->buttonImage = o->GetComponent<wh::Image>()->HandleAs<wh::Image>();
    s->frameImage =
        Stretched("frameImage", o, "skins/ui/stage_frame.svg", false)->HandleAs<wh::Image>();
    s->themeText = wh::UiFactory::CreateText({.name = "themeText",
                                              .parent = o,
                                              .anchors = wh::UiAnchors::Stretch(),
                                              .sizeDelta = {0, 0},
                                              .fontSize = WORD_FONT,
                                              .wrap = false})
                       ->HandleAs<wh::Text>();
    // The mark takes its sprite's own size when shown; the scale makes that a corner badge.
    wh::Image* star = wh::UiFactory::CreateImage({.name = "starImage",
                                                  .parent = o,
                                                  .anchors = {{1, 1}, {1, 1}, {0.5f, 0.5f}},
                                                  .position = {-STAR_INSET, -STAR_INSET},
                                                  .sprite = "skins/ui/star.svg",
                                                  .nativeSize = true,
                                                  .raycastTarget = false});
    star->GetObject()->SetLocalScale({STAR_SCALE, STAR_SCALE, 1});
    s->starImage = star->HandleAs<wh::Image>();
    return s;
}

// The block panel template: base and frame, the title across the top, the 3×3 grid.
wh::Object* BuildBlock(wh::Object* parent) {
    wh::Object* root = wh::UiFactory::Create(
        {.name = "stageBlockTemplate", .parent = parent, .sizeDelta = {PANEL_WIDTH, PANEL_HEIGHT}});
    auto* block = root->AddComponent<StageBlockObject>();
    block->bgImage = Stretched("bgImage", root, "skins/ui/block.svg", false)->HandleAs<wh::Image>();
    block->frameImage =
        Stretched("frameImage", root, "skins/ui/block_frame.svg", false)->HandleAs<wh::Image>();
    block->stageText = wh::UiFactory::CreateText({.name = "stageText",
                                                  .parent = root,
                                                  .anchors = wh::UiAnchors::StretchTop(),
                                                  .sizeDelta = {0, TITLE_HEIGHT},
                                                  .fontSize = TITLE_FONT,
                                                  .wrap = false})
                           ->HandleAs<wh::Text>();
    wh::Object* grid = wh::UiFactory::Create({.name = "stageButtonGrid",
                                              .parent = root,
                                              .anchors = wh::UiAnchors::Top(),
                                              .position = {0, -TITLE_HEIGHT},
                                              .sizeDelta = {GRID_SIDE, GRID_SIDE}});
    auto* layout = grid->AddComponent<wh::GridLayout>();
    layout->SetColumns(3);
    layout->SetCellSize({BUTTON_SIZE, BUTTON_SIZE});
    layout->SetSpacing({BUTTON_GAP, BUTTON_GAP});
    for (int i = 0; i < StageBlockObject::BUTTON_COUNT; ++i)
        block->stageButtons[i] = BuildButton(grid, i)->HandleAs<StageButtonObject>();
    return root;
}

// The full-screen scrolling list; its content stacks the panels from the top.
void BuildList(StageSelectManager* m, wh::Object* canvas) {
    wh::Image* view = wh::UiFactory::CreateImage({.name = "scrollRect",
                                                  .parent = canvas,
                                                  .anchors = wh::UiAnchors::Stretch(),
                                                  .sizeDelta = {0, 0},
                                                  .color = CLEAR});
    auto* scroll = view->GetObject()->AddComponent<wh::ScrollRect>();
    wh::Object* content = wh::UiFactory::Create({.name = "stageBlockParent",
                                                 .parent = view->GetObject(),
                                                 .anchors = wh::UiAnchors::StretchTop(),
                                                 .sizeDelta = {0, PANEL_HEIGHT}});
    auto* grid = content->AddComponent<wh::GridLayout>();
    grid->SetColumns(1);
    grid->SetCellSize({PANEL_WIDTH, PANEL_HEIGHT});
    grid->SetSpacing({0, PANEL_GAP});
    grid->SetPadding({0, LIST_TOP});
    grid->SetCenterRows(true);
    scroll->SetViewport(wh::RectTransform::Of(view->GetObject()));
    scroll->SetContent(wh::RectTransform::Of(content));
    m->scrollRect = scroll->HandleAs<wh::ScrollRect>();
    m->stageBlockParent = wh::RectTransform::Of(content)->HandleAs<wh::RectTransform>();
}

}  // namespace

void RegisterStageSelectTemplates(wh::Runtime& rt) {
    rt.RegisterTemplate("stageBlockTemplate", BuildBlock);
}

void BuildStageSelectScene(wh::Scene&) {
    wh::Runtime& rt = wh::Runtime::Get();
    if (!rt.HasTemplate("stageBlockTemplate")) RegisterStageSelectTemplates(rt);
    wh::Object* canvas = wh::UiFactory::CreateCanvas("StageSelectCanvas");
    auto* m = wh::Object::Create("StageSelectManager")->AddComponent<StageSelectManager>();
    m->stageList = rt.LoadResource<StageListData>("StageListData");
    BuildList(m, canvas);
    wh::Object* tpl = rt.Instantiate("stageBlockTemplate", canvas);
    tpl->SetActive(false);
    m->stageBlockTemplate = tpl->GetComponent<StageBlockObject>()->HandleAs<StageBlockObject>();
}

}  // namespace wordhook
