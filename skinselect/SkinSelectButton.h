#pragma once
// One skin's button in the shop: the skin's picture with one of three looks — open (it can
// be chosen), buyable (the next skin to buy, with its price in coins) or hidden (a later
// skin, still out of reach) — and the cursor on the skin in use. A press on an open or
// buyable skin goes to the shop's controller; a hidden one ignores presses.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <vector>

namespace wh {
class Image;
class Object;
class Text;
}  // namespace wh

namespace wordhook {

class SkinData;
class SkinDataList;

class SkinSelectButton : public wh::Component {
  public:
    // Authored in the button template.
    wh::Handle<wh::Object> openObject;  ///< shown when the skin is open
    wh::Handle<wh::Object> lockObject;  ///< shown when it is the next one to buy
    wh::Handle<wh::Object> hideObject;  ///< shown when it is neither
    std::vector<wh::Handle<wh::Text>> coinTexts;
    wh::Handle<wh::Object> cursorObject;
    std::vector<wh::Handle<wh::Image>> thumbnailImages;

    // Set by Initialize and UpdateState.
    const SkinData* skinData = nullptr;
    bool isOpen = false;
    bool canOpen = false;
    int32_t requireCoin = 0;

    /// Stores the skin, takes its look from the catalogue and hides the cursor.
    void Initialize(const SkinData* skin, const SkinDataList& skinDataList);
    /// Open, buyable or hidden as the catalogue says now; the price and the picture.
    void UpdateState(const SkinDataList& skinDataList);
    /// Shows the cursor exactly when this button's skin is `currentSkin`; returns whether.
    bool SetCursor(const SkinData* currentSkin);
    /// The click: an open or buyable skin goes to the shop's controller.
    void OnPress();

    /// Wires the press of the button on the same object.
    void Awake() override;
};

}  // namespace wordhook
