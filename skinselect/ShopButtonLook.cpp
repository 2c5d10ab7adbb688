/*
 * Applies a button's look through one helper that tolerates empty handles, so a template may leave
 * out objects, labels or images.
 */
#include "skinselect/ShopButtonLook.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace wordhook::ShopButtonLook {
namespace {
void SetActive(const wh::Handle<wh::Object>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void Show(const wh::Handle<wh::Object>& open, const wh::Handle<wh::Object>& lock,
          const wh::Handle<wh::Object>& hide, bool isOpen, bool canOpen) {
    SetActive(open, isOpen);
    // isOpen outranks canOpen: with both true, only the open look is switched on.
    SetActive(lock, !isOpen && canOpen);
    SetActive(hide, !isOpen && !canOpen);
}

void ShowPrice(const std::vector<wh::Handle<wh::Text>>& labels, int32_t price) {
    for (const auto& label : labels)
        if (label) label->SetText(std::to_string(price));
}

void ShowPicture(const std::vector<wh::Handle<wh::Image>>& images, const std::string& sprite) {
    for (const auto& image : images)
        if (image) image->SetSprite(sprite);
}

bool ShowCursor(const wh::Handle<wh::Object>& cursor, bool on) {
    SetActive(cursor, on);
    // Reports the request, not the object's state: true even when cursor is empty.
    return on;
}

}  // namespace wordhook::ShopButtonLook
