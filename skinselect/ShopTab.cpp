/*
 * Polls the page's active flag at each Update, so page switches need not notify tabs.
 */
#include "skinselect/ShopTab.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace wordhook {

void ShopTab::Update() {
    if (page && group) group->SetAlpha(page->ActiveSelf() ? 1.0f : FADED_ALPHA);
}

}  // namespace wordhook
