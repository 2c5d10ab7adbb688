#pragma once
// The burst of coins or stars that flies from where they were earned to the header counter.
// Each kind has a pool of items made up front (POOL_SIZE) and reused once their flight has
// ended; a burst larger than the idle items grows the pool, nothing is dropped or queued.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace wh {
class Object;
}

namespace wordhook {

class CoinParticleItem;

class CoinParticle : public wh::Component {
  public:
    static constexpr int POOL_SIZE = 64;           ///< items made per pool when the scene starts
    static constexpr int TWEEN_CAPACITY = 400;     ///< tweens reserved in the tween engine
    static constexpr int SEQUENCE_CAPACITY = 400;  ///< sequences reserved likewise
    /// Seconds between two items of a burst arriving, at most: they arrive in turn, each coin
    /// heard a step higher than the one before, within the items' pause, so that the last
    /// arrives when a burst's items always have.
    static constexpr float ARRIVAL_STEP = 0.05f;

    /// The most recently started effect (nullptr before any).
    static inline CoinParticle* Instance = nullptr;

    wh::Handle<CoinParticleItem> coinTemplate;  ///< copied for every coin item
    wh::Handle<wh::Object> coinRoot;            ///< parent of the coin items
    wh::Handle<CoinParticleItem> starTemplate;
    wh::Handle<wh::Object> starRoot;
    std::vector<wh::Handle<CoinParticleItem>> coins;
    std::vector<wh::Handle<CoinParticleItem>> stars;

    /// Flies `num` coins from `startPos` to `endPos` (world), all starting together; the
    /// returned sequence holds them (empty when num <= 0).
    wh::Sequence PlayCoinParticle(int num, wh::Vec3 startPos, wh::Vec3 endPos);
    /// The same with stars.
    wh::Sequence PlayStarParticle(int num, wh::Vec3 startPos, wh::Vec3 endPos);

    void Start() override;
    void OnDestroy() override;

  private:
    void Grow(std::vector<wh::Handle<CoinParticleItem>>& pool,
              const wh::Handle<CoinParticleItem>& tpl, const wh::Handle<wh::Object>& root,
              int count);
    wh::Sequence Play(std::vector<wh::Handle<CoinParticleItem>>& pool,
                      const wh::Handle<CoinParticleItem>& tpl, const wh::Handle<wh::Object>& root,
                      int num, wh::Vec3 startPos, wh::Vec3 endPos);
};

}  // namespace wordhook
