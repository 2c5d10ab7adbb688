/*
 * Turns the player record's balances and its pending changes into label text, either set at once
 * or counted by a tween. UpdateText only reads the pending change, while an animated update uses
 * it up, so a second one without a new change starts at the balance itself.
 */
#include "counters/CoinCounter.h"

#include "engine/ui/Text.h"
#include "progress/PlayerRecord.h"
#include "sound/GameSounds.h"
#include "ui/MyExtensions.h"

#include <algorithm>
#include <climits>
#include <string>

namespace wordhook {
namespace {

wh::Tween Count(wh::Text* label, int balance, int& change, float duration) {
    // Taken before the reset below: a balance of 120 with a change of 20 counts from 100, not from
    // 120.
    int from = CoinCounter::Unshown(balance, change);
    change = 0;  // shown from now on, also when the scene ends before the count does
    if (!label) return {};
    if (from != balance) GameSounds::Play(SoundCue::Count);
    return MyExtensions::DOCount(label, "{0}", from, balance, duration);
}

}  // namespace

int CoinCounter::Unshown(int balance, int change) {
    // Widened before subtracting: INT_MAX with a change of -1 would overflow an int, and here ends
    // at INT_MAX.
    long long v = (long long)balance - change;
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void CoinCounter::UpdateText() {
    if (coinText)
        coinText->SetText(std::to_string(Unshown(PlayerRecord::Coin(), PlayerRecord::PrevAddCoin)));
    if (starText)
        starText->SetText(std::to_string(Unshown(PlayerRecord::Star(), PlayerRecord::PrevAddStar)));
}

wh::Tween CoinCounter::UpdateCoinTextWithAnimation() {
    return Count(coinText.Get(), PlayerRecord::Coin(), PlayerRecord::PrevAddCoin, countDuration);
}

wh::Tween CoinCounter::UpdateStarTextWithAnimation() {
    return Count(starText.Get(), PlayerRecord::Star(), PlayerRecord::PrevAddStar, countDuration);
}

}  // namespace wordhook
