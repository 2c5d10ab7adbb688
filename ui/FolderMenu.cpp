#include "ui/FolderMenu.h"

#include "base/AppSettings.h"
#include "base/SettingManager.h"
#include "base/WebAddress.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "sound/GameSounds.h"
#include "sound/SoundSettings.h"
#include "ui/DebugAids.h"
#include "ui/DebugOnlyObject.h"
#include "ui/MyExtensions.h"

#include <cmath>

namespace wordhook {
namespace {

// One opener for the whole process, shared by SetUrlOpener and OpenUrl. Being a function-local
// static, it is constructed on first use and so is ready even during static initialisation.
FolderMenu::UrlOpener& Opener() {
    static FolderMenu::UrlOpener opener;
    return opener;
}

// The address as a log line may show it: control and non-ASCII bytes escaped.
std::string Printable(std::string_view s) {
    std::string out;
    // Read as unsigned char, so that a byte such as 0xe9 compares as 233 and prints as \xe9
    // instead of turning negative.
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else
            out += fmt::format("\\x{:02x}", c);
    }
    // The limit applies to the escaped text, where one byte may take four characters, so the cut
    // can fall inside an escape.
    return out.size() > 200 ? out.substr(0, 200) + "…" : out;
}

}  // namespace

// ---------------------------------------------------------------- the address

bool FolderMenu::OpenUrl(const std::string& url) {
    std::string reason;
    if (!IsOpenableUrl(url, reason)) {
        // A refused address may hold any bytes, so it is escaped for the log. An accepted one
        // consists of plain address characters and is logged as it is.
        wh::Log::Warning("privacy policy: refused to open \"{}\": {}", Printable(url), reason);
        return false;
    }
    // Without an opener the address is just logged, and that counts as success.
    if (!Opener()) {
        wh::Log::Info("privacy policy: {} (no browser in this run)", url);
        return true;
    }
    wh::Log::Info("privacy policy: opening {}", url);
    return Opener()(url);
}

void FolderMenu::SetUrlOpener(UrlOpener opener) {
    // An empty function takes the opener away again, which returns OpenUrl to logging.
    Opener() = std::move(opener);
}

void FolderMenu::OnPressPrivacyPolicy() {
    auto setting = SettingManager::Instance()->Get<PrivacyPolicySetting>();
    if (!setting) {
        wh::Log::Warning("privacy policy: the settings name no page");
        return;
    }
    OpenUrl(setting->url);
}

// ---------------------------------------------------------------- opening and closing

FolderMenu* FolderMenu::Current() {
    return wh::Runtime::Get().FindFirst<FolderMenu>();
}

void FolderMenu::Start() {
    SetUp();
    ShowSwitches();
}

// ---------------------------------------------------------------- the sound switches

void FolderMenu::OnPressSound() {
    SoundSettings::SetSoundOn(!SoundSettings::SoundOn());
    ShowSwitches();
    // Switched on, it answers at once; switched off, it has nothing left to say.
    GameSounds::Play(SoundCue::Button);
}

void FolderMenu::OnPressMusic() {
    SoundSettings::SetMusicOn(!SoundSettings::MusicOn());
    ShowSwitches();
    GameSounds::Play(SoundCue::Button);
}

void FolderMenu::ShowSwitches() {
    if (wh::Text* t = soundText.Get())
        t->SetText(SoundSettings::SoundOn() ? "SOUND ON" : "SOUND OFF");
    if (wh::Text* t = musicText.Get())
        t->SetText(SoundSettings::MusicOn() ? "MUSIC ON" : "MUSIC OFF");
}

void FolderMenu::SetUp() {
    // A second run would read the folded spacing as maxSpacing, and the menu could no longer
    // unfold. Start, Open and Close all call this, so whichever comes first does the work.
    if (setUp_) return;
    setUp_ = true;
    if (wh::GridLayout* grid = gridLayout.Get()) {
        maxSpacing = grid->Spacing();
        // A spacing of minus the cell size cancels the step between cells, so they all lie on the
        // first one: 130 - 130 = 0 down the column, against 130 + 22 = 152 when open.
        minSpacing = {-grid->CellSize().x, -grid->CellSize().y};
        grid->SetSpacing(minSpacing);
    }
    MyExtensions::Hide(menuGroup.Get());
}

void FolderMenu::KillTweens() {
    // Open and Close each own the spacing and the alpha from their start: a fade-in still
    // running when the menu closes must not let an invisible menu catch input when it ends.
    spacingTween_.Kill();
    fadeTween_.Kill();
}

