/*
 * Turns the live shop into JSON for the driver and opens the shop on command. Register hands over
 * Section and ShopCommand; Section looks up the manager afresh at each call and keeps nothing
 * between calls. Empty handles come out as null or false, so a partly built scene can still be
 * described.
 */
#include "skinselect/SkinSelectDriver.h"

#include "counters/CoinCounter.h"

#include "base/SceneManager.h"
#include "engine/core/Object.h"
#include "engine/driver/Driver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progress/PlayerRecord.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"
#include "skinselect/DecalSelectButton.h"
#include "skinselect/SkinSelectButton.h"
#include "skinselect/SkinSelectManager.h"

#include <nlohmann/json.hpp>

namespace wordhook::SkinSelectDriver {
namespace {
using json = nlohmann::json;

// Open is tested first, the same precedence as ShopButtonLook::Show: both flags true gives "open".
const char* Look(bool isOpen, bool canOpen) {
    return isOpen ? "open" : canOpen ? "buyable" : "hidden";
}

bool Active(const wh::Handle<wh::Object>& o) {
    return o && o->ActiveSelf();
}

// {"buttons":[{"name", "look", "price", "current"}, …]} in catalogue order.
template <class Button, class Entry>
json Page(const std::vector<wh::Handle<Button>>& buttons, const Entry* Button::*entry,
          int32_t Button::*price) {
    // An explicit array makes a page without buttons come out as [] and not as null.
    json list = json::array();
    for (const auto& b : buttons) {
        if (!b) {
            // Null holds the place of a button that is gone, so the later ones keep their index.
            list.push_back(nullptr);
            continue;
        }
        // The member pointers let one template read skinData with requireCoin and decalData with
        // requireStar.
        const Entry* e = b.Get()->*entry;
        // Both branches are wrapped in json because the conditional operator needs a common type.
        // Look and price come from the button's own fields, not from a new catalogue query.
        list.push_back({{"name", e ? json(e->name) : json(nullptr)},
                        {"look", Look(b->isOpen, b->canOpen)},
                        {"price", b.Get()->*price},
                        {"current", Active(b->cursorObject)}});
    }
    return {{"buttons", list}};
}

json OpenPage(const SkinSelectManager& m) {
    // The first active page wins, so the order matters only if several are active at once.
    if (Active(m.fontSkinPage)) return "fontSkin";
    if (Active(m.decalPage)) return "decal";
    if (Active(m.skinPage)) return "skin";
    return nullptr;
}

// The field name of the shown dialog (the first, should several be shown), or null.
json OpenDialog(const SkinSelectManager& m) {
    const std::pair<const char*, const wh::Handle<wh::CanvasGroup>*> dialogs[] = {
        {"unlockDialog", &m.unlockDialog},
        {"rewardDialog", &m.rewardDialog},
        {"unlockFontSkinDialog", &m.unlockFontSkinDialog},
        {"rewardFontSkinDialog", &m.rewardFontSkinDialog},
        {"unlockDecalDialog", &m.unlockDecalDialog},
        {"rewardDecalDialog", &m.rewardDecalDialog}};
    // Any alpha above zero counts as shown: a dialog at 0.2 is already reported.
    for (auto& [name, group] : dialogs)
        if (*group && (*group)->Alpha() > 0) return name;
    return nullptr;
}

// Null marks an absent label, which keeps it distinct from a label whose text is empty.
json Label(const wh::Handle<wh::Text>& t) {
    return t ? json(t->GetText()) : json(nullptr);
}

json Section() {
    auto* m = SkinSelectManager::Instance();
    if (!m) return nullptr;
    json pages = {{"skin", Page(m->skinSelectButtons, &SkinSelectButton::skinData,
                                &SkinSelectButton::requireCoin)},
                  {"fontSkin", Page(m->fontSkinSelectButtons, &DecalSelectButton::decalData,
                                    &DecalSelectButton::requireStar)},
                  {"decal", Page(m->decalSelectButtons, &DecalSelectButton::decalData,
                                 &DecalSelectButton::requireStar)}};
    // Without a counter, both header texts below are null.
    CoinCounter* counter = m->coinCounter.Get();
    return {{"page", OpenPage(*m)},
            {"pages", pages},
            {"badges",
             {{"skin", Active(m->skinNewBadgeObject)},
              {"fontSkin", Active(m->fontSkinNewBadgeObject)},
              {"decal", Active(m->decalNewBadgeObject)}}},
            {"dialog", OpenDialog(*m)},
            {"coinText", counter ? Label(counter->coinText) : json(nullptr)},
            {"starText", counter ? Label(counter->starText) : json(nullptr)},
            {"skin", m->currentSkinData ? json(m->currentSkinData->name) : json(nullptr)}};
}

void ShopCommand(const nlohmann::json&) {
    // Throwing before LoadScene leaves the current scene in place when the command is refused.
    if (!PlayerRecord::IsInitialized())
        throw wh::DriverError("shop needs the start-up scene's set-up: step a frame first");
    SceneManager::LoadScene(SKIN_SELECT_SCENE);
}
}  // namespace

// Only the functions are passed on, so no manager has to exist yet.
void Register() {
    wh::Driver::AddStateSection("shop", Section);
    wh::Driver::AddCommand("shop", ShopCommand);
}

}  // namespace wordhook::SkinSelectDriver
