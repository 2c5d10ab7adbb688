/*
 * Reports the scene's live menu to the driver as JSON, reading it afresh from
 * FolderMenu::Current() each time Section runs.
 */
#include "ui/FolderMenuDriver.h"

#include "engine/driver/Driver.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/FolderMenu.h"

#include <nlohmann/json.hpp>

namespace wordhook::FolderMenuDriver {
namespace {

nlohmann::json Section() {
    FolderMenu* menu = FolderMenu::Current();
    if (!menu) return nullptr;
    // With an empty group handle the keys stay, reported as false and 0.
    wh::CanvasGroup* group = menu->menuGroup.Get();
    return {{"open", menu->IsOpen()},
            {"interactable", group ? group->BlocksRaycasts() : false},
            {"alpha", group ? group->Alpha() : 0.0f}};
}

}  // namespace

void Register() {
    wh::Driver::AddStateSection("menu", Section);
}

}  // namespace wordhook::FolderMenuDriver