void FolderMenu::MoveSpacing(wh::Vec2 from, wh::Vec2 to) {
    wh::GridLayout* grid = gridLayout.Get();
    if (!grid) return;
    // Jumps to the start value first, so a menu toggled halfway through begins its movement from
    // the full end position, not from where it was.
    grid->SetSpacing(from);
    spacingTween_ =
        wh::Tween::Vector2([grid] { return grid->Spacing(); },
                           [grid](wh::Vec2 v) { grid->SetSpacing(v); }, to, MENU_TWEEN_TIME)
            .SetTarget(grid);
}

void FolderMenu::Open() {
    SetUp();
    KillTweens();
    isOpen_ = true;
    GameSounds::Play(SoundCue::MenuOpen);
    CoverScreen();
    MoveSpacing(minSpacing, maxSpacing);
    wh::CanvasGroup* group = menuGroup.Get();
    if (!group) return;
    fadeTween_ = wh::TweenFade(group, 1, MENU_TWEEN_TIME);
    fadeTween_.OnComplete([g = group->HandleAs<wh::CanvasGroup>()] {
        if (wh::CanvasGroup* live = g.Get()) live->SetBlocksRaycasts(true);
    });
}

void FolderMenu::Close() {
    SetUp();
    KillTweens();
    isOpen_ = false;
    GameSounds::Play(SoundCue::MenuClose);
    MoveSpacing(maxSpacing, minSpacing);
    wh::CanvasGroup* group = menuGroup.Get();
    if (!group) return;
    fadeTween_ = MyExtensions::Hide(group, MENU_TWEEN_TIME);
}

void FolderMenu::Toggle() {
    if (isOpen_)
        Close();
    else
        Open();
}

void FolderMenu::CoverScreen() {
    // The backdrop lies in the menu's own small rect; it is stretched over the whole
    // reference screen from wherever that rect is now.
    wh::RectTransform* b = backdrop.Get();
    wh::RectTransform* parent = b ? wh::RectTransform::Of(b->GetObject()->Parent()) : nullptr;
    if (!parent) return;
    // Opposite corners of the reference screen in the parent's space. The y axis may flip between
    // the two, hence the absolute values for the size below.
    wh::Vec2 a = parent->ScreenToLocal({0, 0});
    wh::Vec2 c = parent->ScreenToLocal({wh::Canvas::REFERENCE_WIDTH, wh::Canvas::REFERENCE_HEIGHT});
    wh::Rect local = parent->LocalRect();
    wh::Vec2 centre{local.x + local.w / 2, local.y + local.h / 2};
    b->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    b->SetPivot({0.5f, 0.5f});
    // The anchors sit at the parent's centre, so the offset counts from there. Corners at (-100,
    // 200) and (980, -1720) have their midpoint at (440, -760); with a parent centre of (50, -50)
    // the position is (390, -710) and the size 1080 x 1920.
    b->SetAnchoredPosition((a + c) * 0.5f - centre);
    b->SetSizeDelta({std::abs(c.x - a.x), std::abs(c.y - a.y)});
}

// ---------------------------------------------------------------- the menu's look

