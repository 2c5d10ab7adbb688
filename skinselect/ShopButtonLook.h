#pragma once
// What the skin, font-skin and decal buttons of the shop share: one of three looks shown at a
// time, a price on every label, one picture on every image.
#include "engine/core/Handle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wh {
class Image;
class Object;
class Text;
}  // namespace wh

namespace wordhook::ShopButtonLook {

/// `open` active exactly when isOpen, `lock` exactly when buyable and not open, `hide` when
/// neither; absent objects are skipped.
void Show(const wh::Handle<wh::Object>& open, const wh::Handle<wh::Object>& lock,
          const wh::Handle<wh::Object>& hide, bool isOpen, bool canOpen);
/// Every label shows `price` as a plain decimal integer.
void ShowPrice(const std::vector<wh::Handle<wh::Text>>& labels, int32_t price);
/// Every image shows `sprite`.
void ShowPicture(const std::vector<wh::Handle<wh::Image>>& images, const std::string& sprite);
/// Shows or hides the cursor object; returns `on`.
bool ShowCursor(const wh::Handle<wh::Object>& cursor, bool on);

}  // namespace wordhook::ShopButtonLook
