#pragma once
// One font skin's or decal's button in the shop (the catalogue's type tells which): the
// entry's picture with the open, buyable (price in stars) or hidden look and the cursor on
// the entry in use, like a skin's button.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "skins/FontSkinDataList.h"

#include <cstdint>
#include <vector>

namespace wh {
class Image;
class Object;
class Text;
}  // namespace wh

namespace wordhook {

class DecalSelectButton : public wh::Component {
  public:
    // Authored in the button template.
    wh::Handle<wh::Object> openObject;
    wh::Handle<wh::Object> lockObject;
    wh::Handle<wh::Object> hideObject;
    std::vector<wh::Handle<wh::Text>> starTexts;
    wh::Handle<wh::Object> cursorObject;
    std::vector<wh::Handle<wh::Image>> thumbnailImages;

    // Set by Initialize and UpdateState.
    const FontSkinData* decalData = nullptr;
    bool isOpen = false;
    bool canOpen = false;
    int32_t requireStar = 0;
    FontSkinDataList::Type type = FontSkinDataList::Type::Skin;

    /// Copies the catalogue's type, stores the entry, takes its look and hides the cursor.
    void Initialize(const FontSkinData* data, const FontSkinDataList& decalDataList);
    /// Open, buyable or hidden as the catalogue says now; the price and the picture.
    void UpdateState(const FontSkinDataList& decalDataList);
    /// Shows the cursor exactly when this button's entry is `current`; returns whether.
    bool SetCursor(const FontSkinData* current);
    /// The click: an open or buyable entry goes to the controller's font-skin or decal press.
    void OnPress();

    /// Wires the press of the button on the same object.
    void Awake() override;
};

}  // namespace wordhook