namespace {

// Reference pixels: a column of wide buttons that folds out below the menu button.
constexpr wh::Vec2 ITEM_SIZE{560, 130};
constexpr float ITEM_GAP = 22;
constexpr float COLUMN_GAP = 24;       ///< from the menu button's bottom edge to the first item
constexpr float COLUMN_INDENT = 18;    ///< from the menu button's left edge
constexpr float BUTTON_SHARE = 0.84f;  ///< of the root that the round button fills
constexpr float ITEM_FONT = 44;
constexpr float ICON_SHARE = 0.56f;  ///< of the menu button's size
constexpr wh::Color INK{0.15f, 0.2f, 0.3f, 1};
constexpr wh::Color DIM{0.05f, 0.07f, 0.12f, 0.6f};
constexpr wh::Color DEBUG_TINT{1, 0.86f, 0.7f, 1};

using Operation = void (FolderMenu::*)();

// Binds a menu operation to a handle, so a press that arrives after the menu is destroyed does
// nothing.
std::function<void()> Call(FolderMenu* menu, Operation op) {
    return [m = menu->HandleAs<FolderMenu>(), op] {
        if (FolderMenu* live = m.Get()) (live->*op)();
    };
}

// `hooked`: the click sound plays (false where the operation has a sound of its own).
wh::Button* Item(wh::Object* grid, FolderMenu* menu, const char* name, const char* label,
                 Operation op, bool debugOnly, bool hooked = true) {
    wh::Button* b =
        wh::UiFactory::CreateButton({.name = name,
                                     .parent = grid,
                                     .sizeDelta = ITEM_SIZE,
                                     .sprite = "art/ui/button.svg",
                                     .color = debugOnly ? DEBUG_TINT : wh::Color::White(),
                                     .sliced = true,
                                     .label = label,
                                     .labelFontSize = ITEM_FONT,
                                     .labelColor = INK,
                                     .onClick = Call(menu, op),
                                     .hookedClick = hooked});
    // A player never sees the debug buttons; a developer run leaves them in the column.
    if (debugOnly && !DebugAids::Enabled()) b->GetObject()->AddComponent<DebugOnlyObject>();
    return b;
}

wh::Handle<wh::Text> LabelOf(wh::Button* b) {
    auto* t = b->GetObject()->GetComponentInChildren<wh::Text>(true);
    return t ? t->HandleAs<wh::Text>() : wh::Handle<wh::Text>{};
}

wh::Object* BuildColumn(wh::Object* group, FolderMenu* menu) {
    const int items = DebugAids::Enabled() ? 6 : 4;
    wh::Object* column = wh::UiFactory::Create(
        {.name = "gridLayout",
         .parent = group,
         .anchors = {{0, 0}, {0, 0}, {0, 1}},
         .position = {COLUMN_INDENT, -COLUMN_GAP},
         .sizeDelta = {ITEM_SIZE.x, float(items) * ITEM_SIZE.y + float(items - 1) * ITEM_GAP}});
    auto* grid = column->AddComponent<wh::GridLayout>();
    grid->SetColumns(1);
    grid->SetCellSize(ITEM_SIZE);
    grid->SetSpacing({0, ITEM_GAP});
    menu->gridLayout = grid->HandleAs<wh::GridLayout>();
    // The switches make their own click: the press is heard only when sound is on after it.
    menu->soundText = LabelOf(
        Item(column, menu, "OnPressSound", "SOUND ON", &FolderMenu::OnPressSound, false, false));
    menu->musicText = LabelOf(
        Item(column, menu, "OnPressMusic", "MUSIC ON", &FolderMenu::OnPressMusic, false, false));
    Item(column, menu, "OnPressPrivacyPolicy", "PRIVACY POLICY", &FolderMenu::OnPressPrivacyPolicy,
         false);
    Item(column, menu, "DEBUG_OnPressDeleteSavedata", "DELETE SAVE DATA",
         &FolderMenu::DEBUG_OnPressDeleteSavedata, true);
    Item(column, menu, "DEBUG_OnPressNoAds", "NO ADS", &FolderMenu::DEBUG_OnPressNoAds, true);
    Item(column, menu, "Close", "CLOSE", &FolderMenu::Close, false, false);
    return column;
}

// Anchors of a centred square that fills `share` of its parent.
constexpr wh::UiAnchors Centred(float share) {
    // A share of 0.84 gives anchors from 0.08 to 0.92. With a zero sizeDelta the element is
    // exactly that part of its parent and follows its size.
    return {
        {0.5f - share / 2, 0.5f - share / 2}, {0.5f + share / 2, 0.5f + share / 2}, {0.5f, 0.5f}};
}

void BuildMenuButton(wh::Object* root, FolderMenu* menu) {
    wh::Button* b = wh::UiFactory::CreateButton({.name = "OpenMenu",
                                                 .parent = root,
                                                 .anchors = Centred(BUTTON_SHARE),
                                                 .sizeDelta = {0, 0},
                                                 .sprite = "art/ui/circle.svg",
                                                 .color = INK,
                                                 .onClick = Call(menu, &FolderMenu::Toggle),
                                                 .hookedClick = false});
    wh::UiFactory::CreateImage({.name = "OpenMenuIcon",
                                .parent = b->GetObject(),
                                .anchors = Centred(ICON_SHARE),
                                .sizeDelta = {0, 0},
                                .sprite = "art/icons/menu.svg",
                                .raycastTarget = false});
}

}  // namespace

FolderMenu* BuildFolderMenu(wh::Object* root) {
    auto* menu = root->AddComponent<FolderMenu>();
    wh::Object* groupObject = wh::UiFactory::Create({.name = "menuGroup",
                                                     .parent = root,
                                                     .anchors = wh::UiAnchors::Stretch(),
                                                     .sizeDelta = {0, 0}});
    auto* group = groupObject->AddComponent<wh::CanvasGroup>();
    MyExtensions::Hide(group);
    menu->menuGroup = group->HandleAs<wh::CanvasGroup>();
    // Over the whole screen behind the column (sized when the menu opens): a press beside
    // the buttons closes the menu.
    wh::Image* dim =
        wh::UiFactory::CreateImage({.name = "backdrop", .parent = groupObject, .color = DIM});
    auto* closer = dim->GetObject()->AddComponent<wh::Button>();
    closer->hookedClick = false;  // the menu's closing is heard instead
    closer->onClick.AddListener(Call(menu, &FolderMenu::Close));
    menu->backdrop = wh::RectTransform::Of(dim->GetObject())->HandleAs<wh::RectTransform>();
    BuildColumn(groupObject, menu);
    BuildMenuButton(root, menu);  // last: drawn over the backdrop, so it closes the menu too
    return menu;
}

}  // namespace wordhook
