/*
 * Centres an icon and its amount as one pair, measuring again only when the text differs from the
 * last placed.
 */
#include "skinselect/PriceRow.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wordhook {

void PriceRow::Place() {
    if (!icon || !amount) return;
    placed_ = amount->GetText();
    float iconW = icon->GetRectTransform()->Size().x;
    float textW = amount->PreferredSize().x;
    float left = -(iconW + GAP + textW) / 2;  // the pair's left edge, from the parent's centre
    icon->GetRectTransform()->SetAnchoredPosition({left + iconW / 2, 0});
    // The box can be wider than its text, so half the box width puts its left edge, not its
    // centre, just after the gap.
    float boxW = amount->GetRectTransform()->Size().x;
    amount->GetRectTransform()->SetAnchoredPosition({left + iconW + GAP + boxW / 2, 0});
}

void PriceRow::Update() {
    if (amount && amount->GetText() != placed_) Place();
}

}  // namespace wordhook
