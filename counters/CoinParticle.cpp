/*
 * Runs bursts over two pools of reusable items that share the same code, one for coins and one for
 * stars. Start fills both pools; each burst then counts the idle items, adds what is missing, and
 * joins one flight per item into a single sequence. An item's own sequence is what marks it busy,
 * so nothing has to be handed back to a pool.
 */
#include "counters/CoinParticle.h"

#include "counters/CoinParticleItem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "sound/GameSounds.h"

#include <algorithm>

namespace wordhook {
namespace {

// An item whose object is gone counts as not idle, so it is passed over and replaced by growth.
bool Idle(const wh::Handle<CoinParticleItem>& item) {
    return item && !item->IsPlaying();
}

}  // namespace

void CoinParticle::Start() {
    Instance = this;
    // Safe mode is always on in the tween engine: a flight whose item is gone stops quietly.
    wh::TweenEngine::Get().SetUp(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    Grow(coins, coinTemplate, coinRoot, POOL_SIZE);
    Grow(stars, starTemplate, starRoot, POOL_SIZE);
}

void CoinParticle::OnDestroy() {
    // A newer effect may have taken Instance over already; its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

void CoinParticle::Grow(std::vector<wh::Handle<CoinParticleItem>>& pool,
                        const wh::Handle<CoinParticleItem>& tpl, const wh::Handle<wh::Object>& root,
                        int count) {
    if (!tpl) {
        wh::Log::Error("the particle effect has no item template");
        return;
    }
    wh::Runtime& rt = wh::Runtime::Get();
    for (int i = 0; i < count; ++i) {
        wh::Object* copy = rt.Instantiate(*tpl->GetObject(), root.Get());
        auto* item = copy ? copy->GetComponent<CoinParticleItem>() : nullptr;
        if (!item) return;
        copy->SetActive(true);
        pool.push_back(item->HandleAs<CoinParticleItem>());
    }
}

wh::Sequence CoinParticle::Play(std::vector<wh::Handle<CoinParticleItem>>& pool,
                                const wh::Handle<CoinParticleItem>& tpl,
                                const wh::Handle<wh::Object>& root, int num, wh::Vec3 startPos,
                                wh::Vec3 endPos) {
    int idle = 0;
    for (const auto& item : pool) idle += Idle(item);
    // With 60 idle items and a burst of 70, ten are added. Grow may add fewer when copying fails,
    // so the loop below is bounded by the pool as well.
    if (idle < num) Grow(pool, tpl, root, num - idle);
    wh::Sequence s = wh::Sequence::Create();
    int started = 0;
    for (size_t i = 0; i < pool.size() && started < num; ++i) {
        if (!Idle(pool[i])) continue;
        // Keeps the longest lead within the item's pause. At a waitTime of 0.2, eleven items get
        // 0.02 each, so the leads run from 0.2 for the first down to 0 for the last. A single item
        // takes no lead, which also avoids dividing by zero.
        float spread = num > 1 ? std::min(ARRIVAL_STEP, pool[i]->waitTime / float(num - 1)) : 0;
        wh::Sequence one = pool[i]->Play(startPos, endPos, float(num - 1 - started) * spread);
        one.OnComplete([started, num] { GameSounds::PlayCoin(started, num); });
        s.Join(one);
        ++started;
    }
    s.Play();
    return s;
}

wh::Sequence CoinParticle::PlayCoinParticle(int num, wh::Vec3 startPos, wh::Vec3 endPos) {
    return Play(coins, coinTemplate, coinRoot, num, startPos, endPos);
}

wh::Sequence CoinParticle::PlayStarParticle(int num, wh::Vec3 startPos, wh::Vec3 endPos) {
    return Play(stars, starTemplate, starRoot, num, startPos, endPos);
}

}  // namespace wordhook
