#include "skinselect/ScrollMoreHint.h"

#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"

namespace wordhook {

void ScrollMoreHint::Update() {
    if (!scroll || !shade) return;
    // What lies below the view: the scrollable height not yet scrolled through.
    bool more = scroll->VerticalNormalizedPosition() * scroll->ScrollableHeight() > SLACK;
    if (shade->ActiveSelf() != more) shade->SetActive(more);
}

}  // namespace wordhook
