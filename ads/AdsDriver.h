#pragma once
// The driver's "ads" state section: skip counters per placement, pending callbacks, the
// loaded ads and the ad on screen.
namespace wh {
class LocalAdNetwork;
}

namespace wordhook {

/// Registers the "ads" section; `network` (may be nullptr) describes the ad on screen.
void RegisterAdsDriverSection(wh::LocalAdNetwork* network);

}  // namespace wordhook
