#pragma once
// Placements of advertisements. A tag's name is what the ad code prints and sends as the
// placement name.
#include <string>

namespace wordhook {

enum class AdTag : int {
    Default = 0,
    InterstitialClear = 1,
    InterstitialRetry = 2,
    InterstitialSkip = 3,
    RewardContinue = 4,
    RewardSkinSelectCoin = 5,
    RewardStageSelectCoin = 6,
};

/// The tag's name, e.g. "InterstitialRetry"; a value outside the list prints as its number.
std::string AdTagName(AdTag tag);

}  // namespace wordhook
